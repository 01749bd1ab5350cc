/*
 * Builds a popup whose buttons share one handler and are told apart by tag. A screen enters
 * through Open_Over, which revives the popup it holds or builds one; both paths end in Show, so
 * the open flag, the host and the key ring are set alike. A choice reaches the next screen through
 * the global LanguageID and the key-value store, and the scene change follows a moment later.
 * Closing moves the layer far away instead of removing it, so the caller's pointer stays good
 * while the screen lives.
 */
#include "Classes/screens/LanguageSelection.h"

#include <array>

#include "Classes/shell/Navigation.h"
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

// The item stays at its menu's origin, so moving the menu places the button. Callers get the item
// back and reach the menu through getParent(), as init does for the key ring.
engine::MenuItem* LanguageSelection::Add_Button(const std::string& file, int tag, engine::Vec2 scale, engine::Vec2 at,
                                                int depth, const engine::MenuCallback& handler) {
    auto* button = engine::MenuItemImage::create(file, file, handler);
    button->setScale(scale.x, scale.y);
    button->setTag(tag);
    engine::Menu* menu = engine::Menu::create(button);
    menu->setPosition(at);
    addChild(menu, depth);
    return button;
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;

    setTouchEnabled(true);

    auto handler = [this](engine::MenuItem* item) { Button_TouchMethod(item); };

    // The veil covers the whole screen: a tap no other button takes ends here and does
    // nothing, so it never reaches the screen below.
    engine::MenuItem* veil = Add_Button("Complete_PopupBg.png", kBackgroundTag, {1.2f, 1.0f}, {512, 384}, 0, handler);
    // The box is a child of the veil's item, so its position is in that item's own points: half
    // the content size is the centre, whatever the veil's scale.
    engine::Sprite* box = engine::Sprite::create("PopUp_Box.png");
    engine::Size veilSize = veil->getContentSize();
    box->setPosition(veilSize.width / 2, veilSize.height / 2);
    box->setRotation(90);
    veil->addChild(box);

    engine::MenuItem* close = Add_Button("PopUp_Close.png", kCloseTag, {1.0f, 1.2f}, {880, 691}, 10, handler);

    for (int i = 0; i < kLanguageCount; ++i) {
        // One index serves as picture number, tag, place and LanguageID, so all must keep the same
        // order. For i = 5 that is Language_5.png, tag 5, at {440, 393}.
        Flags[i] = Add_Button("Language_" + std::to_string(i) + ".png", i, {0.6f, 0.72f}, kLanguagePlaces[i], 0, handler);
    }
    // Keys: one ring over the flags and the close button.
    Keys = static_cast<engine::Menu*>(Flags[0]->getParent());
    Keys->setKeyboardNavigation(true);
    for (engine::MenuItem* item : Flags) Keys->addToKeyboardNavigation(static_cast<engine::Menu*>(item->getParent()));
    Keys->addToKeyboardNavigation(static_cast<engine::Menu*>(close->getParent()));
    Show();
    return true;
}

void LanguageSelection::Show() {
    isMultiLanguagePopupOpen = true;
    demoClass::VRELPromotion_ShowHomeScreenPopup(false);
    demoClass::VRELPromotion_HideMoreButton();
    // The ring starts on the language in use.
    if (LanguageID >= 0 && LanguageID < kLanguageCount) Keys->setHighlightedItem(Flags[LanguageID]);
}

void LanguageSelection::Open_Again() {
    setPosition({0, 0});
    Show();
}

LanguageSelection* LanguageSelection::Open_Over(engine::Node* screen, LanguageSelection* parked) {
    // getParent() is called on `parked`, so the caller must pass null or a popup that still
    // exists; Main_Screen::init clears its pointer to keep to this.
    if (parked != nullptr && parked->getParent() == screen) {
        parked->Open_Again();
        return parked;
    }
    LanguageSelection* popup = create();
    if (popup != nullptr) screen->addChild(popup, kDepth);
    return popup;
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
        // Main_Screen::init reads MyMultiLanguageID only when this flag is true; otherwise it goes
        // by the device language.
        store.setBool("IsLocalAppLanguage", true);
        store.flush();
        store.setInt("MyMultiLanguageID", tag);
        store.flush();
        setPosition(kParkedPosition);
        demoClass::VRELPromotion_ShowMoreButton();
        demoClass::My_LanguageCodeIs(tag);
        // The popup is parked, not removed, so it is still there to run navigate 0.2 s later.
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
