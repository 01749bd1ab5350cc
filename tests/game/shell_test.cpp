// Start-up: screen classes, first and second launch, the language choice, the host's view
// scale and the text table.
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Languages.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/ScreenClass.h"
#include "GameFixture.h"
#include "engine/host/Device.h"

namespace {

struct ClassCase {
    float w, h;
    engine::Size expected;
};

TEST(ScreenClass, EveryRowOfTheTable) {
    const ClassCase cases[] = {
        {480, 320, {480, 320}},   {568, 320, {480, 320}},    {1136, 640, {480, 320}},
        {1334, 750, {568, 320}},  {2208, 1242, {568, 320}},  {1920, 1080, {1920, 1080}},
        {800, 480, {480, 320}},   {1000, 600, {480, 320}},   {1024, 768, {1024, 768}},
        {320, 568, {320, 480}},   {640, 1136, {320, 480}},   {750, 1334, {320, 568}},
        {1242, 2208, {320, 568}}, {1080, 1920, {1080, 1920}}, {320, 480, {320, 480}},
        {600, 1000, {320, 480}},  {500, 500, {320, 480}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyScreenSize(c.w, c.h), c.expected) << c.w << " x " << c.h;
    }
}

TEST(Languages, DeviceCodesMapToIndicesAndUnknownIsEnglish) {
    EXPECT_EQ(LanguageIndexForCode("zh"), 0);
    EXPECT_EQ(LanguageIndexForCode("FR"), 1);
    EXPECT_EQ(LanguageIndexForCode("hi"), 9);
    EXPECT_EQ(LanguageIndexForCode("pt"), 10);
    EXPECT_EQ(LanguageIndexForCode(""), 10);
    EXPECT_STREQ(LanguageFlagPicture(5), "Korian.png");
    EXPECT_STREQ(LanguageFlagPicture(42), "English.png");
}

class Launch : public GameFixture {
protected:
    // One launch handler run, as a fresh process would.
    void launch(const std::string& device) {
        engine::setDeviceLanguage(device);
        GameApplication app;
        ASSERT_TRUE(app.onLaunch());
    }
};

TEST_F(Launch, FirstLaunchInitialisesTheTwentySlotsAndSecondLeavesThem) {
    launch("en");
    auto& store = engine::KeyValueStore::shared();
    EXPECT_TRUE(store.getBool("First_Time_Car_Launch"));
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(store.getInt("Saved_Car_Stack_" + std::to_string(n)), -1);
        EXPECT_TRUE(store.contains("Dorsk_Car_" + std::to_string(n)));
    }
    EXPECT_FLOAT_EQ(Btn_Scale_Y, 1.25f);
    EXPECT_EQ(My_ScreenSize, (engine::Size{1024, 768}));

    // A car was saved meanwhile; the next launch must not touch the slots.
    store.setBool("Dorsk_Car_3", true);
    store.setInt("Saved_Car_Stack_0", 3);
    store.flush();
    engine::Director::shared().end();
    restartStore();
    launch("en");
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("Dorsk_Car_3"));
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("Saved_Car_Stack_0"), 3);
}

TEST_F(Launch, StoredLanguageWinsOverTheDeviceAndIsToldToTheHost) {
    launch("de");
    EXPECT_EQ(LanguageID, 2);
    EXPECT_EQ(host_->argumentsOf("call_multilang").back(), "2");

    engine::Director::shared().end();
    engine::KeyValueStore::shared().setBool("IsLocalAppLanguage", true);
    engine::KeyValueStore::shared().setInt("MyMultiLanguageID", 1);
    launch("ru");
    EXPECT_EQ(LanguageID, 1);
    EXPECT_EQ(host_->argumentsOf("call_multilang").back(), "1");
}

TEST_F(Launch, TellsTheHostTheTrackerAndStartsTheFirstScene) {
    launch("en");
    EXPECT_EQ(host_->countOf("setTrackerWithTrackingId"), 1);
    ASSERT_NE(engine::Director::shared().getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(engine::Director::shared().getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(Launch, BackgroundPausesSoundAndForegroundResumesOnlyWithSoundOn) {
    launch("en");
    GameApplication app;
    app.onEnterBackground();
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(sound_->effectsPaused());

    music = 0;
    app.onEnterForeground();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(sound_->effectsPaused());

    app.onEnterBackground();
    music = 1;
    app.onEnterForeground();
    EXPECT_FALSE(sound_->effectsPaused());
}

using HostCallbacks = GameFixture;

TEST_F(HostCallbacks, ScaleMyViewTakesTheLastNumberAndIgnoresGarbage) {
    RegisterNativeCallbacks();
    auto& bridge = engine::HostBridge::shared();
    bridge.sendCallback("ScaleMyView", "84");
    EXPECT_FLOAT_EQ(ScalePixels, 85);
    EXPECT_TRUE(IsScaleWithAnimation);
    bridge.sendCallback("ScaleMyView", "90");
    EXPECT_FLOAT_EQ(ScalePixels, 91);

    IsScaleWithAnimation = false;
    for (const char* bad : {"", "abc", "-5", "250"}) {
        bridge.sendCallback("ScaleMyView", bad);
        EXPECT_FLOAT_EQ(ScalePixels, 91) << bad;
        EXPECT_FALSE(IsScaleWithAnimation) << bad;
    }
}

TEST_F(HostCallbacks, AdCallbacksStoreTheFlag) {
    RegisterNativeCallbacks();
    engine::HostBridge::shared().sendCallback("isAdColonyAdAvailable");
    restartStore();
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("isAdColonyAdAvailable"));
    engine::HostBridge::shared().sendCallback("AdColonyVideoShown");
    restartStore();
    EXPECT_FALSE(engine::KeyValueStore::shared().getBool("isAdColonyAdAvailable"));
}

using Text = GameFixture;

TEST_F(Text, LookupFollowsTheStoredChoiceAndFallsBackToTheKey) {
    LanguageID = 10;
    EXPECT_EQ(VrelMultiLanguageString("GO"), "GO");

    engine::KeyValueStore::shared().setBool("IsLocalAppLanguage", true);
    engine::KeyValueStore::shared().setInt("MyMultiLanguageID", 1);
    std::string french = VrelMultiLanguageString("Pause");
    EXPECT_FALSE(french.empty());
    EXPECT_EQ(LanguageID, 1);

    // One past the table reads English.
    engine::KeyValueStore::shared().setInt("MyMultiLanguageID", 11);
    EXPECT_EQ(VrelMultiLanguageString("Pause"), "Pause");

    EXPECT_EQ(VrelMultiLanguageString("No such text"), "No such text");
}

}  // namespace
