// The first level at a computer: keys press the level's controls through the desktop's own key
// mapping (KeyInput into the engine driver, as the window does), a key and the mouse are two
// fingers, the window losing the keyboard pauses, the help shows its key caps, and a saved
// photo brings its note.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/levels/Level_2.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/widgets/PhotoNote.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/host/Device.h"
#include "engine/host/HostMethods.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/common/DirectorDriver.h"
#include "platform/common/KeyInput.h"

namespace {

constexpr engine::Vec2 kForward{890, 40}, kFlip{85, 435};

class LevelKeys : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::setDeviceHasKeyboard(true);
        DesignTestCar();
    }
    void TearDown() override {
        engine::setDeviceHasKeyboard(false);
        GameFixture::TearDown();
    }
    void open() {
        engine::Scene* scene = Level_2::scene();
        level = static_cast<Level_2*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        wait(1);  // the car settles on the road
    }
    // A key through the desktop's mapping, by its SDL name, then a frame.
    void key(const char* name, bool down) {
        keys.key(name, down);
        frames(1);
    }
    void tapKey(const char* name) {
        key(name, true);
        key(name, false);
    }
    int playCount(const std::string& name) const {
        auto played = sound_->playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    bool paused() const { return Level2_Pause != nullptr && Level2_Pause->isShown(); }

    platform::DirectorDriver driver{{}};
    platform::KeyInput keys{driver, {}};
    Level_2* level = nullptr;
};

}  // namespace

TEST_F(LevelKeys, EachKeyPressesItsControl) {
    struct Case {
        const char* key;
        const char* what;
        std::function<bool()> happened;
    };
    const Case cases[] = {
        {"Right", "drives forward while held", [this] { return level->nextHeld && level->driveDirection == 1; }},
        {"D", "drives forward while held", [this] { return level->nextHeld && level->driveDirection == 1; }},
        {"Left", "drives backward while held", [this] { return level->backHeld && level->driveDirection == 2; }},
        {"A", "drives backward while held", [this] { return level->backHeld && level->driveDirection == 2; }},
        {"Space", "flips", [this] { return playCount("race_car jump.mp3") == 1; }},
        {"Up", "flips", [this] { return playCount("race_car jump.mp3") == 1; }},
        {"W", "flips", [this] { return playCount("race_car jump.mp3") == 1; }},
        {"H", "sounds the horn", [this] { return playCount("Car_Horn.mp3") == 1; }},
        {"N", "turns day to night", [this] { return level->seasonState == 2; }},
        {"P", "pauses", [this] { return paused(); }},
        {"Pause", "pauses", [this] { return paused(); }},
        {"F12", "takes the photo", [this] {
             return host_->calls().size() > 0 && host_->calls().back().method == "SaveImageAndroidJNI";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.what);
        open();
        key(c.key, true);
        EXPECT_TRUE(c.happened());
        key(c.key, false);
        EXPECT_FALSE(level->nextHeld || level->backHeld) << "the drive stops when the key comes up";
        engine::Director::shared().end();
        sound_->clear();
    }
}

TEST_F(LevelKeys, AKeyAndTheMouseAreTwoFingers) {
    open();
    // The key drives; the mouse flips meanwhile, and lifting it leaves the drive on.
    key("Right", true);
    down(kFlip.x, kFlip.y);
    up(kFlip.x, kFlip.y);
    EXPECT_EQ(playCount("race_car jump.mp3"), 1);
    wait(1);
    EXPECT_TRUE(level->nextHeld);
    EXPECT_EQ(level->driveDirection, 1);
    key("Right", false);
    EXPECT_FALSE(level->nextHeld);

    // The mouse holds forward; the H key's press and release leave it held.
    down(kForward.x, kForward.y);
    tapKey("H");
    EXPECT_TRUE(level->nextHeld);
    up(kForward.x, kForward.y);
    EXPECT_FALSE(level->nextHeld);
}

TEST_F(LevelKeys, LosingTheWindowPausesAndOnlyThePlayerPlaysOn) {
    open();
    key("Right", true);
    keys.focusLost();
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_FALSE(level->nextHeld) << "the held key was let go with the focus";
    wait(3);
    EXPECT_TRUE(paused());
    // While paused the popup has the keys: the drive keys do nothing; P plays on.
    wait(0.5);
    key("Right", true);
    EXPECT_FALSE(level->nextHeld);
    key("Right", false);
    tapKey("P");
    EXPECT_FALSE(paused());
    key("Right", true);
    EXPECT_TRUE(level->nextHeld);
}

TEST_F(LevelKeys, TheHelpShowsTheKeysAndAnyOfThemClosesIt) {
    Help_On = false;  // the first start of a run
    open();
    ASSERT_TRUE(level->isHelpShown());
    const char* const wanted[7] = {"P", "Space", "\u2190", "\u2192", "H", "F12", "N"};
    for (size_t k = 0; k < 7; ++k) {
        engine::Sprite* cap = level->helpKeyCaps[k];
        ASSERT_NE(cap, nullptr);
        auto* text = dynamic_cast<engine::Label*>(cap->getChildren().front());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), wanted[k]);
        // Beside its caption, not over it.
        EXPECT_FALSE(level->helpCaptionBoxes[k].intersectsRect(cap->boundingBox())) << wanted[k];
    }
    key("Right", true);
    EXPECT_FALSE(level->isHelpShown());
    EXPECT_FALSE(level->nextHeld) << "the key that closed the help does not drive";
    key("Right", false);

    // In every language (long words, other scripts) each cap finds a place of its own, clear of
    // every caption and of the other caps.
    for (int language = 0; language <= 10; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        engine::Director::shared().end();
        LanguageID = language;
        Help_On = false;
        open();
        for (size_t k = 0; k < 7; ++k) {
            engine::Rect cap = level->helpKeyCaps[k]->boundingBox();
            for (size_t j = 0; j < 7; ++j) {
                EXPECT_FALSE(cap.intersectsRect(level->helpCaptionBoxes[j])) << "cap " << k << ", caption " << j;
                if (j != k) EXPECT_FALSE(cap.intersectsRect(level->helpKeyCaps[j]->boundingBox())) << k << " and " << j;
            }
        }
    }
    LanguageID = 10;

    // Without a keyboard (a phone) the help has no caps.
    engine::Director::shared().end();
    engine::setDeviceHasKeyboard(false);
    Help_On = false;
    open();
    EXPECT_EQ(level->helpKeyCaps[0], nullptr);
}

TEST_F(LevelKeys, APhotoSavedByTheHostFliesIntoTheFolderAndTheNoteGoes) {
    open();
    tapKey("F12");
    RegisterNativeCallbacks();
    engine::HostBridge::shared().sendCallback(std::string(engine::host::kShareDone));
    frames(1);
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    PhotoNote* note = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* n = dynamic_cast<PhotoNote*>(child)) note = n;
    }
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->photo, nullptr) << "the saved photo is shown";
    EXPECT_EQ(note->label->getString(), "Photo saved!");
    wait(PhotoNote::kFlySeconds + 0.3);
    EXPECT_LT(note->photo->getPosition().distance(PhotoNote::kFolder), 1.0f);
    EXPECT_FALSE(note->photo->isVisible());
    wait(PhotoNote::kSeconds);
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<PhotoNote*>(child), nullptr);
}
