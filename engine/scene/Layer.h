// A layer: a full-window node that can take touches and the back key. Screens and popups
// are layers.
//
// A layer is placed by its lower-left corner whatever its anchor, but scales and rotates
// about the anchor (by default the centre of its 1024 x 768 content): a scale x of 0.95
// shrinks it towards the middle; anchor (0.5, 1) with scale y below 1 keeps the top edge.
//
// Touches: with touches enabled, the layer is registered while it is on the running scene,
// by default as a set-based handler at priority 0 (it gets onTouchesBegan and friends);
// with TouchMode::OneByOne it is a one-touch handler with its priority and swallowing
// (onTouchBegan and friends). Subclasses may override registerWithTouchDispatcher.
//
// Back key: with the keypad enabled, keyBackClicked() is called while the layer is on the
// screen shown.
//
// Keyboard: with the keyboard enabled, a visible layer on the screen shown is offered each key
// press, topmost layer first; keyPressed() returns true to take it, and the layer that took a
// press hears its release. keyboardFocusLost() says the window lost the keyboard.
#pragma once

#include "engine/scene/Key.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public OneTouchHandler, public TouchSetHandler {
public:
    static Layer* create();
    Layer();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // One-touch mode only.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}

    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    virtual bool keyPressed(Key key) { return false; }
    virtual void keyReleased(Key key) {}
    virtual void keyboardFocusLost() {}

    void onEnter() override;
    void onExit() override;

protected:
    ~Layer() override;
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();
    // Re-registers after a change of touch settings while registered.
    void refreshTouchRegistration();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;
    bool keyboardEnabled_ = false;
    bool keyboardRegistered_ = false;
};

// A layer filled with one colour (straight RGBA; the alpha is the layer's opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    LayerColor() = default;
    bool initWithColor(Color4B color, float width, float height);
    bool init() override;

    void draw(Renderer& renderer, const Affine& toWorld) override;
};

}  // namespace engine
