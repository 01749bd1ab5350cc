// Start-up: screen classes, first and second launch, the language choice, the host's view
// scale and the text table.
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Languages.h"
#include "Classes/shell/MultiLanguage.h"
#include "Classes/shell/ScreenClass.h"
#include "Classes/shell/VoiceLines.h"
#include "GameFixture.h"

#include <fstream>
#include <set>

#include "engine/base/Log.h"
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

// Every sound the game ships is either a spoken line (the music is lowered under it) or not:
// the design's voice prompts, the level's two start lines and the spoken title are, nothing
// else is (no tune, effect or cheer).
TEST(VoiceLines, ExactlyTheSpokenFilesOfTheManifest) {
    std::ifstream in(std::string(TAVROLUX_SOURCE_DIR) + "/assets/manifest.txt");
    ASSERT_TRUE(in);
    std::set<std::string> spoken = {"LET'S START THE LONG DRIVE .mp3", "LET'S GO ON A DRIVE .mp3", "tavrolux.mp3"};
    std::vector<std::string> sounds;
    bool prompts = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) prompts = line.find("voice prompts") != std::string::npos;
        if (line.size() < 4 || line.compare(line.size() - 4, 4, ".mp3") != 0) continue;
        sounds.push_back(line);
        if (prompts) spoken.insert(line);
    }
    ASSERT_EQ(spoken.size(), 20u);
    for (const std::string& name : sounds) EXPECT_EQ(IsVoiceLine(name), spoken.count(name) == 1) << name;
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
    EXPECT_FLOAT_EQ(Btn_Scale_Y, 1.0f) << "a 4:3 window shows round buttons unscaled";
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

// The launch sets the button scale from the window's shape: the stretched layout widens a
// round button by (w / h) / (4 / 3), the scale gives it back up to 1.25 (16:9), and a window
// at most 4:3 wide keeps 1.
TEST_F(Launch, ButtonScaleFollowsTheWindowShape) {
    struct Shape {
        const char* name;
        float w, h, scale;
    };
    const Shape shapes[] = {
        {"4:3", 1024, 768, 1.0f},       {"4:3 large", 2048, 1536, 1.0f}, {"16:10", 1280, 800, 1.2f},
        {"5:3", 800, 480, 1.25f},       {"16:9", 1920, 1080, 1.25f},     {"21:9", 2560, 1080, 1.25f},
        {"3:2", 1500, 1000, 1.125f},    {"tall 3:4", 768, 1024, 1.0f},   {"tall 9:16", 1080, 1920, 1.0f},
    };
    for (const Shape& shape : shapes) {
        engine::Director::shared().end();
        engine::Director::shared().setFrameSize(shape.w, shape.h);
        launch("en");
        EXPECT_NEAR(Btn_Scale_Y, shape.scale, 1e-5f) << shape.name;
        // Between the clamps a round button is round on the screen: its drawn width and height
        // in pixels agree.
        float pixelsWide = shape.w / 1024.0f, pixelsTall = Btn_Scale_Y * shape.h / 768.0f;
        if (shape.scale > 1.0f && shape.scale < 1.25f) {
            EXPECT_NEAR(pixelsWide / pixelsTall, 1.0f, 1e-4f) << shape.name;
        }
    }
}

// The launch names the voice lines: the main screen's spoken title lowers the music 10 dB for
// as long as it is heard (the file is 1.75 s), then the tune comes back to full.
TEST_F(Launch, TheMusicStepsDownUnderTheSpokenTitle) {
    music = 1;
    struct Heard {
        long frame;
        engine::SoundCall call;
    };
    std::vector<Heard> heard;
    int listener = sound_->addListener(
        [&](const engine::SoundCall& call) { heard.push_back({engine::Director::shared().getFrameCount(), call}); });
    launch("en");
    wait(4.0);
    sound_->removeListener(listener);

    long titleFrame = -1, downFrame = -1, upFrame = -1;
    for (const Heard& h : heard) {
        if (h.call.op == "play" && h.call.name == "tavrolux.mp3" && titleFrame < 0) {
            titleFrame = h.frame;
            EXPECT_EQ(h.call.voice, true);
        }
        if (h.call.op == "play" && h.call.name != "tavrolux.mp3") {
            EXPECT_FALSE(h.call.voice.has_value()) << *h.call.name;
        }
        if (h.call.op != "music-volume" || titleFrame < 0) continue;
        if (downFrame < 0) {
            downFrame = h.frame;
            EXPECT_NEAR(*h.call.volume, engine::SoundEngine::kVoiceDuck, 1e-5f);
        } else if (upFrame < 0) {
            upFrame = h.frame;
            EXPECT_FLOAT_EQ(*h.call.volume, 1.0f);
        }
    }
    ASSERT_GE(titleFrame, 0) << "the main screen says its title";
    EXPECT_EQ(downFrame, titleFrame);
    ASSERT_GT(upFrame, 0);
    EXPECT_NEAR((upFrame - titleFrame) / 60.0, 1.75, 0.1) << "up again when the title has been said";
    EXPECT_FLOAT_EQ(sound_->musicVolume(), 1.0f);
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
    // 0 left the top eight rows of the game for good; nothing below 10 is usable.
    for (const char* bad : {"", "abc", "-5", "250", "0", "9"}) {
        std::vector<std::string> lines;
        int sink = engine::addLogSink([&](std::string_view line) { lines.emplace_back(line); });
        bridge.sendCallback("ScaleMyView", bad);
        engine::removeLogSink(sink);
        EXPECT_FLOAT_EQ(ScalePixels, 91) << bad;
        EXPECT_FALSE(IsScaleWithAnimation) << bad;
        EXPECT_EQ(lines, std::vector<std::string>{"Ignored view scale \"" + std::string(bad) + "\""}) << bad;
    }
    bridge.sendCallback("ScaleMyView", "10");
    EXPECT_FLOAT_EQ(ScalePixels, 11) << "the smallest usable scale";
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
