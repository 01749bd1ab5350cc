/*
 * Formats a message and passes it as one line to stderr, when that is on, and then to the
 * installed sinks in the order of their handles. log() does the formatting and ends in logLine(),
 * which strips line endings and delivers. The sinks, the next handle and the stderr switch share
 * one state object, which has no lock.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

namespace engine {

namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextHandle = 1;
    bool toStderr = true;
};

// Built on first use, so static initialisers in other files can already log.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void logLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    LogState& s = state();
    if (s.toStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Copy: a sink may add or remove sinks.
    std::vector<LogSink> sinks;
    sinks.reserve(s.sinks.size());
    for (auto& [handle, sink] : s.sinks) sinks.push_back(sink);
    for (auto& sink : sinks) sink(line);
}

void log(const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the second pass for a long message needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    // n leaves out the terminator: 1023 characters still fit in the buffer, while 1024 take the
    // heap path.
    if (static_cast<size_t>(n) < sizeof stackBuffer) {
        va_end(copy);
        logLine(std::string_view(stackBuffer, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(n));
    logLine(big);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    int handle = s.nextHandle++;
    s.sinks.emplace(handle, std::move(sink));
    return handle;
}

void removeLogSink(int handle) { state().sinks.erase(handle); }

void setLogToStderr(bool enabled) { state().toStderr = enabled; }

}  // namespace engine
