// A menu item squashed to scale 0 (waiting to pop in) must not catch touches: its transform
// has no inverse, and mapping the touch back with a stand-in would make it cover the screen.
#include <gtest/gtest.h>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

namespace {

TEST(MenuItemHit, ZeroScaleCoversNothing) {
    engine::Sprite* picture = engine::Sprite::create();
    picture->setContentSize({300, 200});
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(picture, nullptr);
    item->retain();
    item->setAnchorPoint({0, 0});
    item->setPosition(0, 80);
    EXPECT_TRUE(item->containsWorldPoint({100, 150}));
    item->setScale(0);
    EXPECT_FALSE(item->containsWorldPoint({100, 150}));
    EXPECT_FALSE(item->containsWorldPoint({0, 80}));
    item->setScale(0.6f, 0.6f);
    EXPECT_TRUE(item->containsWorldPoint({100, 150}));
    EXPECT_FALSE(item->containsWorldPoint({250, 150}));
    item->release();
    engine::ReleasePool::shared().drain();
}

}  // namespace
