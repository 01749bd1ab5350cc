/*
 * Keeps a tree of nodes, places them in space, and carries entering, leaving and drawing down from
 * parent to child. A parent holds a reference to each child, while the child's link back is a
 * plain pointer that must be cleared when they part. The child list stays sorted by z order, which
 * drawing relies on. The running flag ties timers and actions to the tree: they are added paused
 * on a node that is not running, resumed by onEnter and paused by onExit.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {
// One counter for all nodes, stamped at each add or reorder, so a larger value means placed later.
unsigned long g_nextArrival = 1;
}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still retains outlives this node, so its link must not point
        // at a dead parent.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Scheduler::shared().unscheduleAll(this);
    ActionManager::shared().removeAllActionsFromTarget(this);
}

// Reads the dynamic type, so a subclass gets its own name without overriding this.
// "engine::Sprite" becomes "Sprite"; names in other namespaces stay whole. If demangling fails,
// the raw name is returned.
std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc; freeing null after a failure does nothing.
    std::free(demangled);
    constexpr std::string_view prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

// ---- Transform ---------------------------------------------------------------------------

void Node::setPosition(Vec2 position) { position_ = position; }
void Node::setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
void Node::setContentSize(Size size) { contentSize_ = size; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setRotation(float degreesX, float degreesY) {
    rotationX_ = degreesX;
    rotationY_ = degreesY;
}

Affine Node::nodeToParentTransform() const {
    // Clockwise angles: the local x axis turns to (cos, -sin), the local y axis to (sin, cos).
    float rx = degreesToRadians(rotationX_);
    float ry = degreesToRadians(rotationY_);
    Affine m;
    // Without rotation the cosines are 1 and the sines 0, so this gives the same matrix without
    // the trigonometry.
    if (rotationX_ == 0.0f && rotationY_ == 0.0f) {
        m.a = scaleX_;
        m.b = 0.0f;
        m.c = 0.0f;
        m.d = scaleY_;
    } else {
        // At 90 degrees on both angles and scale 1, the local x axis goes to (0, -1) and the local
        // y axis to (1, 0), a clockwise quarter turn.
        m.a = std::cos(rx) * scaleX_;
        m.b = -std::sin(rx) * scaleX_;
        m.c = std::sin(ry) * scaleY_;
        m.d = std::cos(ry) * scaleY_;
    }
    // The anchor stays where it is under scale and rotation; it lands on the position, or
    // (anchor ignored) on the position plus the anchor offset, so the lower-left corner of
    // an unscaled node lands on the position.
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pivot = ignoreAnchorForPosition_ ? position_ + ap : position_;
    // Solves for the shift that puts the anchor on the pivot. With anchor offset (50, 20), scale 2
    // and position (100, 100), tx = 100 - 100 = 0 and ty = 100 - 40 = 60, so local (50, 20) lands
    // on (100, 100).
    m.tx = pivot.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pivot.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last. Nothing is cached; the result follows the current fields of the whole
    // chain.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// As convertToNodeSpace, but measured from the anchor: a world point on the anchor gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// In the parent's space: this node's own scale and rotation count, its ancestors' do not.
Rect Node::boundingBox() const {
    return transformRect(nodeToParentTransform(),
                         Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- Look --------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }
void Node::setColor(Color3B color) { color_ = color; }

// The parent's flag decides, not this node's own, and the walk up stops at the first parent that
// does not cascade.
uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    unsigned parentOpacity = parent_->getDisplayedOpacity();
    // Adding 127 rounds to the nearest value: 101 under 128 gives (12928 + 127) / 255 = 51, where
    // plain division would give 50. A parent at 255 leaves the opacity unchanged.
    return static_cast<uint8_t>((opacity_ * parentOpacity + 127) / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(color_.r, p.r), mul(color_.g, p.g), mul(color_.b, p.b)};
}

// ---- Tree --------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

// The shorter forms end here, passing the child's current z order and tag. A null child, one that
// already has a parent, or one that would close a loop is logged and left untouched.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    // A loop would keep the walks along parent_ from ever ending.
    if (child == this || isDescendantOf(child)) {
        log("Node::addChild: a node cannot be its own descendant; ignored");
        return;
    }
    // The parent's reference, given back in detachChild or the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = g_nextArrival++;
    // upper_bound puts the child after those of equal z order, so later arrivals draw on top.
    // Adding z 0 to children at -1, 0, 0, 2 inserts at index 3, just before the 2.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(at, child);
    // Under a parent that is not running, the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Expects an actual child; removeChild checks that first. The child leaves while still linked to
// its parent, so its onExit can use the tree. The release comes last because it may destroy the
// child.
void Node::detachChild(Node* child, bool cleanup) {
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

// Goes through the virtual removeChild, so a subclass that overrides it sees every removal. The
// list is read afresh each round because leaving may change it.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) removeChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // Asks the parent rather than unlinking here, so an override such as Menu's takes part.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Moves the child behind its equals in the list even when the z order is unchanged, which brings
// it to the front among them. It neither leaves nor re-enters the scene, and its reference count
// stays the same.
void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Take the old entry out before searching, since upper_bound needs the remaining list sorted.
    children_.erase(it);
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                               [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(at, child);
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        // A direct write would leave the parent's list out of order.
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // Direct children only; with duplicate tags the first in list order wins.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// A node counts as its own descendant here.
bool Node::isDescendantOf(const Node* node) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == node) return true;
    }
    return false;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// ---- Life on the running scene -----------------------------------------------------------

void Node::onEnter() {
    // Set before the children are copied, so a child added during the walk enters through
    // addChild; it is not in the copy.
    running_ = true;
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
    // Copy: a child's onEnter may add or remove siblings. Retained so none dies mid-walk.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        // Skips a sibling removed in the meantime, and one removed and added again, which has
        // already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Paused, not removed: a node taken out with cleanup false keeps its timers and actions, and
    // onEnter resumes them when it is added again.
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
    running_ = false;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Drops the actions and timers of the whole subtree for good, unlike the pause in onExit.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) child->cleanup();
}

// ---- Actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node that is not running is added paused and waits for onEnter.
    ActionManager::shared().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // The target check keeps this node from stopping an action that belongs to another.
    if (action && action->getTarget() == this) ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// ---- Timers ------------------------------------------------------------------------------

void Node::schedule(TimerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler::shared().schedule(this, key, std::move(callback), interval, repeat, delay,
                                 !running_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::shared().isScheduled(this, key);
}

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler::shared().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::unscheduleAllCallbacks() { Scheduler::shared().unscheduleAll(this); }

// Leaves running_ alone, so the next onEnter resumes everything even without a matching resume
// call.
void Node::pauseSchedulerAndActions() {
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

// ---- Drawing -----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Hiding a node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    size_t i = 0;
    // Children with negative z order are drawn before the node itself and so lie behind it. With
    // children at -2, 0 and 3, the loop stops at index 1, the node draws, and the last loop goes
    // on from there.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace engine
