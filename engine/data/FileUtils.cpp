/*
 * Turns asset names and the writable folder into full paths, reads regular files within a size
 * limit, and replaces files by renaming a finished temporary file over them. A single write runs
 * through writeTemporaryFile and then commitTemporaryFile, which also tells the listeners; a group
 * of files goes through commitTemporaryFiles, which leaves a list on disk while its renames are
 * under way. The first writablePath() call after a folder is set creates that folder and repairs
 * what a killed process left in it. Failures come back as false, an empty result or a count,
 * mostly with a log line.
 */
#include "engine/data/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// stat follows symbolic links, so a link to a regular file counts as one; a folder, a missing path
// or a failed stat does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An empty folder stays empty instead of becoming "/", so an unset asset root still means the
// working folder.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

// Works on the text alone: "/data/a.txt" gives "/data", "/a.txt" gives "/" and "a.txt" gives ".".
std::string parentFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; true when the folder exists afterwards.
bool makeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    std::string partial;
    std::stringstream parts(folder);
    std::string part;
    // The part before a leading '/' is empty and skipped by the loop, so the root has to be put in
    // beforehand: "/a//b" makes "/a" and then "/a/b".
    if (folder.front() == '/') partial = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        partial += part;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        partial += '/';
    }
    // EEXIST is also what mkdir reports when a plain file holds the name, so the result rests on
    // this last check.
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// `folder` from the working folder when it is relative; unchanged when that is unknown.
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty() || isAbsolute(folder)) return folder;
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(folder, error);
    if (error) return folder;
    return full.lexically_normal().string();
}

std::string defaultWritablePath() {
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME; with neither usable,
    // the data goes into a folder under the working folder.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "tavrolux/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(absoluteFolder(home)) + ".local/share/tavrolux/";
    return withSlash(absoluteFolder("tavrolux-data"));
}

// A path ending in '/' gives an empty name, which writeTemporaryFile refuses.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Flushes the folder's own entries, which syncing a file's contents need not do. Errors are
// ignored, so a rename that succeeded is still reported as a success.
void syncFolder(const std::string& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped, and starts
// again after a signal. On failure errno is left for the caller to log.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opened without waiting (a FIFO would block the open until a writer comes), then checked:
// only a regular file is read, so nothing in the data folder can hang or flood the game. -1
// (and for anything but a regular file one log line) when it cannot be read.
int OpenRegularFile(const std::string& path, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // Checking the open descriptor rather than the path means the file tested is the very one that
    // will be read, even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        log("Not a regular file, not read: %s", path.c_str());
        return -1;
    }
    // The caller must close this descriptor; info holds the size at the time of opening.
    return fd;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

// Made absolute at once, as the writable folder is: a path this layer hands out (an atlas's page
// beside its atlas, say) is then found again when it comes back.
void FileUtils::setAssetRoot(const std::string& folder) { assetRoot_ = withSlash(absoluteFolder(folder)); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    // The root is empty or ends in '/', so joining needs no separator.
    std::string path = assetRoot_ + name;
    return isRegularFile(path) ? path : std::string();
}

void FileUtils::setWritablePath(const std::string& folder) {
    writablePath_ = withSlash(absoluteFolder(folder));
    // Makes the next writablePath() call create and repair the new folder.
    writableChecked_ = false;
}

std::string FileUtils::writablePath() const {
    std::string folder = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (!writableChecked_) {
        // Set before the work, so a folder that cannot be created is tried and logged once, not on
        // every call; the path is returned regardless.
        writableChecked_ = true;
        if (!makeFolders(folder)) {
            log("Cannot create the writable folder %s: %s", folder.c_str(), std::strerror(errno));
        } else {
            // Must come before the sweep: the files still waiting to be renamed have temporary
            // names, and the sweep would delete them.
            finishInterruptedRenames(folder);
            removeLeftoverTemporaryFiles(folder);
        }
    }
    return folder;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(path) || !fullPathForFilename(path).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& path, std::size_t maxBytes) const {
    struct stat info {};
    int fd = OpenRegularFile(path, info);
    if (fd < 0) return std::nullopt;
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        log("File %s is too large to be read (%lld bytes, at most %zu)", path.c_str(),
            static_cast<long long>(info.st_size), maxBytes);
        return std::nullopt;
    }
    std::string contents;
    // Only a hint: the loop reads until end of file, whatever size was reported.
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
        if (contents.size() > maxBytes) {  // grew while being read
            ::close(fd);
            log("File %s is too large to be read (at most %zu bytes)", path.c_str(), maxBytes);
            return std::nullopt;
        }
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> FileUtils::readFileStart(const std::string& path, std::size_t bytes) const {
    struct stat info {};
    int fd = OpenRegularFile(path, info);
    if (fd < 0) return std::nullopt;
    // The smaller of the two sizes, so asking for 100 bytes of a 40-byte file allocates 40.
    std::string start(std::min(bytes, static_cast<std::size_t>(info.st_size)), '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        ssize_t n = ::pread(fd, start.data() + got, start.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // An error and an early end of file both stop here, and the bytes read so far are
        // returned.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    start.resize(got);
    return start;
}

std::optional<std::string> FileUtils::writeTemporaryFile(const std::string& path, std::string_view data) const {
    std::string base = baseName(path);
    if (base.empty()) {
        log("Cannot write %s: no file name", path.c_str());
        return std::nullopt;
    }
    // The temporary file starts with '.' so a folder listing never shows a half-written file.
    std::string pattern = parentFolder(path) + "/." + base + ".XXXXXX";
    // mkstemp replaces the X's in place, so it needs a writable, null-terminated buffer. For
    // "/data/car.plist" the pattern is "/data/.car.plist.XXXXXX"; being in the same folder keeps
    // the later rename within one file system.
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("Cannot write %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string tempPath(temp.data());
    // mkstemp makes the file private to its owner, hence the wider mode. The fsync must precede
    // any rename, or after a power cut the final name could point at data that was not yet stored.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close can report a late write error, which also fails the write; an earlier error is kept,
    // being the one to log.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        log("Cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return std::nullopt;
    }
    return tempPath;
}

void FileUtils::discardTemporaryFile(const std::string& temporaryPath) const { ::unlink(temporaryPath.c_str()); }

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view data) const {
    std::optional<std::string> temp = writeTemporaryFile(path, data);
    // No cleanup is needed here, since each half removes the temporary file when it fails.
    return temp && commitTemporaryFile(*temp, path);
}

bool FileUtils::commitTemporaryFile(const std::string& temporaryPath, const std::string& path) const {
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        // Kept because unlink may change errno before it is logged.
        int savedErrno = errno;
        ::unlink(temporaryPath.c_str());
        log("Cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The rename itself must reach the disk too, or a power cut could bring the old name back.
    syncFolder(parentFolder(path));

    FileEvent event{"write", path, path};
    // Calling writablePath() here could start the first-use sweep, which would delete temporary
    // files still waiting for their commit. With "/data/" as the folder, "/data/a.plist" is
    // reported as "a.plist".
    std::string writable = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (path.compare(0, writable.size(), writable) == 0) event.name = path.substr(writable.size());
    writeListeners_.notify(event);
    return true;
}

std::size_t FileUtils::commitTemporaryFiles(const std::vector<Rename>& renames) const {
    std::size_t placed = 0;
    auto discardFrom = [&](std::size_t first) {
        for (std::size_t i = first; i < renames.size(); ++i) discardTemporaryFile(renames[i].temporaryPath);
    };
    if (renames.empty()) return 0;
    std::string folder = parentFolder(renames.front().path);
    std::string list;
    // Every entry is checked before anything is renamed, so a mismatch leaves all the old files in
    // place. The folders are compared as text: two spellings of one folder do not match.
    for (const Rename& r : renames) {
        if (parentFolder(r.temporaryPath) != folder || parentFolder(r.path) != folder) {
            log("Cannot put %s in place with files of another folder", r.path.c_str());
            discardFrom(0);
            return 0;
        }
        // Tab-separated base names, one rename per line, as finishInterruptedRenames reads them
        // back.
        list += baseName(r.temporaryPath) + "\t" + baseName(r.path) + "\n";
    }
    // One file alone is renamed in one step anyway.
    std::string listPath = folder + "/" + kRenameListName;
    if (renames.size() > 1 && !writeFileAtomically(listPath, list)) {
        discardFrom(0);
        return 0;
    }
    for (const Rename& r : renames) {
        if (!commitTemporaryFile(r.temporaryPath, r.path)) {
            // The failed commit has already removed its own temporary file, so discarding starts
            // one later: if the second of three fails, placed is 1, index 2 is discarded and 1 is
            // returned.
            discardFrom(placed + 1);
            break;
        }
        ++placed;
    }
    if (renames.size() > 1) {
        ::unlink(listPath.c_str());
        syncFolder(folder);
    }
    return placed;
}

void FileUtils::finishInterruptedRenames(const std::string& folder) const {
    std::string prefix = withSlash(folder);
    std::string listPath = prefix + kRenameListName;
    struct stat info {};
    if (::lstat(listPath.c_str(), &info) != 0) return;
    // A list that is not a regular file or cannot be read counts as empty: nothing is renamed, and
    // its removal is still attempted below.
    std::optional<std::string> list = S_ISREG(info.st_mode) ? readFile(listPath, 64 * 1024) : std::nullopt;
    int finished = 0;
    std::stringstream lines(list.value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string from = line.substr(0, tab), to = line.substr(tab + 1);
        // The list is taken as plain input: targets such as "../x", "sub/x" or ".x" are refused,
        // so no line can move a file out of the folder.
        bool plain = !to.empty() && to.front() != '.' && to.find('/') == std::string::npos;
        if (!isTemporaryFileName(from) || from.find('/') != std::string::npos || !plain) continue;
        struct stat temp {};
        std::string fromPath = prefix + from;
        // Gone: renamed before the kill.
        if (::lstat(fromPath.c_str(), &temp) != 0 || !S_ISREG(temp.st_mode)) continue;
        if (::rename(fromPath.c_str(), (prefix + to).c_str()) == 0) ++finished;
    }
    // The renames must reach the disk before the list goes; otherwise a power cut could undo them
    // with nothing left to finish them from. The second sync makes the removal last.
    syncFolder(folder);
    ::unlink(listPath.c_str());
    syncFolder(folder);
    if (finished > 0) log("Finished %d renames of a save that was cut off in %s", finished, folder.c_str());
}

bool FileUtils::isTemporaryFileName(std::string_view name) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    // The shortest match has nine characters, such as ".a.x1Y2z3". The rename list's own name does
    // not match, because its seventh character from the end is not a dot, so the sweep leaves it
    // alone.
    if (name.size() < 2 + kSuffix || name.front() != '.') return false;
    std::string_view suffix = name.substr(name.size() - kSuffix);
    if (suffix.front() != '.') return false;
    for (char c : suffix.substr(1)) {
        // The cast matters: isalnum is undefined for negative values, which a plain char may hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Goes by name and file type alone, so a temporary file still waiting for its commit would be
// removed too; run it before such writes begin.
int FileUtils::removeLeftoverTemporaryFiles(const std::string& folder) const {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    std::string prefix = withSlash(folder);
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (!isTemporaryFileName(name)) continue;
        struct stat info {};
        std::string path = prefix + name;
        // lstat does not follow links, so a symbolic link with a matching name is left in place.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) log("Removed %d temporary files left by an unfinished write in %s", removed, folder.c_str());
    return removed;
}

int FileUtils::addWriteListener(std::function<void(const FileEvent&)> listener) {
    return writeListeners_.add(std::move(listener));
}

// An unknown handle is ignored. A listener removed during a notification may still receive that
// event, because notify works from a snapshot.
void FileUtils::removeWriteListener(int handle) { writeListeners_.remove(handle); }

}  // namespace engine
