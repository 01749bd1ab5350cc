// The engine's log: printf-style lines to stderr and to any installed sinks (the headless
// trace installs one). A line never carries its trailing newline into a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);

// Installs a sink and returns its handle; removeLogSink takes it away again.
int addLogSink(LogSink sink);
void removeLogSink(int handle);

// stderr output on or off (tests keep it on; benchmarks may switch it off).
void setLogToStderr(bool enabled);

}  // namespace engine
