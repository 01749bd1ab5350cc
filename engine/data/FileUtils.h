// Where files are: the read-only asset root and the writable folder, plus whole-file reads and
// atomic writes. Every file the game writes goes through writeFileAtomically, so a reader sees
// the old file or the new one, never a torn one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/ListenerList.h"

namespace engine {

// A file written through writeFileAtomically. `name` is the path relative to the writable
// folder when the file lies inside it, else the full path.
struct FileEvent {
    std::string op;  // "write"
    std::string path;
    std::string name;
};

class FileUtils {
public:
    static FileUtils& shared();

    // Folder of the game's read-only files. Empty: names are looked up from the working folder.
    void setAssetRoot(const std::string& folder);
    const std::string& assetRoot() const { return assetRoot_; }

    // Full path of an asset name (or of an absolute path, unchanged). Empty when no such file.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable folder, ending in '/', created on first use. Until set it is
    // $XDG_DATA_HOME/tavrolux/, else ~/.local/share/tavrolux/.
    void setWritablePath(const std::string& folder);
    std::string writablePath() const;

    // Paths are used as given (relative ones from the working folder); isFileExist also finds
    // asset names, as fullPathForFilename does.
    bool isFileExist(const std::string& path) const;
    std::optional<std::string> readFile(const std::string& path) const;

    // Writes `data` to a temporary file in the same folder, flushes it to disk and renames it
    // over `path`. Returns false (and logs why) when any step fails; the old file is kept.
    bool writeFileAtomically(const std::string& path, std::string_view data) const;

    // Told after every successful atomic write.
    int addWriteListener(std::function<void(const FileEvent&)> listener);
    void removeWriteListener(int handle);

private:
    std::string assetRoot_;
    std::string writablePath_;
    mutable bool writableChecked_ = false;
    ListenerList<FileEvent> writeListeners_;
};

}  // namespace engine
