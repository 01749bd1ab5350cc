#include "Classes/screens/LanguageSelection.h"

#include <array>

#include "Classes/screens/CarSelectionWays.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

// Centres of the language buttons' menus by LanguageID: four columns, three rows.
constexpr std::array<engine::Vec2, LanguageSelection::kLanguageCount> kLanguagePlaces{{
    {269, 594}, {440, 594}, {605, 594}, {765, 594},
    {269, 393}, {440, 393}, {605, 393}, {765, 393},
    {269, 201}, {440, 201}, {605, 201},
}};

}  // namespace

LanguageSelection* LanguageSelection::create() { return engine::createNode<LanguageSelection>(); }

bool LanguageSelection::init() {
    if (!Layer::init()) return false;

    isMultiLanguagePopupOpen = true;
    demoClass::VRELPromotion_ShowHomeScreenPopup(false);
    demoClass::VRELPromotion_HideMoreButton();
    setTouchEnabled(true);

    auto handler = [this](engine::MenuItem* item) { Button_TouchMethod(item); };

    // The veil covers the whole screen: a tap no other button takes ends here and does
    // nothing, so it never reaches the screen below.
    auto* background = engine::MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", handler);
    background->setScale(1.2f, 1.0f);
    background->setTag(kBackgroundTag);
    engine::Menu* backgroundMenu = engine::Menu::create(background);
    backgroundMenu->setPosition(512, 384);
    addChild(backgroundMenu, 0);

    engine::Sprite* box = engine::Sprite::create("PopUp_Box.png");
    engine::Size veil = background->getContentSize();
    box->setPosition(veil.width / 2, veil.height / 2);
    box->setRotation(90);
    background->addChild(box);

    auto* close = engine::MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", handler);
    close->setScale(1.0f, 1.2f);
    close->setTag(kCloseTag);
    engine::Menu* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(880, 691);
    addChild(closeMenu, 10);

    for (int i = 0; i < kLanguageCount; ++i) {
        std::string file = "Language_" + std::to_string(i) + ".png";
        auto* button = engine::MenuItemImage::create(file, file, handler);
        button->setScale(0.6f, 0.72f);
        button->setTag(i);
        engine::Menu* menu = engine::Menu::create(button);
        menu->setPosition(kLanguagePlaces[i]);
        addChild(menu, 0);
    }
    return true;
}

void LanguageSelection::Button_TouchMethod(engine::MenuItem* item) {
    int tag = item->getTag();
    if (tag == kCloseTag) {
        demoClass::VRELPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        engine::SoundEngine::shared().playEffect("other button.mp3");
        if (isMainScreen) demoClass::VRELPromotion_ShowHomeScreenPopup(true);
        setPosition(kParkedPosition);
    } else if (tag >= 0 && tag < kLanguageCount) {
        isMultiLanguagePopupOpen = false;
        engine::SoundEngine::shared().playEffect("other button.mp3");
        LanguageID = tag;
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        store.setBool("IsLocalAppLanguage", true);
        store.flush();
        store.setInt("MyMultiLanguageID", tag);
        store.flush();
        setPosition(kParkedPosition);
        demoClass::VRELPromotion_ShowMoreButton();
        demoClass::My_LanguageCodeIs(tag);
        scheduleOnce([this](float) { navigate(); }, 0.2f, "navigate");
    }
    // The veil (kBackgroundTag) only catches the tap.
}

void LanguageSelection::navigate() { Navigate_Language_To_MainScreen(); }

void LanguageSelection::onTouchesBegan(const engine::TouchSet& touches) {
    if (!touches.empty()) Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void LanguageSelection::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void LanguageSelection::onTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Point = convertToNodeSpace(touches.front()->getLocation());
    engine::log("X==%f ,%f", Touch_Point.x, Touch_Point.y);
}
