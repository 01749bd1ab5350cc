// An engine driver that records what the host asked of it, for tests of the hosts' own logic
// (commands, coordinates, timing) without a game.
#pragma once

#include <cairo.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/EngineDriver.h"

// Turns the calls a host makes on an engine driver into short text lines in one log, in call
// order, so a test can compare the host's behaviour with a list of strings. Actions go through
// record, and the touch calls go through touches, which writes one line per point. The queries
// shownScreen, frameSurface and dumpScene leave no line: they answer from the public screen field,
// the frame counter and a picture made on demand. A test sets screen and onFrame beforehand, then
// reads log, or calls() for a shorter form.
class FakeDriver : public platform::EngineDriver {
public:
    ~FakeDriver() override {
        if (surface_) cairo_surface_destroy(surface_);
    }

    void start(int w, int h) override { record("start " + std::to_string(w) + "x" + std::to_string(h)); }
    void frame(double dt) override {
        ++frames;
        lastDt = dt;
        record("frame");
        // Runs after the counter and the log are updated, so a callback that looks at the driver
        // already finds this frame in both; its first argument is 1.
        if (onFrame) onFrame(frames);
    }
    void resize(int w, int h) override { record("resize " + std::to_string(w) + "x" + std::to_string(h)); }
    void touchesBegan(const std::vector<platform::TouchPoint>& t) override { touches("began", t); }
    void touchesMoved(const std::vector<platform::TouchPoint>& t) override { touches("moved", t); }
    void touchesEnded(const std::vector<platform::TouchPoint>& t) override { touches("ended", t); }
    void touchesCancelled(const std::vector<platform::TouchPoint>& t) override { touches("cancelled", t); }
    void backKey() override { record("back"); }
    void keyDown(engine::Key key) override { record(std::string("key down ") + engine::keyName(key)); }
    void keyUp(engine::Key key) override { record(std::string("key up ") + engine::keyName(key)); }
    void focusLost() override { record("focus lost"); }
    void setMultiTouch(bool on) override { record(on ? "multitouch on" : "multitouch off"); }
    void enterBackground() override { record("background"); }
    void enterForeground() override { record("foreground"); }
    std::string shownScreen() override { return screen; }
    cairo_surface_t* frameSurface() override {
        // Null until frame() has run once. After that one orange picture is made and returned
        // again on later calls; the destructor releases it, so a caller must not.
        if (frames == 0) return nullptr;
        if (!surface_) {
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
            cairo_t* cr = cairo_create(surface_);
            cairo_set_source_rgb(cr, 1, 0.5, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        return surface_;
    }
    nlohmann::ordered_json dumpScene() override { return {{"class", screen}, {"children", nlohmann::ordered_json::array()}}; }

    // Calls other than frames, with frames collapsed into "frame xN" runs.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const std::string& c : log) {
            if (c == "frame" && !out.empty() && out.back().rfind("frame", 0) == 0) {
                // "frame x" is seven characters long, so substr(7) is the count: three frames in a
                // row become "frame", then "frame x2", then "frame x3".
                int n = out.back() == "frame" ? 1 : std::stoi(out.back().substr(7));
                out.back() = "frame x" + std::to_string(n + 1);
            } else {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<std::string> log;
    std::string screen;
    long frames = 0;
    double lastDt = 0;
    std::function<void(long frame)> onFrame;

private:
    void record(const std::string& what) { log.push_back(what); }
    void touches(const char* phase, const std::vector<platform::TouchPoint>& t) {
        // An empty list of points leaves no trace in the log.
        for (const auto& p : t) {
            std::ostringstream s;
            s << phase << ' ' << p.id << ' ' << p.x << ',' << p.y;
            record(s.str());
        }
    }
    cairo_surface_t* surface_ = nullptr;
};
