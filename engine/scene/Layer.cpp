/*
 * Ties a node's time on the stage to the input it receives. For touches, back key and keyboard
 * alike, one flag says what is wanted and another whether the layer is registered now. onEnter
 * registers what is wanted, onExit takes it back, and the setters act at once only while the layer
 * runs. The registered flag pairs each add with one removal. A subclass overriding onEnter or
 * onExit must call the base version, or this bookkeeping is skipped. LayerColor adds a filled
 * rectangle.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() { return createNode<Layer>(); }

Layer::Layer() {
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::shared().getWinSize();
}

// In a destructor unregisterWithTouchDispatcher runs Layer's own version, not a subclass's
// override, so anything extra an override registered must be gone by then.
Layer::~Layer() {
    // Normally done by onExit; a layer destroyed while registered must not stay behind.
    if (touchRegistered_) unregisterWithTouchDispatcher();
    // The director's lists hold bare pointers, which would dangle.
    if (keypadRegistered_) Director::shared().removeKeypadLayer(this);
    if (keyboardRegistered_) Director::shared().removeKeyboardLayer(this);
}

bool Layer::init() {
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne) {
        TouchDispatcher::shared().addOneTouchHandler(this, touchPriority_, swallowsTouches_);
    } else {
        TouchDispatcher::shared().addTouchSetHandler(this, touchPriority_);
    }
}

void Layer::unregisterWithTouchDispatcher() {
    // Both kinds are removed whatever the mode, because touchMode_ may have changed since the
    // layer registered.
    TouchDispatcher::shared().removeOneTouchHandler(this);
    TouchDispatcher::shared().removeTouchSetHandler(this);
}

void Layer::refreshTouchRegistration() {
    if (!touchRegistered_) return;
    // Registering again updates the entry in place, so touches the layer already follows
    // stay its own; only a change of kind drops the old entry.
    if (touchMode_ == TouchMode::OneByOne) {
        // The setter has already stored the new mode, so the entry to drop is the other kind's:
        // after a switch to OneByOne, the set-based one.
        TouchDispatcher::shared().removeTouchSetHandler(this);
    } else {
        TouchDispatcher::shared().removeOneTouchHandler(this);
    }
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off the stage only the wish is kept, for onEnter to act on. The keypad and keyboard setters
    // follow the same pattern.
    if (!running_) return;
    if (enabled && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else if (!enabled && touchRegistered_) {
        unregisterWithTouchDispatcher();
        touchRegistered_ = false;
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled && !keypadRegistered_) {
        Director::shared().addKeypadLayer(this);
        keypadRegistered_ = true;
    } else if (!enabled && keypadRegistered_) {
        Director::shared().removeKeypadLayer(this);
        keypadRegistered_ = false;
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (keyboardEnabled_ == enabled) return;
    keyboardEnabled_ = enabled;
    if (!running_) return;
    if (enabled && !keyboardRegistered_) {
        Director::shared().addKeyboardLayer(this);
        keyboardRegistered_ = true;
    } else if (!enabled && keyboardRegistered_) {
        Director::shared().removeKeyboardLayer(this);
        keyboardRegistered_ = false;
    }
}

void Layer::onEnter() {
    if (touchEnabled_ && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
    if (keypadEnabled_ && !keypadRegistered_) {
        Director::shared().addKeypadLayer(this);
        keypadRegistered_ = true;
    }
    if (keyboardEnabled_ && !keyboardRegistered_) {
        Director::shared().addKeyboardLayer(this);
        keyboardRegistered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    // The registered flags decide here, not the enabled ones, which stay set so that a later
    // onEnter registers the layer again.
    if (touchRegistered_) {
        unregisterWithTouchDispatcher();
        touchRegistered_ = false;
    }
    if (keypadRegistered_) {
        Director::shared().removeKeypadLayer(this);
        keypadRegistered_ = false;
    }
    if (keyboardRegistered_) {
        Director::shared().removeKeyboardLayer(this);
        keyboardRegistered_ = false;
    }
    Node::onExit();
}

// ---- LayerColor --------------------------------------------------------------------------

LayerColor* LayerColor::create() { return createNode<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    // Goes straight to initWithColor; init() would make the layer window-sized and clear.
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    Size win = Director::shared().getWinSize();
    // With alpha 0, draw() returns early until an opacity is set.
    return initWithColor({0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    setContentSize({width, height});
    // The channels are split: {255, 0, 0, 128} becomes colour (255, 0, 0) and opacity 128, so each
    // can be changed alone later.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& toWorld) {
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Color3B c = getDisplayedColor();
    // The rectangle is in the layer's own points; toWorld places it.
    renderer.fillRect(Rect(0, 0, contentSize_.width, contentSize_.height), toWorld,
                      {c.r, c.g, c.b, alpha});
}

}  // namespace engine
