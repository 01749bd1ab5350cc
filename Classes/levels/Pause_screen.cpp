#include "Classes/levels/Pause_screen.h"

#include "Classes/levels/DrivingLevel.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/Navigation.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

// The popup's pictures: the veil, the frame, and the level, restart and play buttons.
constexpr const char* kVeil = "PopUp_Bg.png";
constexpr const char* kFrame = "pausescreen_frame.png";
constexpr const char* kLevelButton = "Setting_level.png";
constexpr const char* kRestartButton = "pausescreen_restart.png";
constexpr const char* kPlayButton = "pausescreen_play.png";
constexpr const char* kPictures[] = {kVeil, kFrame, kLevelButton, kRestartButton, kPlayButton};

}  // namespace

Pause_screen* Pause_screen::create() { return engine::createNode<Pause_screen>(); }

bool Pause_screen::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    // The popup is made when it first opens; a replay finds the pictures an earlier pause read.
    for (const char* picture : kPictures) engine::TextureCache::shared().keep(picture);
    return true;
}

void Pause_screen::pause_popup() {
    // The full-screen item behind the frame takes every tap that misses a button.
    backgroundItem = engine::MenuItemImage::create(kVeil, kVeil, [this](engine::MenuItem* s) { pause_Action(s); });
    backgroundItem->setTag(1);
    backgroundMenu = engine::Menu::create(backgroundItem);
    backgroundMenu->setPosition(512, 384);
    backgroundMenu->setVisible(false);
    addChild(backgroundMenu, 10);

    frame = engine::Sprite::create(kFrame);
    engine::Size itemSize = backgroundItem->getContentSize();
    frame->setPosition(itemSize.width / 2, itemSize.height / 2);
    frame->setTag(1);
    backgroundItem->addChild(frame);

    auto button = [this](const char* picture, int tag) {
        engine::MenuItem* item = engine::MenuItemImage::create(picture, picture,
                                                               [this](engine::MenuItem* s) { MenuAction(s); });
        item->setScale(1, Btn_Scale_Y);
        item->setTag(tag);
        return item;
    };
    levelButton = button(kLevelButton, kLevelTag);
    restartButton = button(kRestartButton, kRestartTag);
    resumeButton = button(kPlayButton, kResumeTag);
    buttonMenu = engine::Menu::create(levelButton, restartButton, resumeButton);
    buttonMenu->alignItemsHorizontallyWithPadding(60);
    // Keys: the arrows move the ring, Enter takes; the ring starts on "play", and the pause
    // keys play on too.
    buttonMenu->setKeyboardNavigation(true);
    buttonMenu->setHighlightedItem(resumeButton);
    buttonMenu->setKeyShortcut(engine::Key::P, resumeButton);
    buttonMenu->setKeyShortcut(engine::Key::Pause, resumeButton);
    buttonMenu->setPosition(frame->getContentSize().width / 2, 100);
    frame->addChild(buttonMenu);
}

bool Pause_screen::isShown() const { return backgroundMenu != nullptr && backgroundMenu->isVisible(); }

// Everything of the level but this popup: its update, timers and actions, and those of its
// children (the lifter's wait, the fireworks, a running button animation). The popup's own stay
// live, or its bounce and its 0.3 s before leaving would never run.
void Pause_screen::freezeLevel(bool frozen) {
    engine::Node* level = getParent();
    if (level == nullptr) return;
    if (frozen) {
        level->pauseSchedulerAndActions();
        level->unscheduleUpdate();
    } else {
        level->resumeSchedulerAndActions();
        level->scheduleUpdate();
    }
    for (engine::Node* child : level->getChildren()) {
        if (child == this) continue;
        if (frozen) {
            child->pauseSchedulerAndActions();
        } else {
            child->resumeSchedulerAndActions();
        }
    }
}

void Pause_screen::displayPauseScreenPopup() {
    if (isShown()) return;
    if (backgroundMenu == nullptr) pause_popup();
    freezeLevel(true);
    setTouchEnabled(false);
    buttonMenu->setEnabled(true);
    buttonMenu->setHighlightedItem(resumeButton);
    backgroundMenu->setVisible(true);
    backgroundItem->stopAllActions();
    backgroundItem->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0, 1.4f), engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.0f))));
}

void Pause_screen::resumeLevel() {
    if (!isShown()) return;
    freezeLevel(false);
    setTouchEnabled(true);
    backgroundMenu->setVisible(false);
    setPosition(10000, 10000);
}

void Pause_screen::MenuAction(engine::MenuItem* sender) {
    if (!isShown()) return;
    int tag = sender->getTag();
    if (tag != kLevelTag && tag != kRestartTag && tag != kResumeTag) return;
    sender->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f, 0.9f),
                                               engine::ScaleTo::create(0.1f, 1.0f, Btn_Scale_Y)));
    engine::SoundEngine::shared().playEffect("other button.mp3");
    if (tag == kResumeTag) {
        resumeLevel();
        return;
    }
    // One choice only in the 0.3 s before the scene changes.
    buttonMenu->setEnabled(false);
    if (tag == kLevelTag) {
        scheduleOnce([this](float) { home_screen(); }, 0.3f, "home_screen");
    } else {
        scheduleOnce([this](float) { Replay(); }, 0.3f, "Replay");
    }
}

void Pause_screen::home_screen() {
    StopLevelLoops(this);
    Navigate_Level_To_CarSelection();
}

void Pause_screen::Replay() {
    StopLevelLoops(this);
    Navigate_Level_Replay();
}

void Pause_screen::onTouchesBegan(const engine::TouchSet& touches) {
    if (!touches.empty()) touchLocation = convertToNodeSpace(touches.front()->getLocation());
}

void Pause_screen::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touchLocation = convertToNodeSpace(touches.front()->getLocation());
    engine::log("Pause popup touch moved to %.1f, %.1f", touchLocation.x, touchLocation.y);
}

void Pause_screen::onTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) touchLocation = convertToNodeSpace(touches.front()->getLocation());
}
