// A node of the scene graph: a transform, a look (visibility, opacity, tint) and children.
//
// Coordinates: a node's position is in its parent's space (logical points, origin lower left,
// y up). Its own space has the origin at the lower left of its content rectangle
// (0, 0)..(content width, height). The anchor point is a fraction of the content size: the
// point the node scales and rotates about, and (unless the anchor is ignored for position,
// as layers, scenes and menus do) the point placed at `position`.
//
// Rotation is clockwise in degrees. The x and y angles turn the node's local x and y axes
// separately: equal angles are a plain rotation, a y angle alone tilts the vertical axis
// (the top slides sideways) and leaves the horizontal one alone.
//
// Ownership: a parent retains its children. Timers and actions of a node run only while it
// is on the running scene (between onEnter and onExit) and are dropped by cleanup().
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Touch;

constexpr int kInvalidTag = -1;
// Repeat count of a timer that fires until it is cancelled.
constexpr unsigned kRepeatForever = 0xffffffffu;

using TimerCallback = std::function<void(float dt)>;

class Node : public Ref {
public:
    static Node* create();

    Node();
    // Set-up run by create(); derived classes extend it and return false on failure.
    virtual bool init() { return true; }

    // The class name shown in scene dumps: the C++ class without the engine namespace
    // ("Sprite", "Phase_1").
    virtual std::string className() const;

    // ---- Transform -------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0, 0) lower left, (1, 1) upper right of the content.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    // The anchor in the node's own points.
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    // When true, `position` places the lower-left corner of the content, but scaling and
    // rotation still happen about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale; use getScaleX / getScaleY when they differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Sets both axis angles.
    void setRotation(float degrees) { setRotation(degrees, degrees); }
    void setRotation(float degreesX, float degreesY);
    void setRotationX(float degrees) { setRotation(degrees, rotationY_); }
    void setRotationY(float degrees) { setRotation(rotationX_, degrees); }
    // The x angle; the same as the rotation unless the angles were set apart.
    float getRotation() const { return rotationX_; }
    float getRotationX() const { return rotationX_; }
    float getRotationY() const { return rotationY_; }

    // Own space -> parent space.
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // Own space -> world (the root of the tree this node is in).
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Relative to the anchor instead of the lower-left corner of the content.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The touch's location (world points) in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // The axis-aligned box of the transformed content rectangle, in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- Look ------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // 0..255.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // The opacity drawn: the node's own, times its parent's displayed opacity / 255 when
    // the parent passes its opacity on (menus and menu items do).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // The tint: pictures are multiplied by it.
    virtual void setColor(Color3B color);
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // ---- Tree ------------------------------------------------------------------------
    // Children are drawn in increasing local z order; equal z orders in the order they were
    // added (a reorder counts as a new addition). A child that already has a parent is
    // refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);

    // `cleanup` also stops the child's actions and timers (and those of its descendants);
    // without it they are only paused and resume when the child is added again.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }

    virtual void reorderChild(Node* child, int localZOrder);
    // Moves this node among its siblings (same as parent->reorderChild).
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    int getZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    Node* getChildByTag(int tag) const;
    // In drawing order.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // True when this node is `node` or one of its descendants.
    bool isDescendantOf(const Node* node) const;
    // The topmost ancestor (the scene when the node is on one).
    Node* getRoot();

    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // ---- Life on the running scene ---------------------------------------------------
    // onEnter: the node (and then its children) joins the running scene; its timers and
    // actions resume. onExit: it leaves; they pause. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops all actions and timers of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- Actions ---------------------------------------------------------------------
    // Starts the action on this node now (it takes its start values from the node at once)
    // and returns it. It advances while the node is running and not paused.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- Timers ----------------------------------------------------------------------
    // Every frame, until unscheduled.
    void schedule(TimerCallback callback, const std::string& key);
    // Every `interval` seconds (0: every frame), until unscheduled.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    // First after `delay` seconds, then `repeat` more times every `interval` seconds
    // (kRepeatForever: until unscheduled).
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Once, `delay` seconds from now (0: on the next frame).
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    // Scheduling a key that is still pending replaces it (its time starts again).
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Calls update(dt) every frame, before the keyed timers; lower priority values first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Cancels every timer of this node, the update included.
    void unscheduleAllCallbacks();

    // Freezes / thaws this node's timers and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- Drawing ---------------------------------------------------------------------
    // Draws the node and its children: children below z 0 first, then the node, then the
    // rest. `parentToWorld` maps the parent's space to the world.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    // Draws the node's own content; `toWorld` maps its own space to the world.
    virtual void draw(Renderer& renderer, const Affine& toWorld) {}

protected:
    ~Node() override;

    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    void* userData_ = nullptr;
    bool running_ = false;
};

// Creates a T with new, runs init() and hands it to the release pool; nullptr (the object
// released) when init() fails. The usual body of a create() function.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
