// The design scene holds the pictures of the colouring pattern its car card chose, not of the
// twelve others it never shows.
#include "Classes/design/Phase_1.h"
#include "GameFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using PatternPictures = GameFixture;

TEST_F(PatternPictures, OnlyTheChosenPatternIsLoaded) {
    for (int chosen : {0, 3, 13}) {
        SCOPED_TRACE(chosen);
        Selected_Pattern = chosen;
        engine::Scene* scene = Phase_1::scene();
        scene->retain();
        auto* design = static_cast<Phase_1*>(scene->getChildren().front());
        for (int p = 1; p <= 13; ++p) {
            engine::Sprite* overlay = design->Pattern_Overlays[static_cast<size_t>(p)];
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->getSpriteName(), "Ph1_Pattern_" + std::to_string(p + 1) + ".png");
            EXPECT_EQ(overlay->getTexture() != nullptr, p == chosen) << p;
            EXPECT_EQ(overlay->isVisible(), p == chosen) << p;
            // The tab itself is there for every pattern, at its size.
            EXPECT_GT(design->Pattern_Tabs[static_cast<size_t>(p)]->getContentSize().width, 40);
        }
        scene->release();
        engine::ReleasePool::shared().drain();
    }
}

}  // namespace
