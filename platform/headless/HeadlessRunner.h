// The headless host: plays an automation script against the engine on a virtual clock of
// exactly 1/60 s a frame, and writes the trace of what happened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "platform/common/EngineDriver.h"
#include "platform/common/KeyInput.h"
#include "platform/headless/Script.h"
#include "platform/headless/Trace.h"

namespace engine {
class RecordingSoundBackend;
class RecordingHost;
}  // namespace engine

namespace platform {

struct HeadlessSettings {
    std::string tracePath;  // empty: the trace is only kept in memory
    std::string shotDir;    // folder for relative shot and dump names; empty: working folder
    std::string language = "en";  // device language unless the script says otherwise
    int width = 1024;             // window size in pixels unless the script says otherwise
    int height = 768;
};

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Installs a recording sound backend and a recording host for its lifetime.
    HeadlessRunner(EngineDriver& driver, HeadlessSettings settings);
    ~HeadlessRunner();

    // Plays the commands. Returns 0, or 1 with `failure` set when an expect line fails or a
    // command cannot be carried out (a window line after the first frame, a shot that cannot
    // be written).
    int run(const std::vector<Command>& commands, std::string& failure);

    long frameCount() const { return frames_; }
    const Trace& trace() const { return *trace_; }
    engine::RecordingSoundBackend& sound() { return *sound_; }
    engine::RecordingHost& host() { return *host_; }

    // Logical point (origin lower left, 1024 x 768) to view pixels of the current window.
    engine::Vec2 toView(double x, double y) const;

private:
    bool execute(const Command& command, std::string& failure);
    void startIfNeeded();
    void runFrames(int count);
    enum class Phase { Began, Moved, Ended };
    void touch(Phase phase, int id, double x, double y);
    void noticeScene();
    std::string outputPath(const std::string& name) const;

    EngineDriver& driver_;
    HeadlessSettings settings_;
    engine::RecordingSoundBackend* sound_ = nullptr;  // owned by the sound engine
    std::unique_ptr<engine::RecordingHost> host_;
    std::unique_ptr<Trace> trace_;
    KeyInput keys_;
    int width_ = 1024;
    int height_ = 768;
    bool started_ = false;
    long frames_ = 0;
    std::string lastScreen_;
    const void* lastScene_ = nullptr;  // compared, never followed
};

// Reads and parses a script file, then runs it. Prints failures to stderr; returns the exit code.
int runScriptFile(EngineDriver& driver, const std::string& scriptPath, const HeadlessSettings& settings);
// The demo played when no script is given: a few screens and their screenshots.
const char* builtInDemoScript();

}  // namespace platform
