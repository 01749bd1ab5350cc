// The finish flow: GO opens the confirm popup, NO and the back key close it, YES saves the
// car and leaves for the first level through the loading screen.
#include <filesystem>

#include "Classes/design/Phase_1.h"
#include "GameFixture.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace {

class FinishFlow : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        for (int n = 0; n < 20; ++n) store.setInt("Saved_Car_Stack_" + std::to_string(n), -1);
        store.setBool("First_Time_Car_Launch", true);
        engine::Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        wait(1.2);
    }
    void paint() {
        down(400, 400);
        for (int i = 1; i <= 10; ++i) move(400 + 10.0f * i, 400);
        up(500, 400);
        wait(0.5);
    }
    // The middle of the pulsing GO button.
    engine::Vec2 go() {
        engine::Rect box = design->GO_Item->boundingBox();
        return design->GO_Item->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    void tap(engine::Vec2 p) {
        down(p.x, p.y);
        up(p.x, p.y);
    }
    Phase_1* design = nullptr;
};

// The popup is made when GO first opens it: the design scene's build decodes none of its
// pictures, and a second opening makes nothing anew.
TEST_F(FinishFlow, TheConfirmPopupIsMadeWhenGoFirstOpensIt) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    EXPECT_EQ(design->Confirm_Popup->getChildrenCount(), 0u);
    EXPECT_EQ(cache.textureForKey("Confirm_Right.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("Confirm_Wrong.png"), nullptr);
    paint();
    tap(go());
    ASSERT_TRUE(design->Confirm_Open);
    EXPECT_NE(cache.textureForKey("Confirm_Right.png"), nullptr);
    size_t made = design->Confirm_Popup->getChildrenCount();
    EXPECT_GT(made, 0u);
    tap({712, 384});  // NO
    ASSERT_FALSE(design->Confirm_Open);
    tap(go());
    EXPECT_TRUE(design->Confirm_Open);
    EXPECT_EQ(design->Confirm_Popup->getChildrenCount(), made);
}

TEST_F(FinishFlow, GoOpensThePopupAndNoOrTheBackKeyClosesIt) {
    paint();
    ASSERT_TRUE(design->GO_Shown);
    tap(go());
    EXPECT_TRUE(design->Confirm_Open);
    EXPECT_EQ(design->Confirm_Popup->getPosition(), (engine::Vec2{0, 0}));
    tap({712, 384});
    EXPECT_FALSE(design->Confirm_Open);
    EXPECT_EQ(design->Confirm_Popup->getPosition(), (engine::Vec2{10000, 10000}));

    tap(go());
    ASSERT_TRUE(design->Confirm_Open);
    engine::Director::shared().handleBackKey();
    frames(2);
    EXPECT_FALSE(design->Confirm_Open);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
}

TEST_F(FinishFlow, YesSavesTheCarWithItsBodyAndLeavesForTheLevel) {
    paint();
    tap(go());
    tap({312, 384});
    std::string car = engine::FileUtils::shared().writablePath() + png_filename_Car + ".png";
    std::string document = engine::FileUtils::shared().writablePath() + xml_filename + ".xml";
    EXPECT_TRUE(std::filesystem::exists(car)) << car;
    EXPECT_TRUE(std::filesystem::exists(document)) << document;
    EXPECT_EQ(design->Loading_Layer->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(design->isTouchEnabled());

    // The car body is in the picture under the paint: its middle is opaque.
    engine::Image* picture = engine::Image::createFromFile(car);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 727);
    EXPECT_EQ(picture->height(), 464);
    EXPECT_EQ(picture->pixel(363, 200).a, 255);

    wait(0.3);
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    EXPECT_FALSE(Replay_On);
    wait(1.2);
    ASSERT_NE(engine::Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildren().front()->className(), "Level_2");
}

}  // namespace
