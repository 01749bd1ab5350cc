// The director runs the frame loop: one mainLoop(dt) call is one frame.
//
// A frame, in order: a pending scene change takes effect; queued input is dispatched (touches,
// key presses and the back key only when no transition runs, else dropped; a key's release
// to the layer that took its press); timers; actions; the transition's clock; the scene is
// drawn into the frame surface; the release pool is drained.
//
// Sizes: the frame size is the window in pixels; the design size (1024 x 768) is what the
// game sees, stretched to the window (exact fit). The frame surface is a premultiplied
// ARGB32 picture of the design size that hosts show or save.
//
// Input from hosts is in view pixels (origin top left) and is converted to logical points
// (origin lower left). With multi-touch off only the first finger down counts until it lifts.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Key.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

class Layer;
class Touch;

// One finger of a touch event from the host, in view pixels.
struct TouchPoint {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class Director {
public:
    static Director& shared();

    // ---- Sizes -----------------------------------------------------------------------
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    // The logical size the game lays out in; exact fit to the frame.
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return designSize_; }
    // The window in logical points (the design size).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    // View pixels (origin top left) <-> logical points (origin lower left).
    Vec2 convertToGL(Vec2 viewPoint) const;
    Vec2 convertToUI(Vec2 glPoint) const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // ---- Scenes ----------------------------------------------------------------------
    // Runs the first scene at once (it enters the stage now).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame; a TransitionFade fades to
    // its scene. A replacement asked for while a transition runs finishes that transition
    // first. Of several replacements asked for in one frame the last wins.
    void replaceScene(Scene* scene);
    // The scene of the screen: during a transition, the one being faded to.
    Scene* getRunningScene() const { return running_.get(); }
    // The scene leaving during a transition, else null.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    // The scene on the screen now: during the first half of a fade the outgoing one.
    Scene* getShownScene() const;
    bool isInTransition() const { return transition_.get() != nullptr; }
    bool hasPendingScene() const { return pending_.get() != nullptr; }

    // ---- Frame loop ------------------------------------------------------------------
    // Stopped, mainLoop does nothing (no frames, no timers); input stays queued.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void mainLoop(double dt);
    // Frames run so far and the seconds they covered.
    long getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    // Draws the shown scene(s) into the frame surface now (mainLoop does it every frame).
    void drawScene();
    cairo_surface_t* getFrameSurface();
    Renderer& getRenderer() { return *renderer_; }

    // Exits and releases every scene, forgets queued input and handlers, switches multi-touch
    // back on, drains the release pool. Tests call it between cases; hosts at shutdown.
    void end();

    // ---- Input from hosts ------------------------------------------------------------
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    void handleBackKey();
    // A key press goes to the keyboard layers of the screen shown, topmost first (in drawing
    // order, backwards), until one takes it; its release goes to that layer only. A key
    // pressed again before its release is ignored.
    void handleKeyDown(Key key);
    void handleKeyUp(Key key);
    // The window lost the keyboard (the desktop's counterpart of a phone going to the
    // background while the game keeps running): every keyboard layer of the screen shown hears it.
    void handleFocusLost();

    void setMultipleTouchEnabled(bool enabled) { multipleTouch_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }

    // Layers with the back key on; Layer calls these.
    void addKeypadLayer(Layer* layer);
    void removeKeypadLayer(Layer* layer);
    // Layers with the keyboard on; Layer calls these.
    void addKeyboardLayer(Layer* layer);
    void removeKeyboardLayer(Layer* layer);
    // Keys pressed and not yet released, whoever took them.
    bool isKeyHeld(Key key) const;

private:
    Director();
    ~Director();

    enum class InputKind { Began, Moved, Ended, Cancelled, Back, KeyDown, KeyUp, FocusLost };
    struct InputEvent {
        InputKind kind;
        std::vector<TouchPoint> points;
        Key key = Key::Left;
    };

    void applyPendingScene();
    void finishTransition();
    void dispatchInput();
    void dispatchTouches(const InputEvent& event);
    void dispatchBackKey();
    void dispatchKey(const InputEvent& event);
    // Keyboard layers on `scene`, topmost first, each visible with its ancestors.
    std::vector<Layer*> keyboardLayersOn(Node* scene) const;
    void exitScene(RefPtr<Scene>& scene);

    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    double animationInterval_ = 1.0 / 60.0;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    RefPtr<Scene> pending_;
    RefPtr<TransitionFade> transition_;
    double transitionElapsed_ = 0.0;

    bool animating_ = true;
    long frames_ = 0;
    double totalTime_ = 0.0;

    std::vector<InputEvent> input_;
    struct LiveTouch {
        int id;
        RefPtr<Touch> touch;
        bool dispatched;  // its began reached the handlers; else its later events are dropped
    };
    std::vector<LiveTouch> touches_;
    bool multipleTouch_ = true;
    std::vector<Layer*> keypadLayers_;
    std::vector<Layer*> keyboardLayers_;
    struct HeldKey {
        Key key;
        Layer* taker;  // the layer that took the press; null when none did or it went away
    };
    std::vector<HeldKey> heldKeys_;

    std::unique_ptr<Renderer> renderer_;
    cairo_surface_t* frame_ = nullptr;
};

}  // namespace engine
