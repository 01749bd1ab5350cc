#include "Classes/levels/Game_Over.h"

#include "Classes/levels/DrivingLevel.h"

#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/Navigation.h"
#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

Game_Over* Game_Over::create() { return engine::createNode<Game_Over>(); }

bool Game_Over::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tavrolux_Game_Over");
    setTouchEnabled(true);
    create_popup();
    return true;
}

void Game_Over::create_popup() {
    // It only takes the stray taps: the finish's own veil already dims the celebration under
    // the popup, so this one is not drawn (a second full-screen veil stacked on the first
    // would cost a frame as much as the rest of the finish).
    backgroundItem = engine::MenuItemImage::create("PopUp_Bg.png", "PopUp_Bg.png", [](engine::MenuItem*) {});
    backgroundItem->setTag(1);
    backgroundItem->setOpacity(0);
    backgroundMenu = engine::Menu::create(backgroundItem);
    backgroundMenu->setPosition(512, 384);
    backgroundMenu->setVisible(false);
    addChild(backgroundMenu);

    popup = engine::Sprite::create("gameover_popup.png");
    popup->setPosition(512, 384);
    popup->setTag(1);
    addChild(popup);
    engine::Size size = popup->getContentSize();

    // The album picture was written at the level's start; without it the popup shows an empty
    // sprite and its buttons still work.
    std::string picture = engine::FileUtils::shared().writablePath() + png_filename_Album + ".png";
    if (png_filename_Album.empty() || !engine::FileUtils::shared().isFileExist(picture)) {
        engine::log("Level-complete popup: no album picture at %s", picture.c_str());
        carPicture = engine::Sprite::create();
    } else {
        carPicture = engine::Sprite::create(picture);
    }
    carPicture->setPosition(size.width * 0.5f, size.height / 1.7f);
    popup->addChild(carPicture);

    levelButton = engine::MenuItemImage::create("Setting_level.png", "Setting_level.png",
                                                [this](engine::MenuItem* s) { MenuAction(s); });
    levelButton->setScale(1.5f);
    levelButton->setTag(kLevelTag);
    restartButton = engine::MenuItemImage::create("gameover_restart.png", "gameover_restart.png",
                                                  [this](engine::MenuItem* s) { MenuAction(s); });
    restartButton->setScale(0.95f);
    restartButton->setTag(kRestartTag);
    // The next level, between the two: the journey goes on with the same car.
    nextButton = engine::MenuItemImage::create("gameover_next.png", "gameover_next.png",
                                               [this](engine::MenuItem* s) { MenuAction(s); });
    nextButton->setScale(0.95f);
    nextButton->setTag(kNextTag);
    buttonMenu = engine::Menu::create(levelButton, nextButton, restartButton);
    buttonMenu->alignItemsHorizontallyWithPadding(kButtonPadding);
    buttonMenu->setPosition(size.width / 2, 60);
    // Keys: the ring starts on the next level, the way on.
    buttonMenu->setKeyboardNavigation(true);
    buttonMenu->setHighlightedItem(nextButton);
    popup->addChild(buttonMenu);
}

bool Game_Over::isShown() const { return backgroundMenu->isVisible(); }

void Game_Over::displayGameOverPopup() {
    backgroundMenu->setVisible(true);
    popup->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0, 1.4f), engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1.0f))));
}

void Game_Over::MenuAction(engine::MenuItem* sender) {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    switch (sender->getTag()) {
        case kLevelTag:
            sender->runAction(
                engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.1f, 1.5f)));
            sound.playEffect("other button.mp3");
            scheduleOnce([this](float) { homescreen(); }, 0.3f, "homescreen");
            break;
        case kRestartTag:
        case kNextTag: {
            bool next = sender->getTag() == kNextTag;
            sender->runAction(
                engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 0.95f)));
            sound.playEffect("other button.mp3");
            if (next) {
                scheduleOnce([this](float) { Next_Level(); }, 0.3f, "Next_Level");
            } else {
                scheduleOnce([this](float) { Replay(); }, 0.3f, "Replay");
            }
            break;
        }
        default:
            return;
    }
    // One choice only in the 0.3 s before the scene changes.
    buttonMenu->setEnabled(false);
}

void Game_Over::homescreen() {
    StopLevelLoops(this);
    Navigate_Level_To_CarSelection();
}

void Game_Over::Replay() {
    StopLevelLoops(this);
    Navigate_Level_Replay();
}

void Game_Over::Next_Level() {
    StopLevelLoops(this);
    Navigate_Level_Next();
}

void Game_Over::onTouchesBegan(const engine::TouchSet& touches) {
    if (!touches.empty()) touchLocation = convertToNodeSpace(touches.front()->getLocation());
}

void Game_Over::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) touchLocation = convertToNodeSpace(touches.front()->getLocation());
}

void Game_Over::onTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) touchLocation = convertToNodeSpace(touches.front()->getLocation());
}
