/*
 * Plays a script against the driver without a window, moving time on by frames of fixed length,
 * not by the clock. runScriptFile() reads and parses the script, then run() carries out its
 * commands in order and stops at the first that fails. The driver starts late, at the first
 * command other than window or lang, so those two can still set its size and language. frames_ is
 * the shared clock: the trace reads it and a failed expect-scene reports it. Touches go straight
 * to the driver, keys and gamepad input through keys_.
 */
#include "platform/headless/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/Device.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageBox.h"
#include "engine/host/RecordingHost.h"

namespace platform {

namespace {

constexpr double kDesignWidth = 1024.0;
constexpr double kDesignHeight = 768.0;

std::string describe(const Command& command) { return "line " + std::to_string(command.line); }

}  // namespace

HeadlessRunner::HeadlessRunner(EngineDriver& driver, HeadlessSettings settings)
    : driver_(driver),
      settings_(std::move(settings)),
      keys_(driver, [] { engine::log("Headless: no window to switch to full screen"); }),
      width_(settings_.width),
      height_(settings_.height) {
    // Scripts play the desktop game: it has a keyboard.
    engine::setDeviceHasKeyboard(true);
    auto backend = std::make_unique<engine::RecordingSoundBackend>();
    // The engine takes ownership of the backend; this plain pointer is kept for the trace and is
    // valid only while the backend stays installed.
    sound_ = backend.get();
    engine::SoundEngine::shared().setBackend(std::move(backend));
    // Message boxes have nowhere to show: the engine logs them, which the trace shows.
    engine::setMessageBox(nullptr);
    trace_ = std::make_unique<Trace>(settings_.tracePath, [this] { return frames_; }, sound_,
                                     &engine::KeyValueStore::shared());
    host_ = std::make_unique<engine::RecordingHost>(engine::HostBridge::shared(),
                                                    [this](const engine::RecordedHostCall& call) {
                                                        if (call.method == "multitouchon") driver_.setMultiTouch(true);
                                                        if (call.method == "multitouchoff") driver_.setMultiTouch(false);
                                                    });
}

HeadlessRunner::~HeadlessRunner() {
    engine::setDeviceHasKeyboard(false);
    // The trace goes before the backend, because it was given a pointer to it.
    host_.reset();
    trace_.reset();
    engine::SoundEngine::shared().setBackend(nullptr);
}

engine::Vec2 HeadlessRunner::toView(double x, double y) const {
    // Script points count y upwards from the bottom, view pixels downwards from the top. In a 2048
    // x 1536 view, (100, 700) becomes (200, 136).
    return {static_cast<float>(x * width_ / kDesignWidth), static_cast<float>((kDesignHeight - y) * height_ / kDesignHeight)};
}

std::string HeadlessRunner::outputPath(const std::string& name) const {
    // The name must not be empty. One that starts with '/' is used as it stands; others go into
    // the shot directory when there is one.
    if (name.front() == '/' || settings_.shotDir.empty()) return name;
    return (std::filesystem::path(settings_.shotDir) / name).string();
}

void HeadlessRunner::startIfNeeded() {
    // Called before every ordinary command, but only the first call starts the driver. From then
    // on width_, height_ and the language are settled.
    if (started_) return;
    started_ = true;
    engine::setDeviceLanguage(settings_.language);
    driver_.start(width_, height_);
    noticeScene();
}

void HeadlessRunner::noticeScene() {
    std::string shown = driver_.shownScreen();
    const void* identity = driver_.shownSceneIdentity();
    // The identity is compared as well as the name, so opening the same screen anew is traced
    // again. A scene without a name is remembered but not traced, so returning from it to the
    // earlier screen makes a new entry.
    if (shown == lastScreen_ && identity == lastScene_) return;
    lastScreen_ = shown;
    lastScene_ = identity;
    if (!shown.empty()) trace_->scene(shown);
}

void HeadlessRunner::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Counted before the frame runs, so whatever is traced during the first frame carries
        // number 1.
        ++frames_;
        driver_.frame(kFrameSeconds);
        noticeScene();
    }
}

// Sends one finger in script points. No frame passes here, so the caller must run frames between
// phases if the game is to see them apart.
void HeadlessRunner::touch(Phase phase, int id, double x, double y) {
    engine::Vec2 view = toView(x, y);
    std::vector<TouchPoint> points{TouchPoint{id, view.x, view.y}};
    switch (phase) {
        case Phase::Began: driver_.touchesBegan(points); break;
        case Phase::Moved: driver_.touchesMoved(points); break;
        case Phase::Ended: driver_.touchesEnded(points); break;
    }
}

bool HeadlessRunner::execute(const Command& c, std::string& failure) {
    // The numbers are read by position without checking how many there are; each command must
    // arrive with as many as its kind uses.
    const auto& n = c.numbers;
    if (c.kind == CommandKind::Window || c.kind == CommandKind::Lang) {
        if (started_) {
            failure = describe(c) + ": window and lang must come before everything else";
            return false;
        }
        if (c.kind == CommandKind::Window) {
            width_ = static_cast<int>(n[0]);
            height_ = static_cast<int>(n[1]);
        } else {
            settings_.language = engine::languageOfLocale(c.text);
        }
        return true;
    }
    startIfNeeded();
    switch (c.kind) {
        case CommandKind::Wait: runFrames(framesForSeconds(n[0])); break;
        case CommandKind::Frames: runFrames(static_cast<int>(n[0])); break;
        case CommandKind::Down: touch(Phase::Began, static_cast<int>(n[0]), n[1], n[2]); break;
        case CommandKind::Move: touch(Phase::Moved, static_cast<int>(n[0]), n[1], n[2]); break;
        case CommandKind::Up: touch(Phase::Ended, static_cast<int>(n[0]), n[1], n[2]); break;
        case CommandKind::Tap:
            touch(Phase::Began, 0, n[0], n[1]);
            // The frame between lets the game see the finger down before it lifts.
            runFrames(1);
            touch(Phase::Ended, 0, n[0], n[1]);
            break;
        case CommandKind::Drag: {
            // Down at the start, then a frame before each move: the finger travels in equal
            // steps, one a frame, and lifts at the end after a last frame.
            int steps = framesForSeconds(n[4]);
            touch(Phase::Began, 0, n[0], n[1]);
            for (int i = 1; i <= steps; ++i) {
                runFrames(1);
                // From x = 100 to 400 in 3 steps the finger goes to 200, 300 and 400. With 0 steps
                // the loop is skipped, so nothing is divided by 0 and only the press, one frame
                // and the release remain.
                double f = static_cast<double>(i) / steps;
                touch(Phase::Moved, 0, n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f);
            }
            runFrames(1);
            touch(Phase::Ended, 0, n[2], n[3]);
            break;
        }
        case CommandKind::Back: driver_.backKey(); break;
        case CommandKind::Background: driver_.enterBackground(); break;
        case CommandKind::Foreground: driver_.enterForeground(); break;
        case CommandKind::Host: engine::HostBridge::shared().sendCallback(c.text, c.argument); break;
        case CommandKind::Shot: {
            std::string path = outputPath(c.text);
            cairo_surface_t* frame = driver_.frameSurface();
            if (!frame) {
                // This frame counts like any other, so a shot at the very start moves the script's
                // clock on by one.
                runFrames(1);  // nothing drawn yet: draw the first frame
                frame = driver_.frameSurface();
            }
            if (!frame || cairo_surface_write_to_png(frame, path.c_str()) != CAIRO_STATUS_SUCCESS) {
                failure = describe(c) + ": cannot write the shot " + path;
                return false;
            }
            break;
        }
        case CommandKind::Dump: {
            std::string path = outputPath(c.text);
            std::ofstream out(path, std::ios::trunc);
            out << driver_.dumpScene().dump(2) << '\n';
            // Flushed before the test, so that an error in writing the buffered text shows here
            // and not unseen when the stream closes.
            out.flush();
            if (!out) {
                failure = describe(c) + ": cannot write the dump " + path;
                return false;
            }
            break;
        }
        case CommandKind::ExpectScene: {
            std::string shown = driver_.shownScreen();
            if (shown != c.text) {
                failure = describe(c) + ": expect-scene " + c.text + " failed: the screen shown is " +
                          (shown.empty() ? std::string("(none)") : shown) + " at frame " + std::to_string(frames_);
                return false;
            }
            break;
        }
        case CommandKind::Key:
            // Any argument other than "down" is a release. An unknown key fails the script, so a
            // misspelt name does not pass as a key without effect.
            if (!keys_.key(c.text, c.argument == "down")) {
                failure = describe(c) + ": the game does not listen to the key '" + c.text + "'";
                return false;
            }
            break;
        case CommandKind::Pad: {
            // A number means an axis position; without one it is a button going down or up.
            // Scripts have a single gamepad, number 0.
            bool known = c.numbers.empty() ? keys_.padButton(0, c.text, c.argument == "down")
                                           : keys_.padAxis(0, c.text, c.numbers[0]);
            if (!known) {
                failure = describe(c) + ": the game does not listen to the gamepad's '" + c.text + "'";
                return false;
            }
            break;
        }
        case CommandKind::FocusLost: keys_.focusLost(); break;
        // Handled before the switch; listed so that every kind has a case.
        case CommandKind::Window:
        case CommandKind::Lang: break;
    }
    return true;
}

int HeadlessRunner::run(const std::vector<Command>& commands, std::string& failure) {
    // Checked before the first command, so a script does not run to its end without the trace it
    // was asked for.
    if (!trace_->ok()) {
        failure = "cannot write the trace " + settings_.tracePath;
        return 1;
    }
    if (!settings_.shotDir.empty()) {
        std::error_code error;
        // The error is not read: if the directory cannot be made, the first shot or dump written
        // there fails and names its path.
        std::filesystem::create_directories(settings_.shotDir, error);
    }
    for (const Command& command : commands) {
        if (!execute(command, failure)) {
            engine::log("Script failed: %s", failure.c_str());
            return 1;
        }
    }
    // A script that is empty or holds only window and lang still starts the game.
    startIfNeeded();
    return 0;
}

int runScriptFile(EngineDriver& driver, const std::string& scriptPath, const HeadlessSettings& settings) {
    std::string text;
    if (scriptPath.empty()) {
        text = builtInDemoScript();
    } else {
        std::optional<std::string> read = engine::FileUtils::shared().readFile(scriptPath);
        if (!read) {
            std::cerr << "tavrolux: cannot read the script " << scriptPath << '\n';
            return 1;
        }
        text = std::move(*read);
    }
    std::vector<Command> commands;
    std::string error;
    // The whole script is parsed before the runner is made, so a mistake on its last line is
    // reported before the game starts or the engine's sound is replaced.
    if (!parseScript(text, commands, error)) {
        std::cerr << "tavrolux: " << (scriptPath.empty() ? "built-in demo" : scriptPath) << ": " << error << '\n';
        return 1;
    }
    HeadlessRunner runner(driver, settings);
    int code = runner.run(commands, error);
    if (code != 0) std::cerr << "tavrolux: " << (scriptPath.empty() ? "built-in demo" : scriptPath) << ": " << error << '\n';
    return code;
}

}  // namespace platform
