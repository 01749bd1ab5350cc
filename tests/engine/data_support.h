// Small helpers of the data, store and host tests: a fresh folder, an environment variable
// set for a while, and the log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// An empty folder named after the running test, removed again at the end.
struct TempFolder {
    explicit TempFolder(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
struct EnvOverride {
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvOverride() {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

    const char* name;
    std::optional<std::string> previous;
};

// The engine's log lines written while it lives.
struct LogCapture {
    LogCapture() { handle = engine::addLogSink([this](std::string_view line) { lines.emplace_back(line); }); }
    ~LogCapture() { engine::removeLogSink(handle); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int handle = 0;
    std::vector<std::string> lines;
};

}  // namespace testsupport
