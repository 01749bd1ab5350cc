// Where files are: the read-only asset root and the writable folder, plus whole-file reads and
// atomic writes. Every file the game writes goes through writeFileAtomically, so a reader sees
// the old file or the new one, never a torn one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    void setAssetRoot(const std::string& folder);
    const std::string& assetRoot() const { return assetRoot_; }

    // Full path of an asset name (or of an absolute path, unchanged). Empty when no such file.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable folder, ending in '/', created on first use.
    void setWritablePath(const std::string& folder);
    std::string writablePath() const;

    bool isFileExist(const std::string& path) const;
    std::optional<std::string> readFile(const std::string& path) const;

    // Writes `data` to a temporary file in the same folder, flushes it to disk and renames it
    // over `path`. Returns false (and logs why) when any step fails; the old file is kept.
    bool writeFileAtomically(const std::string& path, std::string_view data) const;

private:
    std::string assetRoot_;
    std::string writablePath_;
};

}  // namespace engine
