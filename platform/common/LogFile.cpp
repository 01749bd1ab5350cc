/*
 * Writes engine log lines to a file for as long as the object lives. The sink captures this and
 * writes through file_, so it is installed after the file opens and removed before it closes.
 */
#include "platform/common/LogFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"

namespace platform {

LogFile::LogFile(const std::string& folder) : path_(folder + kFileName) {
    std::error_code error;
    std::filesystem::path previous = folder + kPreviousFileName;
    // A failed rename is not reported; the "w" below then empties the old log.
    if (std::filesystem::exists(path_, error)) std::filesystem::rename(path_, previous, error);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        engine::log("The log file %s cannot be written: %s", path_.c_str(), std::strerror(errno));
        return;
    }
    sink_ = engine::addLogSink([this](std::string_view line) {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &parts);
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(file_, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
        // A crash must not take the lines that led to it.
        std::fflush(file_);
    });
}

LogFile::~LogFile() {
    if (sink_) engine::removeLogSink(sink_);
    if (file_) std::fclose(file_);
}

}  // namespace platform
