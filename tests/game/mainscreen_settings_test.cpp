// The main screen's settings panel: fanning out, the sound switch, and the shared picture of
// the screen.
#include <cstdlib>
#include <filesystem>

#include "Classes/shell/HostBridge.h"
#include "Classes/widgets/PhotoNote.h"
#include "engine/host/HostMethods.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "mainscreen_fixture.h"

namespace {

// Mean difference per channel of two pictures over a rectangle (image coordinates).
double MeanDifference(const engine::Image* a, const engine::Image* b, engine::Rect area) {
    // Sums the differences of all four channels and divides by the number of channel values, so a
    // pixel that is off by 10 in one channel alone scores 2.5. The edges are cut to whole pixels,
    // and the right and far edges are left out. A full 1024 by 768 picture adds up to at most
    // 802,160,640, which fits even a 32-bit long.
    long total = 0, count = 0;
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
            engine::Color4B p = a->pixel(x, y), q = b->pixel(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
            count += 4;
        }
    }
    // An empty rectangle counts as no difference, so a check for a small difference passes on it;
    // callers must give an area that holds pixels.
    return count == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(count);
}

class SettingsPanel : public MainScreenFixture {
protected:
    void tapItem(engine::MenuItem* item) { tapNode(item); }
    // Open the panel and wait until its two buttons are usable.
    void openPanel() {
        // The button toggles the panel, so this must be called while it is closed. The buttons
        // come alive after one second, and the extra 0.05 steps past that moment.
        tapItem(screen->Setting_Btn);
        wait(1.05);
    }
    // Both pictures are compared, as the item would otherwise change its look while it is pressed.
    // The casts rely on both images being sprites.
    bool imageIs(engine::MenuItemImage* item, const std::string& picture) const {
        auto* normal = static_cast<engine::Sprite*>(item->getNormalImage());
        auto* selected = static_cast<engine::Sprite*>(item->getSelectedImage());
        return normal->getSpriteName() == picture && selected->getSpriteName() == picture;
    }
    std::filesystem::path picture() const { return dataDir_ / "Image_Save.png"; }
};

TEST_F(SettingsPanel, StartsClosedWithTheSettingsButtonOverTheOtherTwo) {
    open();
    EXPECT_EQ(screen->Panel_Open, 0);
    for (engine::MenuItemImage* item : {screen->Setting_Btn, screen->Sound_Btn, screen->Share_Btn}) {
        EXPECT_EQ(item->getParent(), screen->Setting_Menu);
        // The items live in the menu's space, so their place is taken through the world into the
        // screen's space. That is why y is 720 here, while the tests that read an item's own
        // position expect 450.
        engine::Vec2 at = screen->convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition()));
        EXPECT_NEAR(at.x, 68, 0.01f);
        EXPECT_NEAR(at.y, 720, 0.01f);
    }
    // Among children of equal order the last is drawn on top, so this is what puts the settings
    // button over the two it hides.
    EXPECT_EQ(screen->Setting_Menu->getChildren().back(), screen->Setting_Btn);
    EXPECT_EQ(screen->Setting_Menu->getLocalZOrder(), 10);
    EXPECT_TRUE(screen->Setting_Btn->isEnabled());
    EXPECT_FALSE(screen->Sound_Btn->isEnabled());
    EXPECT_FALSE(screen->Share_Btn->isEnabled());
    EXPECT_TRUE(imageIs(screen->Sound_Btn, "sb_sound-on.png"));
}

TEST_F(SettingsPanel, FansOutAndTheButtonsWorkOneSecondLater) {
    open();
    tapItem(screen->Setting_Btn);
    EXPECT_EQ(screen->Panel_Open, 1);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    // The waits of 0.9 and 0.15 add up to 1.05, which puts the enabling between the two checks:
    // not yet at 0.9, done by 1.05.
    wait(0.9);
    EXPECT_FALSE(screen->Sound_Btn->isEnabled());
    wait(0.15);
    EXPECT_TRUE(screen->Sound_Btn->isEnabled());
    EXPECT_TRUE(screen->Share_Btn->isEnabled());
    float soundW = screen->Sound_Btn->boundingBox().size.width;
    float shareW = screen->Share_Btn->boundingBox().size.width;
    // Each button moves by its own width plus a gap of 15, and the second by twice that. With
    // widths of 80 they would stand at 163 and 258.
    EXPECT_NEAR(screen->Sound_Btn->getPositionX(), 68 + (soundW + 15), 0.01f);
    EXPECT_NEAR(screen->Share_Btn->getPositionX(), 68 + 2 * (shareW + 15), 0.01f);
    EXPECT_FLOAT_EQ(screen->Share_Btn->getPositionY(), 450);

    // Closing slides them back and disables them at once.
    tapItem(screen->Setting_Btn);
    EXPECT_EQ(screen->Panel_Open, 0);
    EXPECT_FALSE(screen->Sound_Btn->isEnabled());
    wait(1.05);
    EXPECT_EQ(screen->Sound_Btn->getPosition(), engine::Vec2(68, 450));
    EXPECT_EQ(screen->Share_Btn->getPosition(), engine::Vec2(68, 450));
}

TEST_F(SettingsPanel, ATouchThatClosesTheOpeningPanelCancelsTheEnabling) {
    open();
    tapItem(screen->Setting_Btn);
    wait(0.5);
    tapItem(screen->Setting_Btn);
    EXPECT_EQ(screen->Panel_Open, 0);
    // Long enough to run past the moment when the first tap would have enabled the buttons, had
    // that not been cancelled.
    wait(2.0);
    EXPECT_FALSE(screen->Sound_Btn->isEnabled());
    EXPECT_FALSE(screen->Share_Btn->isEnabled());
    // Each panel sound stops the one before.
    unsigned first = 0;
    bool stoppedFirst = false;
    // Takes the id of the first panel sound and then looks for a later stop of that same id. Zero
    // means that none has been found yet, so real ids must not be zero.
    for (const auto& call : sound_->calls()) {
        if (call.op == "play" && call.name && call.name->find("other button.mp3") != std::string::npos && first == 0)
            first = *call.id;
        if (call.op == "stop" && first != 0 && call.id == first) stoppedFirst = true;
    }
    EXPECT_TRUE(stoppedFirst);
}

TEST_F(SettingsPanel, TheSoundSwitchMutesOnlyTheMusicAndANewScreenRemembersIt) {
    // Music has to be playing before the screen opens, so that the volume checks speak of a real
    // track and the last check can show that the new screen did not replace it.
    engine::SoundEngine::shared().playBackgroundMusic("CAR MUSIC_NEw.mp3");
    open();
    openPanel();
    tapItem(screen->Sound_Btn);
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(sound_->musicVolume(), 0.0f);
    EXPECT_TRUE(imageIs(screen->Sound_Btn, "sb_sound-off.png"));
    int clicks = timesPlayed("other button.mp3");
    tapItem(screen->Sound_Btn);  // effects still sound with the music off
    EXPECT_EQ(timesPlayed("other button.mp3"), clicks + 1);
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(sound_->musicVolume(), 1.0f);
    EXPECT_TRUE(imageIs(screen->Sound_Btn, "sb_sound-on.png"));
    // The switch is left off on purpose: on is what a first screen shows, so only off can prove
    // that the second screen remembers.
    tapItem(screen->Sound_Btn);
    EXPECT_EQ(music, 0);

    engine::Director::shared().end();
    open();
    EXPECT_TRUE(imageIs(screen->Sound_Btn, "sb_sound-off.png"));
    EXPECT_TRUE(sound_->musicName().find("CAR MUSIC_NEw.mp3") != std::string::npos);
}

TEST_F(SettingsPanel, IgnoresTapsWhileTheLanguagePopupIsOpen) {
    open();
    isMultiLanguagePopupOpen = true;
    // The handler is called directly, so its own check of the flag is tested, whatever the menu
    // does with touches.
    screen->ActionOnSettingPanel(screen->Setting_Btn);
    EXPECT_EQ(screen->Panel_Open, 0);
    EXPECT_EQ(timesPlayed("other button.mp3"), 0);
}

TEST_F(SettingsPanel, ShareSavesTheWholeScreenAtFullHeightWithoutThePanel) {
    RegisterNativeCallbacks();
    struct Case {
        const char* hostScale;  // nullptr: the host never sent one
        float scaleAfter;
    };
    for (const Case c : {Case{nullptr, 1.0f}, Case{"84", 0.85f}}) {
        // Ends the previous run's scene and puts the shared scale values back, so the second case
        // starts like the first. The old picture is deleted too, as it would satisfy the check
        // that a file exists.
        engine::Director::shared().end();
        ScalePixels = 100;
        IsScaleWithAnimation = false;
        host_->clear();
        logs.clear();
        std::filesystem::remove(picture());
        open();
        if (c.hostScale != nullptr) {
            engine::HostBridge::shared().sendCallback("ScaleMyView", c.hostScale);
            // Lets the change of scale finish before the panel is opened and the screen's height
            // is compared.
            wait(0.6);
        }
        openPanel();
        tapItem(screen->Share_Btn);
        // The picture is taken at full height, so this shows that the capture gave the screen its
        // earlier scale back.
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.scaleAfter);
        ASSERT_TRUE(std::filesystem::exists(picture()));
        EXPECT_TRUE(logged("Image Captured Successfully"));
        EXPECT_EQ(host_->argumentsOf("SaveImageAndroidJNI"), std::vector<std::string>{"Image_Save.png"});
        EXPECT_TRUE(screen->Setting_Btn->isVisible());
        // The share button rests for about two seconds after a tap, which keeps a second tap from
        // starting another capture at once.
        EXPECT_FALSE(screen->Share_Btn->isEnabled());
        wait(2.05);
        EXPECT_TRUE(screen->Share_Btn->isEnabled());
    }
}

TEST_F(SettingsPanel, TheSharedPictureIsTheScreenAsDrawnWithThePanelHidden) {
    RegisterNativeCallbacks();
    open();
    engine::HostBridge::shared().sendCallback("ScaleMyView", "69");
    wait(1.0);
    openPanel();
    ASSERT_TRUE(screen->Capture_Screen());
    engine::Image* saved = engine::Image::createFromFile(picture().string());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->width(), 1024);
    ASSERT_EQ(saved->height(), 768);

    // The same moment drawn as the screen would be at full height without the panel.
    float scaleY = screen->getScaleY();
    // Puts the screen into the state the capture should have drawn, then undoes both changes after
    // drawing. The restoring matters, as the picture of the screen as shown is drawn from it
    // further down.
    screen->setScaleY(1.0f);
    screen->HideSettingPanel();
    engine::RenderTexture* expected = engine::RenderTexture::create(1024, 768);
    expected->visit(screen->getParent());
    screen->setScaleY(scaleY);
    screen->ShowSettingPanel();
    engine::Image* reference = expected->newImage();
    // (Both are resampled from the same pictures; the paths may differ by a few levels.)
    EXPECT_LT(MeanDifference(saved, reference, {0, 0, 1024, 768}), 0.5);

    // The screen as shown differs: the panel is on it, and its lower 30 % is the banner strip.
    engine::RenderTexture* shown = engine::RenderTexture::create(1024, 768);
    shown->visit(screen->getParent());
    engine::Image* frame = shown->newImage();
    engine::Rect settingsButton = screen->Setting_Btn->boundingBox();
    engine::Vec2 button = screen->Setting_Menu->convertToWorldSpace({settingsButton.midX(), settingsButton.midY()});
    // World y counts from the bottom and image rows from the top, so y is flipped. A button at y
    // 100 is centred on row 668, and the patch covers rows 648 to 687.
    engine::Rect around{button.x - 20, 768 - button.y - 20, 40, 40};  // image rows from the top
    EXPECT_LT(MeanDifference(saved, reference, around), 1.0);
    // The same patch must differ clearly once the panel is drawn, which shows that the match above
    // is not just two empty areas.
    EXPECT_GT(MeanDifference(saved, frame, around), 10.0);
    // Row 700 lies in the lower 30 %, which starts near row 538. It is transparent in the shrunken
    // screen and solid in the saved picture.
    EXPECT_EQ(frame->pixel(512, 700).a, 0);
    EXPECT_EQ(saved->pixel(512, 700).a, 255);
}

TEST_F(SettingsPanel, APictureThatCannotBeWrittenIsNotShared) {
    open();
    // A folder where the picture should go: the write fails.
    std::filesystem::create_directories(picture() / "held");
    openPanel();
    tapItem(screen->Share_Btn);
    // A failed write must not reach the host, but the clean-up is the same as after a success: the
    // panel is shown again and the share button returns after its pause.
    EXPECT_FALSE(logged("Image Captured Successfully"));
    EXPECT_TRUE(logged("Image Capture Failed"));
    EXPECT_EQ(host_->countOf("SaveImageAndroidJNI"), 0);
    EXPECT_TRUE(screen->Setting_Btn->isVisible());
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    wait(2.05);
    EXPECT_TRUE(screen->Share_Btn->isEnabled());
}

}  // namespace

TEST_F(SettingsPanel, ThePhotoFliesIntoItsFolderOnceTheHostHasSavedIt) {
    RegisterNativeCallbacks();
    open();
    openPanel();
    tapItem(screen->Share_Btn);
    // Looks the note up afresh on each call, since it leaves the scene by itself and a kept
    // pointer could outlive it.
    auto note = [] {
        for (engine::Node* child : engine::Director::shared().getRunningScene()->getChildren()) {
            if (auto* n = dynamic_cast<PhotoNote*>(child)) return n;
        }
        return static_cast<PhotoNote*>(nullptr);
    };
    EXPECT_EQ(note(), nullptr) << "nothing is said before the host has saved the picture";
    // The test plays the host's part here: the picture is already written, but the note waits for
    // this answer.
    engine::HostBridge::shared().sendCallback(std::string(engine::host::kShareDone));
    frames(1);
    ASSERT_NE(note(), nullptr);
    EXPECT_NE(note()->photo, nullptr);
    // The note's own running time plus a margin of 0.1, after which it must have removed itself
    // from the scene.
    wait(PhotoNote::kSeconds + 0.1);
    EXPECT_EQ(note(), nullptr);
}
