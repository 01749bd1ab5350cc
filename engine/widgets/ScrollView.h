// A vertical scroll view: a clipping window of `viewSize` onto a container node that the
// finger drags up and down, with bounce at the ends and a glide after a flick.
//
// Placed by its lower-left corner, like every layer; the view covers (0, 0)..(view size) of
// its own space. The container's lower-left corner starts at the view's lower-left corner:
// the content starts at its lowest part. Content offset = the container's position.
//
// Touches: a one-touch handler at priority 0 that does not swallow. It claims touches that
// begin inside the view, so the touch-down menus inside the content and the handlers of the
// screen below still see every touch. setTouchEnabled(false) stops the scrolling (a drag in
// progress ends where it is) until it is switched on again.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/widgets/ScrollMotion.h"

namespace engine {

class ScrollView : public Layer {
public:
    // `container` may be null: an empty node is made. The container's content size is the
    // size of what scrolls; set it with setContentSize.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    ScrollView() = default;
    bool initWithViewSize(Size viewSize, Node* container);

    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }

    Node* getContainer() const { return container_; }
    void setContainer(Node* container);

    // The size of the scrolled content (the container's content size). The view's own size,
    // that boundingBox() uses, stays the view size.
    void setContentSize(Size size) override;
    Size getContainerSize() const;

    // The container's position in the view: y between viewHeight - contentHeight and 0.
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    float minContainerOffsetY() const { return motion_.minOffset(); }

    bool isDragging() const { return motion_.dragging(); }
    const ScrollMotion& motion() const { return motion_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld) override;

protected:
    void unregisterWithTouchDispatcher() override;

private:
    void placeContainer();
    void endDrag();

    Size viewSize_;
    Node* container_ = nullptr;  // a child; owned by the tree
    ScrollMotion motion_;
    int trackedTouch_ = -1;      // id of the finger that drags, -1 when none
    float sinceLastMove_ = 0.0f;
};

}  // namespace engine
