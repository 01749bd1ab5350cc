#include "engine/data/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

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
    if (folder.front() == '/') partial = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        partial += part;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        partial += '/';
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "tavrolux/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/tavrolux/";
    return "./tavrolux-data/";
}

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

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& folder) { assetRoot_ = withSlash(folder); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    std::string path = assetRoot_ + name;
    return isRegularFile(path) ? path : std::string();
}

void FileUtils::setWritablePath(const std::string& folder) {
    writablePath_ = withSlash(folder);
    writableChecked_ = false;
}

std::string FileUtils::writablePath() const {
    std::string folder = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (!writableChecked_) {
        writableChecked_ = true;
        if (!makeFolders(folder)) log("Cannot create the writable folder %s: %s", folder.c_str(), std::strerror(errno));
    }
    return folder;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(path) || !fullPathForFilename(path).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(contents).str();
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view data) const {
    std::string folder = parentFolder(path);
    std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (base.empty()) {
        log("Cannot write %s: no file name", path.c_str());
        return false;
    }
    // The temporary file starts with '.' so a folder listing never shows a half-written file.
    std::string pattern = folder + "/." + base + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("Cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string tempPath(temp.data());
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        log("Cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The rename itself must reach the disk too, or a power cut could bring the old name back.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }

    FileEvent event{"write", path, path};
    std::string writable = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (path.compare(0, writable.size(), writable) == 0) event.name = path.substr(writable.size());
    writeListeners_.notify(event);
    return true;
}

int FileUtils::addWriteListener(std::function<void(const FileEvent&)> listener) {
    return writeListeners_.add(std::move(listener));
}

void FileUtils::removeWriteListener(int handle) { writeListeners_.remove(handle); }

}  // namespace engine
