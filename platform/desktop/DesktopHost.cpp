/*
 * Opens an SDL window, runs the game in it and tidies up afterwards. runDesktop() creates the
 * window, renderer and texture, lends them to a Desktop and destroys them once its loop has ended.
 * Each turn of the loop reads events, runs posted tasks, may ask about leaving, then steps the
 * driver by the time passed and copies its frame to the window. Mouse and fingers reach the driver
 * as touches, keys go to keys_, and events not handled here go to pads_, which feeds keys_ too.
 * While background_ is set, no frame is stepped or drawn.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>

#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/Device.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageBox.h"
#include "platform/common/DesktopHostMethods.h"
#include "platform/common/InputMapping.h"
#include "platform/common/KeyInput.h"
#include "platform/common/PointerRest.h"
#include "platform/common/WindowPlace.h"
#include "platform/desktop/Gamepads.h"
#include "platform/desktop/MixerSoundBackend.h"

namespace platform {

namespace {

// The texture is created once at this size and present() fills all of it, so the driver's frame
// surface must hold at least 768 rows of 1024 pixels, whatever the window's size.
constexpr int kFrameWidth = 1024;  // the logical frame, one pixel per point
constexpr int kFrameHeight = 768;
constexpr double kFramePeriod = 1.0 / 60.0;

// Borrows the window without owning it, so it must be taken out of the engine before the window is
// destroyed; runDesktop() does this with setMessageBox(nullptr). show() blocks until the player
// closes the box.
class SdlMessageBox : public engine::MessageBox {
public:
    explicit SdlMessageBox(SDL_Window* window) : window_(window) {}
    void show(const std::string& message, const std::string& title) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.empty() ? "Tavrolux" : title.c_str(),
                                 message.c_str(), window_);
    }

private:
    SDL_Window* window_;
};

// Asks whether to leave; true for "Leave".
bool confirmLeave(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Leave"},
    };
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, "Tavrolux", "Leave Tavrolux?",
                            SDL_arraysize(buttons), buttons, nullptr};
    // Leaving needs both a box that worked and button 1. A failed call, or a box closed without a
    // button (SDL reports -1), counts as staying.
    int chosen = 0;
    return SDL_ShowMessageBox(&data, &chosen) == 0 && chosen == 1;
}

class Desktop {
public:
    Desktop(EngineDriver& driver, SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, WindowPlace place)
        : driver_(driver),
          window_(window),
          renderer_(renderer),
          texture_(texture),
          keys_(driver, [this] { switchFullScreen(); }),
          place_(place) {}

    // Where the window is now, for the next start.
    WindowPlace place() {
        // A game closed while full screen, minimised or maximised keeps the last ordinary position
        // and size; full screen is remembered beside them, so switching back later gives a
        // sensible window.
        noteWindowedPlace();
        place_.known = true;
        place_.fullScreen = isFullScreen();
        return place_;
    }

    int run() {
        // The hooks capture `this`, so they must be unregistered before this object dies, which
        // happens after the loop. The leave hook only sets a flag and the task hook only queues:
        // the work itself is done in the loop, between frames, and not inside the call that asked
        // for it.
        registerDesktopHostMethods(engine::HostBridge::shared(),
                                   DesktopHostHooks{[this](bool on) { driver_.setMultiTouch(on); },
                                                    [this] { leaveRequested_ = true; },
                                                    [this](std::function<void()> task) { posted_.push_back(std::move(task)); },
                                                    {}});
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        driver_.start(w, h);

        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        double nextFrame = 0.0;  // seconds since `start`, when the next frame is due
        Uint64 start = last;
        while (running_) {
            pollEvents();
            if (!running_) break;
            runPosted();
            if (leaveRequested_) {
                // Cleared before asking, so that "Keep playing" does not bring the box back on the
                // next turn.
                leaveRequested_ = false;
                if (confirmLeave(window_)) break;
                last = SDL_GetPerformanceCounter();  // the box held the loop: no catching up
            }
            if (background_) {
                // The game stopped its frame loop: wait for the window to come back.
                SDL_WaitEventTimeout(nullptr, 100);
                // Waiting with a null event leaves the event queued for pollEvents(). The 100 ms
                // limit also lets posted tasks run while in the background. Resetting `last` keeps
                // the time away out of the next step.
                last = SDL_GetPerformanceCounter();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            showPointer(pointer_.shows(seconds(now), isFullScreen()));
            double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
            last = now;
            // A long stall (a dragged window, a debugger) must not become one huge step.
            driver_.frame(std::clamp(dt, 0.0, 0.1));
            present();

            // Pace to 60 frames a second even where vsync is off or faster than 60 Hz.
            double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
            nextFrame += kFramePeriod;
            // More than 0.25 s behind, the schedule starts again from now, so a return from the
            // background brings no burst of undelayed frames; a smaller lag is made up by skipping
            // delays. With elapsed 10.0 and nextFrame 10.0125 the wait is 12 ms, the fraction
            // being dropped.
            if (elapsed > nextFrame + 0.25) nextFrame = elapsed;
            if (nextFrame > elapsed) SDL_Delay(static_cast<Uint32>((nextFrame - elapsed) * 1000.0));
        }
        engine::HostBridge::shared().unregisterMethods();
        return 0;
    }

private:
    double seconds(Uint64 counter) const {
        return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them shared with
    // SDL_WINDOW_FULLSCREEN, so this is true in either full-screen mode.
    bool isFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    void switchFullScreen() {
        // The last chance to read the window's own position and size: once it fills the screen,
        // noteWindowedPlace() returns without reading them.
        noteWindowedPlace();
        SDL_SetWindowFullscreen(window_, isFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // The switch counts as pointer movement, so resting is timed afresh from here.
        pointer_.moved(seconds(SDL_GetPerformanceCounter()));
    }

    // The window's place while it is a window; full screen keeps the last one.
    void noteWindowedPlace() {
        Uint32 flags = SDL_GetWindowFlags(window_);
        // These states report a position and size that are not the ones to restore. Taking them
        // would make a maximised window come back as an ordinary window of nearly the whole
        // screen.
        if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
        SDL_GetWindowPosition(window_, &place_.x, &place_.y);
        SDL_GetWindowSize(window_, &place_.width, &place_.height);
    }

    void showPointer(bool show) {
        // Called once a frame, so SDL is told only when the answer changes. pointerShown_ starts
        // true because SDL shows the cursor by default.
        if (show == pointerShown_) return;
        pointerShown_ = show;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    void present() {
        cairo_surface_t* frame = driver_.frameSurface();
        // Without a frame the upload is skipped and the texture is drawn with what it held before.
        if (frame) {
            // Drawing still pending in cairo must reach the pixels before they are read directly.
            cairo_surface_flush(frame);
            // cairo's ARGB32 is SDL's ARGB8888: both are 32-bit words 0xAARRGGBB in native order.
            SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame),
                              cairo_image_surface_get_stride(frame));
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);  // exact fit: stretched to the window
        SDL_RenderPresent(renderer_);
    }

    void runPosted() {
        while (!posted_.empty()) {
            // The task is taken off the queue before it runs, because it may post another. One
            // posted that way runs in this same loop, so a task that always posts itself again
            // would never let the frame go on.
            std::function<void()> task = std::move(posted_.front());
            posted_.pop_front();
            task();
        }
    }

    TouchPoint mousePoint(int x, int y) {
        // Mouse events use window coordinates, while the driver was given its size in output
        // pixels. The two can differ, so both sizes are asked for at each event.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        return windowToPixels(kMouseTouchId, static_cast<float>(x), static_cast<float>(y), ww, wh, pw, ph);
    }

    // Finger positions come as fractions of the window.
    TouchPoint fingerPoint(const SDL_TouchFingerEvent& e, int id) {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // A finger at x = 0.25 on an output 1600 pixels wide lands at 400.
        return {id, e.x * static_cast<float>(pw), e.y * static_cast<float>(ph)};
    }

    enum class Phase { Began, Moved, Ended };
    void touch(Phase phase, const TouchPoint& point) {
        std::vector<TouchPoint> points{point};
        if (phase == Phase::Began) driver_.touchesBegan(points);
        else if (phase == Phase::Moved) driver_.touchesMoved(points);
        else driver_.touchesEnded(points);
    }

    void setBackground(bool background) {
        // Minimising can be reported both as a window event and as an app event; the driver hears
        // of each change just once.
        if (background == background_) return;
        background_ = background;
        if (background) driver_.enterBackground();
        else driver_.enterForeground();
    }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running_ = false; break;
                case SDL_APP_WILLENTERBACKGROUND: setBackground(true); break;
                case SDL_APP_DIDENTERFOREGROUND: setBackground(false); break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED: setBackground(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED: setBackground(false); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: keys_.focusLost(); break;
                        case SDL_WINDOWEVENT_MOVED: noteWindowedPlace(); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            noteWindowedPlace();
                            int w = 0, h = 0;
                            SDL_GetRendererOutputSize(renderer_, &w, &h);
                            // An empty output size is not passed on, so the driver keeps the last
                            // usable one.
                            if (w > 0 && h > 0) driver_.resize(w, h);
                            break;
                        }
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Mouse events that SDL makes from touches carry SDL_TOUCH_MOUSEID. They are
                    // left out here because the finger events already report the same touch.
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = true;
                        touch(Phase::Began, mousePoint(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    pointer_.moved(seconds(SDL_GetPerformanceCounter()));
                    if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                        touch(Phase::Moved, mousePoint(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    // mouseDown_ pairs each end with a beginning: a release whose press was not
                    // seen here sends nothing.
                    if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = false;
                        touch(Phase::Ended, mousePoint(e.button.x, e.button.y));
                    }
                    break;
                case SDL_FINGERDOWN:
                    touch(Phase::Began, fingerPoint(e.tfinger, fingers_.down(e.tfinger.fingerId)));
                    break;
                case SDL_FINGERMOTION:
                    // A negative id means the finger is not being followed, so its event is
                    // dropped. Ids are given out on finger down and looked up on the way.
                    if (int id = fingers_.find(e.tfinger.fingerId); id >= 0) touch(Phase::Moved, fingerPoint(e.tfinger, id));
                    break;
                case SDL_FINGERUP:
                    if (int id = fingers_.up(e.tfinger.fingerId); id >= 0) touch(Phase::Ended, fingerPoint(e.tfinger, id));
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // A held key counts as one press. The name passed on comes from the key code,
                    // which follows the keyboard layout, not the key's position.
                    if (e.key.repeat) break;
                    keys_.key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                    break;
                default: pads_.handle(e); break;
            }
        }
    }

    EngineDriver& driver_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    FingerIds fingers_;
    KeyInput keys_;
    WindowPlace place_;
    PointerRest pointer_;
    bool pointerShown_ = true;
    // Declared after keys_, which it refers to: members are built in this order and destroyed in
    // reverse, so keys_ outlives it.
    Gamepads pads_{keys_};
    std::deque<std::function<void()>> posted_;
    bool running_ = true;
    bool background_ = false;
    bool mouseDown_ = false;
    bool leaveRequested_ = false;
};

}  // namespace

// Each failure on the way undoes what was already made and returns 1. The hints come before
// SDL_Init so that they are in force when the subsystems start.
int runDesktop(EngineDriver& driver, const DesktopSettings& settings) {
    // Fingers are fingers and the mouse is the mouse: no synthesised copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Gamepads keep working while another window has the keyboard: the level pauses then and
    // the player may resume it from the pad.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tavrolux: cannot open a window (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    // Not fatal: the game then runs with keyboard, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine::log("Desktop: no gamepads (%s)", SDL_GetError());

    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        // The usable bounds leave out task bars and docks, so a title strip hidden behind one does
        // not count as visible. A display that cannot be queried is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    WindowPlace place = chooseWindowPlace(loadWindowPlace(store), settings.width, settings.height, settings.sizeGiven,
                                          settings.fullscreen, displays.data(), static_cast<int>(displays.size()));
    // In full screen the width and height still matter: they are the size the window takes when
    // the player switches back.
    Uint32 flags = SDL_WINDOW_RESIZABLE | (place.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int x = place.known ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = place.known ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* window = SDL_CreateWindow("Tavrolux", x, y, place.width, place.height, flags);
    if (!window) {
        std::fprintf(stderr, "tavrolux: cannot open a window (%s); try --headless\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing in software. If that fails too, the texture stays null and the one
    // check below handles both failures.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                        kFrameWidth, kFrameHeight)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "tavrolux: cannot draw into the window (%s)\n", SDL_GetError());
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The frame replaces what is beneath it; its alpha is not mixed with the black clear.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    engine::log("Desktop: window %d x %d%s, drawn with %s%s", place.width, place.height,
                place.fullScreen ? " (full screen)" : "", info.name,
                (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");

    engine::setDeviceHasKeyboard(true);
    engine::setMessageBox(std::make_unique<SdlMessageBox>(window));
    engine::SoundEngine::shared().setBackend(MixerSoundBackend::open());

    int code = 0;
    {
        // The inner scope ends Desktop, and with it the open gamepads, before SDL_Quit(). Its
        // place is read while the window still exists.
        Desktop desktop(driver, window, renderer, texture, place);
        code = desktop.run();
        if (!saveWindowPlace(store, desktop.place())) engine::log("Desktop: the window's place is not remembered");
    }

    // Sound and message box are detached while SDL and the window are still there, since the box
    // holds a pointer to the window.
    engine::SoundEngine::shared().setBackend(nullptr);
    engine::setMessageBox(nullptr);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace platform
