/*
 * Turns touches and frame time into the movement of one container node. Touch handlers and update
 * feed motion_, which works out the offset, and placeContainer then copies that offset into the
 * container's position, so motion_ holds the value that counts and the node mirrors it. One finger
 * drags at a time, named by trackedTouch_, while sinceLastMove_ gathers the frame time between its
 * moves to give each move a duration.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/Touch.h"

namespace engine {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

// A failed init gives up the reference that new made and returns null. On success the view is
// autoreleased, so the caller must add it to a parent or retain it to keep it.
ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    // The view size goes in before the container, because setContainer reads viewSize_ to set the
    // scroll range.
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    scheduleUpdate();
    return true;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // The qualified call is needed: this class's own setContentSize resizes the container instead
    // of the view.
    Node::setContentSize(size);
    motion_.setSizes(size.height, getContainerSize().height);
    placeContainer();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(true);
    addChild(container_);
    // Sizes come before the offset, since setOffset clamps to the range they define.
    motion_.setSizes(viewSize_.height, container_->getContentSize().height);
    motion_.setOffset(0.0f);
    placeContainer();
}

void ScrollView::setContentSize(Size size) {
    if (!container_) return;
    container_->setContentSize(size);
    motion_.setSizes(viewSize_.height, size.height);
    placeContainer();
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size{}; }

void ScrollView::setContentOffset(Vec2 offset) {
    motion_.setOffset(offset.y);
    placeContainer();
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2{}; }

void ScrollView::placeContainer() {
    if (container_) container_->setPosition(0.0f, motion_.offset());
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (trackedTouch_ >= 0 || !isVisible() || !container_) return false;
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = convertTouchToNodeSpace(touch);
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(p)) return false;
    trackedTouch_ = touch->getId();
    sinceLastMove_ = 0.0f;
    motion_.beginDrag();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    // The finger's move in this node's space, so a scaled or turned parent scrolls right.
    Affine toNode = worldToNodeTransform();
    float dy = toNode.apply(touch->getLocation()).y - toNode.apply(touch->getPreviousLocation()).y;
    // Two moves within one frame would give a duration of 0, so it is at least 1/60 s: a move of
    // 10 points then counts as 600 points per second at most.
    motion_.dragBy(dy, std::max(sinceLastMove_, kFrame));
    sinceLastMove_ = 0.0f;
    placeContainer();
}

// The pause that cancels a flick is anything over 3/60 = 0.05 s; the zero move has to reach
// motion_ before its endDrag turns the last speed into a glide.
void ScrollView::endDrag() {
    trackedTouch_ = -1;
    // A finger that rested before lifting leaves no flick behind.
    if (sinceLastMove_ > 3.0f * kFrame) motion_.dragBy(0.0f, sinceLastMove_);
    motion_.endDrag();
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch->getId() == trackedTouch_) endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

void ScrollView::unregisterWithTouchDispatcher() {
    Layer::unregisterWithTouchDispatcher();
    // Switched off under the finger: the content stays where the finger left it.
    trackedTouch_ = -1;
    motion_.stop();
}

void ScrollView::update(float dt) {
    sinceLastMove_ += dt;
    motion_.update(dt);
    placeContainer();
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld) {
    if (!isVisible()) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    renderer.pushClip(transformRect(toWorld, Rect(0, 0, viewSize_.width, viewSize_.height)));
    // The parent's transform is passed on, not toWorld, which already includes this node's own
    // transform and serves the clip alone.
    Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace engine
