// The desktop host's pointer and finger mapping: pixels on dense screens and small finger ids.
#include <gtest/gtest.h>

#include "platform/common/InputMapping.h"

using namespace platform;

TEST(InputMapping, WindowPointsBecomeDrawingPixels) {
    struct Case { int ww, wh, pw, ph; float x, y, px, py; };
    const Case cases[] = {
        {1024, 768, 1024, 768, 10, 20, 10, 20},
        {1024, 768, 2048, 1536, 10, 20, 20, 40},   // a dense screen
        {800, 600, 800, 600, 799, 599, 799, 599},
        {0, 0, 100, 100, 5, 5, 500, 500},          // a window reported as empty does not divide by zero
    };
    for (const Case& c : cases) {
        TouchPoint p = windowToPixels(kMouseTouchId, c.x, c.y, c.ww, c.wh, c.pw, c.ph);
        EXPECT_EQ(p.id, 0);
        EXPECT_FLOAT_EQ(p.x, c.px);
        EXPECT_FLOAT_EQ(p.y, c.py);
    }
}

TEST(InputMapping, FingersGetTheLowestFreeIdFromOne) {
    FingerIds ids;
    const int64_t a = 0x7f00000001, b = 42, c = -7;
    EXPECT_EQ(ids.down(a), 1);
    EXPECT_EQ(ids.down(b), 2);
    EXPECT_EQ(ids.down(a), 1) << "a second down of the same finger keeps its id";
    EXPECT_EQ(ids.find(b), 2);
    EXPECT_EQ(ids.up(a), 1);
    EXPECT_EQ(ids.find(a), -1);
    EXPECT_EQ(ids.down(c), 1) << "a lifted finger's id is given again";
    EXPECT_EQ(ids.down(a), 3);
    EXPECT_EQ(ids.up(12345), -1) << "a finger never seen down lifts nothing";
}
