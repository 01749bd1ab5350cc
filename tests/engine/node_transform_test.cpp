// Node geometry: where the content lands in the parent and the world, for sprites placed by
// their anchor and layers placed by their lower-left corner.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

void expectRect(const Rect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.minX(), x0, kTol);
    EXPECT_NEAR(r.minY(), y0, kTol);
    EXPECT_NEAR(r.maxX(), x1, kTol);
    EXPECT_NEAR(r.maxY(), y1, kTol);
}

void expectPoint(Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
}

class NodeTransform : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::shared().drain(); }

    // A 100 x 50 node as a sprite has it: anchored at its centre.
    Node* box(Vec2 position) {
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(position);
        return n;
    }
};

struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY;
    float rotation;
    Rect expected;
};

TEST_F(NodeTransform, BoundingBoxFollowsAnchorScaleAndRotation) {
    const BoxCase cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 175, 100, 50}},
        {"lower-left anchor", {0, 0}, 1, 1, 0, {200, 200, 100, 50}},
        {"top-right anchor", {1, 1}, 1, 1, 0, {100, 150, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 187.5f, 200, 25}},
        {"negative scale mirrors in place", {0.5f, 0.5f}, -1, 1, 0, {150, 175, 100, 50}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {175, 150, 50, 100}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 200 - 53.033f, 106.066f, 106.066f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = box({200, 200});
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        Rect r = n->boundingBox();
        expectRect(r, c.expected.minX(), c.expected.minY(), c.expected.maxX(), c.expected.maxY());
    }
}

TEST_F(NodeTransform, RotationIsClockwise) {
    Node* n = box({0, 0});
    n->setRotation(90);
    // The right end of the content (local x 100, mid height) turns to below the anchor.
    Vec2 right = n->nodeToParentTransform().apply({100, 25});
    expectPoint(right, 0, -50);
}

TEST_F(NodeTransform, YAngleAloneTiltsTheVerticalAxis) {
    Node* n = box({0, 0});
    n->setRotation(0, 30);
    Affine t = n->nodeToParentTransform();
    // The horizontal axis stays put ...
    Vec2 x = t.applyVector({1, 0});
    expectPoint(x, 1, 0);
    // ... while the top slides right (clockwise).
    Vec2 y = t.applyVector({0, 1});
    EXPECT_NEAR(y.x, std::sin(degreesToRadians(30)), kTol);
    EXPECT_NEAR(y.y, std::cos(degreesToRadians(30)), kTol);
    EXPECT_FLOAT_EQ(n->getRotationX(), 0);
    EXPECT_FLOAT_EQ(n->getRotationY(), 30);
}

TEST_F(NodeTransform, EqualAnglesAreAPlainRotation) {
    Node* a = box({10, 20});
    Node* b = box({10, 20});
    a->setRotation(37);
    b->setRotation(37, 37);
    EXPECT_EQ(a->nodeToParentTransform(), b->nodeToParentTransform());
}

TEST_F(NodeTransform, NestedNodesComposeIntoWorldSpace) {
    Node* parent = box({300, 300});
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = box({50, 25});  // on the parent's anchor (its own space starts lower left)
    parent->addChild(child);
    // The child's anchor sits on the parent's anchor.
    expectPoint(child->convertToWorldSpaceAR({0, 0}), 300, 300);
    // Child local (100, 25) is 50 right of its anchor: scaled by 2 and turned clockwise,
    // 100 below the parent's anchor.
    expectPoint(child->convertToWorldSpace({100, 25}), 300, 200);
    // And back.
    expectPoint(child->convertToNodeSpace({300, 200}), 100, 25);
    // The box in the parent's space ignores the parent's own transform.
    expectRect(child->boundingBox(), 0, 0, 100, 50);
}

TEST_F(NodeTransform, LayerIsPlacedByItsCornerButScalesAboutItsAnchor) {
    Layer* layer = Layer::create();
    ASSERT_EQ(layer->getContentSize(), Size(1024, 768));
    layer->setPosition(0, 0);
    expectRect(layer->boundingBox(), 0, 0, 1024, 768);

    // Shrinking x to 0.95 pulls both sides towards the middle.
    layer->setScaleX(0.95f);
    expectRect(layer->boundingBox(), 25.6f, 0, 998.4f, 768);

    // Anchor at the top middle with y scale 0.85 keeps the top edge and frees the bottom.
    layer->setScale(1);
    layer->setAnchorPoint({0.5f, 1});
    layer->setScaleY(0.85f);
    expectRect(layer->boundingBox(), 0, 115.2f, 1024, 768);

    // Moving still moves the lower-left corner of the unscaled layer.
    layer->setScale(1);
    layer->setPosition(100, 10);
    expectRect(layer->boundingBox(), 100, 10, 1124, 778);
}

TEST_F(NodeTransform, ChildrenDrawByZThenByArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 5, 1);
    parent->addChild(b, -1, 2);
    parent->addChild(c, 5, 3);
    parent->addChild(d, 0, 4);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));

    // A reorder counts as a new arrival: a goes after c among the fives.
    parent->reorderChild(a, 5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));
    d->setLocalZOrder(10);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a, d}));

    EXPECT_EQ(parent->getChildByTag(3), c);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, d}));
}

TEST_F(NodeTransform, TreeRefusesASecondParentAndCycles) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* child = Node::create();
    p1->addChild(child);
    p2->addChild(child);
    EXPECT_EQ(child->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    child->addChild(p1);
    EXPECT_EQ(p1->getParent(), nullptr);
}

TEST_F(NodeTransform, ParentKeepsChildAliveAfterThePoolDrains) {
    size_t before = Ref::liveCount();
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    ReleasePool::shared().drain();
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(Ref::liveCount(), before + 2);
    child->removeFromParent();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    parent.reset();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(NodeTransform, OpacityAndColourPassDownOnlyWhenCascading) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST_F(NodeTransform, ClassNameDropsTheEngineNamespace) {
    EXPECT_EQ(Node::create()->className(), "Node");
    EXPECT_EQ(Layer::create()->className(), "Layer");
}

}  // namespace
