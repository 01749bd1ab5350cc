// The game's log on disk: every log line of a run goes to "tavrolux.log" in the writable
// folder, each with the wall-clock time. Starting a run keeps the previous run's log as
// "tavrolux.log.1" (replacing the one before), so a parent can send the log of the run that
// went wrong even after starting the game again.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class LogFile {
public:
    static constexpr const char* kFileName = "tavrolux.log";
    static constexpr const char* kPreviousFileName = "tavrolux.log.1";

    // Rotates and opens the log in `folder` (ending in '/'), and installs it as a log sink.
    // When the file cannot be opened the run goes on without one (ok() is false).
    explicit LogFile(const std::string& folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    int sink_ = 0;
};

}  // namespace platform
