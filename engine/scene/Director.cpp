/*
 * Runs the game one frame at a time: it owns the running scene, the fade between two scenes, the
 * queued input and the surface the frame is drawn on. Callers only queue things, through
 * replaceScene and the handle methods; mainLoop then applies the pending scene, delivers input,
 * advances the scheduler, actions and sound, moves the fade on and draws. During a fade `running_`
 * is already the new scene while `outgoing_` holds the old one, and finishTransition lets the old
 * one go. While `transition_` is set, touches, the back key and key presses reach no layer.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

namespace {
// Slack for summed frame times: adding many small steps can land a hair below the fade's half or
// end, which would otherwise cost one more frame.
constexpr double kTimeEpsilon = 1e-6;
}

Director& Director::shared() {
    // Never destroyed: scenes alive at exit would otherwise be torn down after the
    // scheduler and the other singletons they talk to.
    static Director* director = new Director();
    return *director;
}

Director::Director() : renderer_(std::make_unique<Renderer>()) {}

Director::~Director() {
    if (frame_) cairo_surface_destroy(frame_);
}

// ---- Sizes -------------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    // Both sizes are divisors in convertToGL and convertToUI, so zero must never be stored.
    if (width <= 0 || height <= 0) {
        log("Director: frame size %gx%g ignored", width, height);
        return;
    }
    frameSize_ = {width, height};
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("Director: design size %gx%g ignored", width, height);
        return;
    }
    if (Size(width, height) == designSize_) return;
    designSize_ = {width, height};
    // The surface has the old size; getFrameSurface makes one of the new size on its next call.
    if (frame_) {
        cairo_surface_destroy(frame_);
        frame_ = nullptr;
    }
}

// Scales from frame to design units and turns y upside down, as the view counts from the top and
// the scene from the bottom. With an 800x600 frame and a 400x300 design, view point (200, 150)
// becomes (100, 300 - 75) = (100, 225).
Vec2 Director::convertToGL(Vec2 viewPoint) const {
    float sx = designSize_.width / frameSize_.width;
    float sy = designSize_.height / frameSize_.height;
    return {viewPoint.x * sx, designSize_.height - viewPoint.y * sy};
}

// The inverse of convertToGL: with the same sizes (100, 225) goes back to (200, (300 - 225) * 2) =
// (200, 150).
Vec2 Director::convertToUI(Vec2 glPoint) const {
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    return {glPoint.x * sx, (designSize_.height - glPoint.y) * sy};
}

// ---- Scenes ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    // There is no old scene to fade from, so a fade is unwrapped and its inner scene starts at
    // once.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) scene = fade->getInScene();
    running_ = RefPtr<Scene>(scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

// Only notes the scene; applyPendingScene makes the change at the start of a later frame, so a
// scene can ask to be replaced from its own callback without being torn down under it. A second
// call before then replaces the first request.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    pending_ = RefPtr<Scene>(scene);
}

// The scene the player sees: the old one until half of the fade has passed, then the new one. The
// test matches the one in drawScene and must stay in step with it.
Scene* Director::getShownScene() const {
    if (transition_ && outgoing_ &&
        transitionElapsed_ + kTimeEpsilon < transition_->getDuration() / 2.0) {
        return outgoing_.get();
    }
    return running_.get();
}

void Director::exitScene(RefPtr<Scene>& scene) {
    if (!scene) return;
    // Taken out of the member before the callbacks run: they find the slot already empty, while
    // this local reference keeps the scene alive until cleanup has returned.
    RefPtr<Scene> leaving = std::move(scene);
    scene.reset();
    if (leaving->isRunning()) leaving->onExit();
    leaving->cleanup();
}

void Director::applyPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    // A fade still under way is completed first, so its old scene has left and its new scene has
    // been told the fade is over before the next change begins.
    if (transition_) finishTransition();

    if (auto* fade = dynamic_cast<TransitionFade*>(next.get())) {
        RefPtr<Scene> in(fade->getInScene());
        // Fading to the scene already running would put the same scene in both slots and then exit
        // it, so the request is dropped.
        if (in.get() == running_.get()) return;
        outgoing_ = std::move(running_);
        // The old scene is not exited here; it stays in `outgoing_` until finishTransition, as
        // drawScene still needs it for the first half.
        running_ = in;
        transition_ = RefPtr<TransitionFade>(fade);
        transitionElapsed_ = 0.0;
        // Fingers already down belong to the old screen; their later events are dropped.
        for (auto& t : touches_) t.dispatched = false;
        in->onEnter();
        // A fade without length ends within this call, so the new scene gets both of its enter
        // callbacks before any input or drawing.
        if (transition_->getDuration() <= 0.0f) finishTransition();
        return;
    }
    if (next.get() == running_.get()) return;
    // Without a fade the old scene has fully left before the new one enters.
    exitScene(running_);
    running_ = next;
    for (auto& t : touches_) t.dispatched = false;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// The old scene's exit comes before the new scene's notice, and `transition_` is cleared in
// between, so that notice already runs with the fade over.
void Director::finishTransition() {
    if (!transition_) return;
    exitScene(outgoing_);
    transition_.reset();
    transitionElapsed_ = 0.0;
    if (running_) running_->onEnterTransitionDidFinish();
}

// ---- Frame loop --------------------------------------------------------------------------

void Director::mainLoop(double dt) {
    // While not animating, the whole frame is skipped: queued input and a pending scene wait until
    // it resumes.
    if (!animating_) return;
    // Comes before the input, so events of this frame go to the new scene, or are held back if a
    // fade has just begun.
    applyPendingScene();
    dispatchInput();
    Scheduler::shared().update(static_cast<float>(dt));
    ActionManager::shared().update(static_cast<float>(dt));
    SoundEngine::shared().update(dt);
    if (transition_) {
        transitionElapsed_ += dt;
        // Checked before drawing, so the frame in which the fade runs out shows the new scene
        // without a veil.
        if (transitionElapsed_ + kTimeEpsilon >= transition_->getDuration()) finishTransition();
    }
    drawScene();
    // Last, so that objects autoreleased during the updates are still there while the frame is
    // drawn.
    ReleasePool::shared().drain();
    ++frames_;
    totalTime_ += dt;
}

// Made on first use and kept for later frames. The Director owns it, and a change of design size
// destroys it, so callers should ask again rather than store the pointer.
cairo_surface_t* Director::getFrameSurface() {
    if (!frame_) {
        frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                            static_cast<int>(designSize_.width),
                                            static_cast<int>(designSize_.height));
    }
    return frame_;
}

void Director::drawScene() {
    Renderer& r = *renderer_;
    r.begin(getFrameSurface(), true);
    // Opaque black, which remains wherever the scene paints nothing.
    r.clearBeforeDrawing({0, 0, 0, 255});
    const Affine world = Affine::identity();
    if (transition_) {
        // First half: the old scene under a veil growing to opaque; second half: the new
        // scene under a veil thinning away.
        double half = transition_->getDuration() / 2.0;
        double veil;
        if (outgoing_ && transitionElapsed_ + kTimeEpsilon < half) {
            outgoing_->visit(r, world);
            // `half` is above zero here, since the elapsed time plus the slack was found smaller.
            // For a fade of 1.0, an elapsed 0.25 gives 0.25 / 0.5 = 0.5, and so does 0.75 on the
            // way back in the other branch.
            veil = transitionElapsed_ / half;
        } else {
            if (running_) running_->visit(r, world);
            veil = half > 0 ? 1.0 - (transitionElapsed_ - half) / half : 0.0;
        }
        veil = std::clamp(veil, 0.0, 1.0);
        Color3B c = transition_->getFadeColor();
        // Adding 0.5 rounds to the nearest step: a veil of 0.5 gives 127.5 + 0.5 = 128.
        auto alpha = static_cast<uint8_t>(veil * 255.0 + 0.5);
        if (alpha > 0) {
            r.fillRect(Rect(0, 0, designSize_.width, designSize_.height), world,
                       {c.r, c.g, c.b, alpha});
        }
    } else if (running_) {
        running_->visit(r, world);
    }
    r.end();
    // Cairo may hold back drawing; the flush completes it before anyone reads the surface's pixels
    // directly.
    cairo_surface_flush(frame_);
}

// Returns to the state before the first scene, keeping the sizes and the frame surface. A fade is
// cut off instead of finished: both scenes exit, and the new one is not told that its entrance is
// complete.
void Director::end() {
    pending_.reset();
    if (transition_) {
        exitScene(outgoing_);
        transition_.reset();
        transitionElapsed_ = 0.0;
    }
    exitScene(running_);
    // Cleared after the scenes have left, so input or layers added by their exit callbacks go as
    // well.
    input_.clear();
    touches_.clear();
    keypadLayers_.clear();
    keyboardLayers_.clear();
    heldKeys_.clear();
    multipleTouch_ = true;
    TouchDispatcher::shared().removeAllHandlers();
    ReleasePool::shared().drain();
    frames_ = 0;
    totalTime_ = 0.0;
    animating_ = true;
}

// ---- Input -------------------------------------------------------------------------------

void Director::handleTouchesBegin(const std::vector<TouchPoint>& points) {
    input_.push_back({InputKind::Began, points});
}
void Director::handleTouchesMove(const std::vector<TouchPoint>& points) {
    input_.push_back({InputKind::Moved, points});
}
void Director::handleTouchesEnd(const std::vector<TouchPoint>& points) {
    input_.push_back({InputKind::Ended, points});
}
void Director::handleTouchesCancel(const std::vector<TouchPoint>& points) {
    input_.push_back({InputKind::Cancelled, points});
}
void Director::handleBackKey() { input_.push_back({InputKind::Back, {}}); }
void Director::handleKeyDown(Key key) { input_.push_back({InputKind::KeyDown, {}, key}); }
void Director::handleKeyUp(Key key) { input_.push_back({InputKind::KeyUp, {}, key}); }
void Director::handleFocusLost() { input_.push_back({InputKind::FocusLost, {}}); }

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    // Handlers may queue new events; these land in the emptied `input_` and wait for the next
    // frame, and the loop's own list does not change under it.
    events.swap(input_);
    for (const auto& event : events) {
        if (event.kind == InputKind::Back) {
            dispatchBackKey();
        } else if (event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp ||
                   event.kind == InputKind::FocusLost) {
            dispatchKey(event);
        } else {
            dispatchTouches(event);
        }
    }
}

// Turns one event's points into Touch objects and sends them to the dispatcher as one set. A
// finger that comes down during a fade is tracked with `dispatched` false, so its moves and its
// end stay unheard even when the fade is over by then.
void Director::dispatchTouches(const InputEvent& event) {
    bool blocked = transition_.get() != nullptr;
    TouchSet set;
    // The set holds plain pointers; these references keep the touches alive if a handler causes
    // them to be dropped from `touches_`.
    std::vector<RefPtr<Touch>> keep;
    std::vector<int> finished;
    auto findLive = [this](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [id](const LiveTouch& t) { return t.id == id; });
    };
    for (const TouchPoint& p : event.points) {
        Vec2 view(p.x, p.y);
        Vec2 points = convertToGL(view);
        auto live = findLive(p.id);
        if (event.kind == InputKind::Began) {
            // A finger that never lifted (its end was lost) starts over; whoever follows
            // it is told it was cancelled, so no menu stays stuck holding it.
            if (live != touches_.end()) {
                RefPtr<Touch> stale = live->touch;
                bool tell = live->dispatched && !blocked;
                // Removed before the handlers hear of it, so they find it no longer among the live
                // touches; `stale` keeps the object for the call.
                touches_.erase(live);
                if (tell) TouchDispatcher::shared().dispatch(TouchPhase::Cancelled, {stale.get()});
            }
            // With multiple touch off, a second finger is not recorded at all, even when both came
            // down in the same event.
            if (!multipleTouch_ && !touches_.empty()) continue;
            RefPtr<Touch> touch(Touch::create(p.id));
            touch->setStart(view, points);
            touches_.push_back({p.id, touch, !blocked});
            keep.push_back(touch);
            if (!blocked) set.push_back(touch.get());
            continue;
        }
        // An id without a live touch is ignored, such as the moves of a finger refused above.
        if (live == touches_.end()) continue;
        // The position is kept up to date even for a touch nobody is told about.
        live->touch->moveTo(view, points);
        if (live->dispatched && !blocked) {
            set.push_back(live->touch.get());
            keep.push_back(live->touch);
        }
        // Ended and cancelled touches are only noted here and stay in `touches_` until the
        // handlers have run.
        if (event.kind != InputKind::Moved) finished.push_back(p.id);
    }
    if (!set.empty()) {
        TouchPhase phase = TouchPhase::Began;
        switch (event.kind) {
            case InputKind::Began: phase = TouchPhase::Began; break;
            case InputKind::Moved: phase = TouchPhase::Moved; break;
            case InputKind::Ended: phase = TouchPhase::Ended; break;
            default: phase = TouchPhase::Cancelled; break;
        }
        TouchDispatcher::shared().dispatch(phase, set);
    }
    for (int id : finished) {
        // Looked up again by id: a handler may have changed `touches_`, for example through end(),
        // so earlier iterators cannot be trusted to hold.
        auto live = findLive(id);
        if (live != touches_.end()) touches_.erase(live);
    }
}

// Adding a layer twice has no effect, so it hears each back key once. The list holds plain
// pointers: a layer must be removed before it is destroyed.
void Director::addKeypadLayer(Layer* layer) {
    if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) == keypadLayers_.end()) {
        keypadLayers_.push_back(layer);
    }
}

void Director::removeKeypadLayer(Layer* layer) {
    keypadLayers_.erase(std::remove(keypadLayers_.begin(), keypadLayers_.end(), layer),
                        keypadLayers_.end());
}

void Director::dispatchBackKey() {
    // During a fade one screen is being left and the other is not there yet: neither acts.
    if (transition_) return;
    Scene* shown = getShownScene();
    if (!shown) return;
    // A copy, because a handler may add or remove layers. One added during the call waits for the
    // next back key.
    std::vector<Layer*> layers = keypadLayers_;
    for (Layer* layer : layers) {
        // Skip layers that went away during an earlier call of this dispatch.
        if (std::find(keypadLayers_.begin(), keypadLayers_.end(), layer) == keypadLayers_.end()) {
            continue;
        }
        // Registered layers of other scenes stay silent. Those of the shown scene all hear the
        // key, in the order they registered; none can stop it, unlike a key press.
        if (layer->getRoot() != shown) continue;
        RefPtr<Layer> keepLayer(layer);
        layer->keyBackClicked();
    }
}

void Director::addKeyboardLayer(Layer* layer) {
    if (std::find(keyboardLayers_.begin(), keyboardLayers_.end(), layer) == keyboardLayers_.end()) {
        keyboardLayers_.push_back(layer);
    }
}

void Director::removeKeyboardLayer(Layer* layer) {
    keyboardLayers_.erase(std::remove(keyboardLayers_.begin(), keyboardLayers_.end(), layer), keyboardLayers_.end());
    // A layer that leaves while holding a key never hears its release.
    for (HeldKey& held : heldKeys_) {
        // Only the taker is cleared. The key is still down, so isKeyHeld goes on answering true
        // until the KeyUp removes the entry.
        if (held.taker == layer) held.taker = nullptr;
    }
}

bool Director::isKeyHeld(Key key) const {
    return std::any_of(heldKeys_.begin(), heldKeys_.end(), [key](const HeldKey& h) { return h.key == key; });
}

// The registered layers found under `scene`, topmost first. If P has children A (z -1) and B (z 2)
// and all three are registered, the walk finds A, P, B and the reversal gives B, P, A.
std::vector<Layer*> Director::keyboardLayersOn(Node* scene) const {
    std::vector<Layer*> found;
    // Drawing order: children below zero, the node itself, then the others.
    auto walk = [&](auto& self, Node* node) -> void {
        // Hides the whole branch: a layer inside an invisible parent gets no keys either.
        if (!node->isVisible()) return;
        const auto& children = node->getChildren();
        size_t i = 0;
        // Stops at the first child not below zero, so it relies on getChildren giving them in
        // rising z order.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) self(self, children[i]);
        for (Layer* layer : keyboardLayers_) {
            if (layer == node) found.push_back(layer);
        }
        for (; i < children.size(); ++i) self(self, children[i]);
    };
    if (scene) walk(walk, scene);
    std::reverse(found.begin(), found.end());
    return found;
}

// A press is offered from the topmost layer down until one takes it, and its release goes to that
// same layer whatever is shown by then. Losing focus is told to every registered layer visible in
// the shown scene, even during a fade.
void Director::dispatchKey(const InputEvent& event) {
    if (event.kind == InputKind::KeyUp) {
        auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(), [&](const HeldKey& h) { return h.key == event.key; });
        if (held == heldKeys_.end()) return;
        Layer* taker = held->taker;
        // Erased before the callback, so isKeyHeld already answers false inside keyReleased.
        heldKeys_.erase(held);
        if (taker) {
            RefPtr<Layer> keep(taker);
            taker->keyReleased(event.key);
        }
        return;
    }
    Scene* shown = getShownScene();
    std::vector<Layer*> layers = keyboardLayersOn(shown);
    auto stillThere = [this](Layer* layer) {
        return std::find(keyboardLayers_.begin(), keyboardLayers_.end(), layer) != keyboardLayers_.end();
    };
    if (event.kind == InputKind::FocusLost) {
        for (Layer* layer : layers) {
            if (!stillThere(layer)) continue;
            RefPtr<Layer> keep(layer);
            layer->keyboardFocusLost();
        }
        return;
    }
    // A repeated press of a key that is already down is dropped: layers hear one press per hold.
    if (isKeyHeld(event.key)) return;
    HeldKey held{event.key, nullptr};
    // During a fade the old screen is leaving and the new one not yet there: the press is
    // kept (its release must find it) but nobody takes it.
    if (!transition_) {
        for (Layer* layer : layers) {
            if (!stillThere(layer)) continue;
            RefPtr<Layer> keep(layer);
            if (layer->keyPressed(event.key)) {
                // This press is not in `heldKeys_` yet, so removeKeyboardLayer could not clear it
                // if the layer left during keyPressed; the check here keeps a departed layer from
                // being recorded as taker.
                held.taker = stillThere(layer) ? layer : nullptr;
                break;
            }
        }
    }
    // Recorded even when no layer took it, so repeats stay filtered and the release finds its
    // entry.
    heldKeys_.push_back(held);
}

}  // namespace engine
