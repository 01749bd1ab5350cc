/*
 * Finds the pictures folder, appends analytics lines and copies shared pictures, keeping no state
 * between calls. The small helpers above the public functions build the paths and time strings
 * these share. Callers pass in the time, so the log line and the picture's name depend on that
 * argument and not on a clock read here. The analytics and sharing functions report failure
 * through their return value.
 */
#include "platform/common/HostServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string folder) {
    // An empty folder stays empty: adding a slash would turn a relative path into one at the
    // filesystem root.
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string home() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::string(h) : std::string(".");
}

// The value of XDG_PICTURES_DIR in a user-dirs file: a line XDG_PICTURES_DIR="$HOME/Pictures"
// or with an absolute path. Empty when absent or of another form.
std::string picturesFromUserDirs(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        // Matching at the first non-blank character passes over commented-out lines, which begin
        // with '#'. The first line that matches decides the result, even when its value is then
        // refused.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') return {};
        std::size_t close = value.find('"', 1);
        if (close == std::string::npos) return {};
        // With HOME=/home/u, "$HOME/Pictures" has its closing quote at index 15, so 14 characters
        // are kept; dropping the 5 of $HOME leaves /home/u/Pictures.
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) value = home() + value.substr(5);
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

std::string timestamp(std::time_t when, const char* format, bool utc) {
    std::tm parts{};
    if (utc) gmtime_r(&when, &parts);
    else localtime_r(&when, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, format, &parts);
    return buffer;
}

}  // namespace

std::string picturesFolder() {
    // A relative value counts as unset, here and for XDG_CONFIG_HOME below, so the search moves on
    // to the next source.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return withSlash(env);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string configFolder = config && *config == '/' ? std::string(config) : home() + "/.config";
    std::string fromFile = picturesFromUserDirs(configFolder + "/user-dirs.dirs");
    if (!fromFile.empty()) return withSlash(fromFile);
    return withSlash(home()) + "Pictures/";
}

bool appendAnalytics(const std::string& writableFolder, const std::string& method, const std::string& argument,
                     std::time_t when) {
    std::string path = withSlash(writableFolder) + "analytics.log";
    std::string line = timestamp(when, "%Y-%m-%dT%H:%M:%SZ", true) + ' ' + method;
    if (!argument.empty()) line += ' ' + argument;
    line += '\n';
    // Only a regular file of our own is appended to: a FIFO in its place would block the game
    // until something read it (non-blocking open, then refused), and a link would send the
    // lines wherever it points.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat info {};
    // The checks run in order and stop at the first failure, so nothing is written before the file
    // type is known. The whole line goes out in one write on an O_APPEND descriptor; a short write
    // counts as failure.
    bool written = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                   ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) ::close(fd);
    if (!written) {
        engine::log("Analytics log %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> sharePicture(const std::string& writableFolder, const std::string& name,
                                        const std::string& destinationFolder, std::time_t when) {
    engine::FileUtils& files = engine::FileUtils::shared();
    std::string source = withSlash(writableFolder) + name;
    std::optional<std::string> bytes = files.readFile(source);
    if (!bytes) {
        engine::log("Share: %s not found, nothing copied", source.c_str());
        return std::nullopt;
    }
    std::error_code error;
    // The error_code overloads report trouble without throwing.
    fs::create_directories(destinationFolder, error);
    std::string stem = withSlash(destinationFolder) + "Tavrolux_" + timestamp(when, "%Y-%m-%d_%H-%M-%S", false);
    std::string target = stem + ".png";
    // If exists() itself fails it returns false, which ends the loop with the current name. A
    // second share within one second gets "-2".
    for (int n = 2; fs::exists(target, error); ++n) target = stem + "-" + std::to_string(n) + ".png";
    if (!files.writeFileAtomically(target, *bytes)) return std::nullopt;
    engine::log("Share: picture saved to %s", target.c_str());
    return target;
}

}  // namespace platform
