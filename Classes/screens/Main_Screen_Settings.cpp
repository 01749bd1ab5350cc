// The settings panel at the main screen's left edge: the settings button fans out the sound
// switch and the share button to its right; the share takes a picture of the whole screen.
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/widgets/PhotoNote.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace {

// Items lie inside the menu, which sits at (0, 270): the closed panel shows the settings
// button at (68, 720) of the screen.
constexpr engine::Vec2 kMenuAt{0, 270};
constexpr engine::Vec2 kItemsAt{68, 450};
constexpr int kMenuDepth = 10;
constexpr float kGap = 15.0f;  // between fanned-out buttons
constexpr float kFanSeconds = 1.0f;
constexpr float kEnableAfterOpen = 1.0f;
constexpr float kEnableAfterShare = 2.0f;

const char* SoundPicture() { return music == 1 ? "sb_sound-on.png" : "sb_sound-off.png"; }

}  // namespace

void Main_Screen::create_SettingPanel() {
    auto handler = [this](engine::MenuItem* item) { ActionOnSettingPanel(item); };
    Setting_Btn = engine::MenuItemImage::create("sb_setting.png", "sb_setting.png", handler);
    Sound_Btn = engine::MenuItemImage::create(SoundPicture(), SoundPicture(), handler);
    Share_Btn = engine::MenuItemImage::create("sb_share.png", "sb_share.png", handler);
    Setting_Btn->setTag(kSettingTag);
    Sound_Btn->setTag(kSoundTag);
    Share_Btn->setTag(kShareTag);
    for (engine::MenuItemImage* item : {Setting_Btn, Sound_Btn, Share_Btn}) {
        item->setScale(1.0f);
        item->setPosition(kItemsAt);
    }
    Sound_Btn->setEnabled(false);
    Share_Btn->setEnabled(false);

    // The settings button last, so it is drawn over the two it hides.
    Setting_Menu = engine::Menu::create({Sound_Btn, Share_Btn, Setting_Btn});
    Setting_Menu->setPosition(kMenuAt);
    addChild(Setting_Menu, kMenuDepth);
    // The photo button's picture, once the host has saved it, flies into a folder with a note.
    addChild(PhotoNoteWatcher::create());
}

void Main_Screen::EnabledPanel() {
    Sound_Btn->setEnabled(true);
    Share_Btn->setEnabled(true);
}

void Main_Screen::DisabledPanel() {
    Sound_Btn->setEnabled(false);
    Share_Btn->setEnabled(false);
}

void Main_Screen::ShowSettingPanel() {
    for (engine::MenuItemImage* item : {Setting_Btn, Sound_Btn, Share_Btn}) item->setVisible(true);
}

void Main_Screen::HideSettingPanel() {
    for (engine::MenuItemImage* item : {Setting_Btn, Sound_Btn, Share_Btn}) item->setVisible(false);
}

void Main_Screen::Play_Panel_Sound() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.stopEffect(Button_Sound_Id);
    Button_Sound_Id = sound.playEffect("other button.mp3");
}

void Main_Screen::ActionOnSettingPanel(engine::MenuItem* item) {
    if (isMultiLanguagePopupOpen) return;

    switch (item->getTag()) {
        case kSettingTag: {
            unschedule("EnabledPanel");
            Play_Panel_Sound();
            std::array<engine::MenuItemImage*, 2> fanned{Sound_Btn, Share_Btn};
            if (Panel_Open == 0) {
                Panel_Open = 1;
                DisabledPanel();
                scheduleOnce([this](float) { EnabledPanel(); }, kEnableAfterOpen, "EnabledPanel");
                engine::Vec2 from = Setting_Btn->getPosition();
                for (size_t i = 0; i < fanned.size(); ++i) {
                    engine::MenuItemImage* button = fanned[i];
                    button->stopAllActions();
                    for (engine::MenuItemImage* each : {Setting_Btn, Sound_Btn, Share_Btn}) each->setScale(1.0f);
                    float w = button->boundingBox().size.width;
                    float step = static_cast<float>(i + 1);
                    button->runAction(engine::EaseBackOut::create(
                        engine::MoveTo::create(kFanSeconds, {from.x + (w + kGap) * step, from.y})));
                }
            } else {
                Panel_Open = 0;
                for (engine::MenuItemImage* button : fanned) {
                    button->stopAllActions();
                    for (engine::MenuItemImage* each : {Setting_Btn, Sound_Btn, Share_Btn}) each->setScale(1.0f);
                    button->setEnabled(false);
                    button->runAction(engine::MoveTo::create(kFanSeconds, kItemsAt));
                }
            }
            break;
        }
        case kSoundTag: {
            Play_Panel_Sound();
            // Only the music follows the switch; effects keep their volume.
            music = music == 1 ? 0 : 1;
            engine::SoundEngine::shared().setBackgroundMusicVolume(music == 1 ? 1.0f : 0.0f);
            Sound_Btn->setNormalImageFile(SoundPicture());
            Sound_Btn->setSelectedImageFile(SoundPicture());
            break;
        }
        case kShareTag: {
            DisabledPanel();
            scheduleOnce([this](float) { EnabledPanel(); }, kEnableAfterShare, "EnabledPanel");
            engine::SoundEngine::shared().playEffect("other button.mp3");
            Capture_Screen();
            break;
        }
        default:
            break;
    }
}

bool Main_Screen::Capture_Screen() {
    engine::TextureCache::shared().removeAllTextures();

    engine::RenderTexture* texture = engine::RenderTexture::create(1024, 768);
    texture->setPosition(512, 384);

    // The picture shows the whole screen at full height, without the panel.
    setScaleY(1.0f);
    HideSettingPanel();
    texture->begin();
    texture->visit(getParent());
    texture->end();
    setScaleY(ScalePixels / 100.0f);

    std::string path = engine::FileUtils::shared().writablePath() + "Image_Save.png";
    bool saved = texture->saveToFile(path);
    ShowSettingPanel();
    if (!saved) {
        // An older picture may still be there: sharing it would hand out the wrong screen.
        engine::log("Image Capture Failed: %s not written; nothing shared", path.c_str());
        return false;
    }
    engine::log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
    return true;
}
