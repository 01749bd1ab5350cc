// Where files are: the read-only asset root and the writable folder, plus whole-file reads and
// atomic writes. Every file the game writes goes through writeFileAtomically, so a reader sees
// the old file or the new one, never a torn one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // $XDG_DATA_HOME/tavrolux/, else ~/.local/share/tavrolux/. A relative folder is made
    // absolute from the working folder at the moment it is set: the game's saved pictures are
    // looked up by full path, and a relative one would be searched under the asset root.
    // On first use in a process, renames a killed commit left are finished, then temporary
    // files a killed write left there are removed.
    void setWritablePath(const std::string& folder);
    std::string writablePath() const;

    // Paths are used as given (relative ones from the working folder); isFileExist also finds
    // asset names, as fullPathForFilename does.
    bool isFileExist(const std::string& path) const;
    // The whole file. Nothing for a missing file and for anything that is not a regular file
    // (a FIFO or a device would block or never end), without waiting on it; nothing either
    // (one log line) for a file larger than maxBytes.
    std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes = SIZE_MAX) const;
    // The first `bytes` of a file (all of it when it is shorter), with readFile's checks.
    std::optional<std::string> readFileStart(const std::string& path, std::size_t bytes) const;

    // Writes `data` to a temporary file in the same folder, flushes it to disk and renames it
    // over `path`. Returns false (and logs why) when any step fails; the old file is kept.
    bool writeFileAtomically(const std::string& path, std::string_view data) const;

    // The two halves of writeFileAtomically, for a caller that must put several files in
    // place only once all of them are written. writeTemporaryFile writes `data`, flushed to
    // disk, under a hidden temporary name beside `path` (".<name>.XXXXXX") and returns that
    // name; nothing (one log line) when it fails, and no file is left. commitTemporaryFile
    // renames it over `path` (the old file is replaced whole) and tells the write listeners;
    // on failure the temporary file is removed and the old file kept. discardTemporaryFile
    // removes a temporary file that will not be committed.
    std::optional<std::string> writeTemporaryFile(const std::string& path, std::string_view data) const;
    bool commitTemporaryFile(const std::string& temporaryPath, const std::string& path) const;
    void discardTemporaryFile(const std::string& temporaryPath) const;

    // A temporary file and the name it is to take.
    struct Rename {
        std::string temporaryPath;
        std::string path;
    };
    // Several temporary files of one folder renamed over their names as one step: the list of
    // renames is first written (atomically) into the folder as kRenameListName, so a process
    // killed part-way has the rest done by finishInterruptedRenames at its next start; the list
    // is removed when all are done. Returns how many were put in place, in order: all of them,
    // or those before the first rename that failed (the later temporary files are removed).
    // None when the list cannot be written.
    static constexpr const char* kRenameListName = ".renames-in-progress";
    std::size_t commitTemporaryFiles(const std::vector<Rename>& renames) const;

    // Finishes the renames a killed commitTemporaryFiles left in `folder` (one log line when
    // there were any) and removes its list. Only hidden temporary names of the folder are
    // renamed, and only to plain names of the same folder.
    void finishInterruptedRenames(const std::string& folder) const;

    // True for a name writeTemporaryFile makes: '.', a name, '.', six letters or digits.
    static bool isTemporaryFileName(std::string_view name);
    // Removes the regular files of `folder` with temporary names (left by a write that was
    // killed before its rename); one log line when there were any. Returns how many.
    int removeLeftoverTemporaryFiles(const std::string& folder) const;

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
