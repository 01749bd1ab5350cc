// The car selection screen, built top to bottom in the order of its set-up.
#include "Classes/screens/Car_Selection.h"

#include "Classes/shell/Navigation.h"
#include "Classes/screens/LanguageSelection.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/ScreenPattern.h"
#include "Classes/widgets/PageScrollLayer.h"
#include "Classes/widgets/ParticleSetup.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/SoundEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace {

// Where the card menus stand on every page, in the page's points; the last page uses only
// the first two.
constexpr std::array<engine::Vec2, Car_Selection::kCardsPerPage> kCardSlots{{
    {212, 540}, {512, 540}, {812, 540}, {212, 250}, {512, 250}, {812, 250},
}};

// Card depth orders children inside a page, menu or card, while the other three order children of
// the screen itself. The equal 20s therefore never compete; what counts is scroll layer 20,
// particles 50, arrows 100, with the background and corner sprites at 0.
constexpr int kCardDepth = 20;
constexpr int kScrollDepth = 20;
constexpr int kParticleDepth = 50;
constexpr int kArrowDepth = 100;
// Where the back key parks the language popup.
constexpr engine::Vec2 kPopupParked{10000, 10000};

constexpr float kKeyBackDelay = 0.5f;
constexpr float kLeaveDelay = 0.5f;
// Must outlast the opening slide, whose last page turn starts about 0.3 + 2 x 0.35 = 1.0 s after
// set-up.
constexpr float kOpeningTouchOff = 3.0f;
constexpr float kArrowTouchOff = 0.4f;
constexpr float kTeaserFirst = 0.3f;
constexpr float kTeaserInterval = 0.35f;

}  // namespace

engine::Scene* Car_Selection::scene() {
    return SceneHolding<Car_Selection>();
}

Car_Selection* Car_Selection::create() { return engine::createNode<Car_Selection>(); }

Car_Selection::~Car_Selection() {
    // The globals point at this screen's children only while it lives; a newer screen may
    // already have set its own. Compared, never followed: they may be gone already.
    if (CarSelection_Particle == Own_Particle) CarSelection_Particle = nullptr;
    if (lang1 == Own_Popup) lang1 = nullptr;
}

bool Car_Selection::init() {
    if (!Layer::init()) return false;

    ReportScreen("Car_Selection");
    isMainScreen = false;
    PurgeTextureCache();

    // The keypad is switched on by this timer, so a back key still held or repeated from the
    // previous screen does nothing here for the first 0.5 s.
    scheduleOnce([this](float) { setKeyBackOn(); }, kKeyBackDelay, "setKeyBackOn");
    demoClass::setMultiTouchOn(false);
    setTouchEnabled(true);
    Previous_Car_On = false;

    Own_Particle = ParticleSetup::create();
    CarSelection_Particle = Own_Particle;
    addChild(Own_Particle, kParticleDepth);

    engine::Sprite* background = engine::Sprite::create("carselection_i_pad.png");
    background->setPosition(512, 384);
    background->setScale(1.05f, 1.0f);
    addChild(background, 0);
    // This narrows all children too. The background's own 1.05 nearly cancels it: 1.05 x 0.95 =
    // 0.9975 of the picture's natural width.
    setScaleX(0.95f);

    auto arrowHandler = [this](engine::MenuItem* item) { MenuAction(item); };
    Previous_Item = engine::MenuItemImage::create("carselection_priview.png", "carselection_priview.png", arrowHandler);
    Previous_Item->setTag(kPreviousTag);
    Previous_Item->setScale(1.0f, Btn_Scale_Y);
    // The screen starts on page 1, which has nothing before it; from then on update decides which
    // arrows show.
    Previous_Item->setVisible(false);
    Next_Item = engine::MenuItemImage::create("carselection_next.png", "carselection_next.png", arrowHandler);
    Next_Item->setTag(kNextTag);
    Next_Item->setScale(1.0f, Btn_Scale_Y);
    Arrow_Menu = engine::Menu::create(Previous_Item, Next_Item);
    Arrow_Menu->alignItemsHorizontallyWithPadding(830);
    Arrow_Menu->setPosition(512, 384);
    addChild(Arrow_Menu, kArrowDepth);

    // The loop variable is a reference to the array's pointer, so this fills Pages itself. It has
    // to run before the cards below are added to their pages.
    for (engine::Layer*& page : Pages) page = engine::Layer::create();
    auto cardHandler = [this](engine::MenuItem* item) { CarAction1(item); };
    for (int k = 0; k < kCardCount; ++k) {
        Car_Items[k] = engine::MenuItemImage::create("cs_paper.png", "cs_paper.png", cardHandler);
        // The tag carries the card number to CarAction1, which subtracts the base again: card 7
        // gets 10007 and selects pattern 7.
        Car_Items[k]->setTag(kCardTagBase + k);
        Car_Items[k]->setScale(1.0f);
        Car_Menus[k] = engine::Menu::create(Car_Items[k]);
        // Whole division picks the page and the remainder below picks the slot. Card 7 goes to
        // Pages[1], slot 1 at (512, 540); cards 12 and 13 are alone on Pages[2].
        Pages[k / kCardsPerPage]->addChild(Car_Menus[k], kCardDepth);
    }
    for (int k = 0; k < kCardCount; ++k) Car_Menus[k]->setPosition(kCardSlots[k % kCardsPerPage]);

    // The scroll layer counts its pages from 1, so Pages[0] is page 1 and kPageCount is the last
    // page.
    scrollLayer = PageScrollLayer::create({Pages.begin(), Pages.end()}, 0, engine::Rect(0, 0, 1024, 768));
    addChild(scrollLayer, kScrollDepth);

    for (int k = 0; k < kCardCount; ++k) {
        // Picture names count from 1 and cards from 0: card 0 shows cs_1.png and card 13 shows
        // cs_14.png.
        engine::Sprite* picture = engine::Sprite::create("cs_" + std::to_string(k + 1) + ".png");
        engine::Size card = Car_Items[k]->getContentSize();
        // The plain car stands lower on its card than the pattern cards.
        float y = k == 0 ? card.height / 3 : card.height / 2;
        picture->setPosition(card.width / 2, y);
        picture->setScale(1.0f);
        Car_Items[k]->addChild(picture, kCardDepth);
    }

    // Home and language are plain sprites without handlers. onTouchesBegan tests their boxes, so
    // switching off the layer's touches disables them both.
    Home_Sprite = engine::Sprite::create("Setting_previous.png");
    Home_Sprite->setPosition(150, 709);
    Home_Sprite->setScale(1.0f, Btn_Scale_Y);
    addChild(Home_Sprite, 0);
    Lang_Sprite = engine::Sprite::create("sb_multi-lang.png");
    Lang_Sprite->setPosition(60, 709);
    Lang_Sprite->setScale(1.0f, Btn_Scale_Y);
    addChild(Lang_Sprite, 0);

    // The first visit of a run shows that there are more cards: a slide to the last page and
    // back, page by page, with the buttons off meanwhile.
    if (!First_Level_Scroll) {
        // Set before the slide runs, so a later visit to this screen skips it.
        First_Level_Scroll = true;
        Touch_Off();
        scheduleOnce([this](float) { Touch_On(); }, kOpeningTouchOff, "Touch_On");
        teaserPage = kPageCount;
        scrollLayer->GoToPage(kPageCount);
        scheduleOnce([this](float) { First_Scroll1(); }, kTeaserFirst, "First_Scroll1");
    }

    ScaleMyView_Init(this);
    ScheduleScaleMyView(this);
    scheduleUpdate();
    return true;
}

// Takes the first step directly and leaves the rest to the repeating timer. With three pages the
// calls go to pages 3, 2 and 1, at about 0.3, 0.65 and 1.0 s.
void Car_Selection::First_Scroll1() {
    First_Scroll();
    schedule([this](float) { First_Scroll(); }, kTeaserInterval, "First_Scroll");
}

void Car_Selection::First_Scroll() {
    scrollLayer->GoToPage(teaserPage);
    --teaserPage;
    // After page 1 has been requested teaserPage is 0 and the timer ends itself, leaving the
    // screen on its first page.
    if (teaserPage < 1) unschedule("First_Scroll");
}

// Asks for the page every frame, so the arrows follow swipes and the opening slide as well as
// their own taps. It changes visibility alone; whether an arrow can be pressed belongs to Touch_On
// and Touch_Off.
void Car_Selection::update(float) {
    int page = scrollLayer->getCurrentScreen();
    Previous_Item->setVisible(page != 1);
    Next_Item->setVisible(page != kPageCount);
}

void Car_Selection::MenuAction(engine::MenuItem* item) {
    int tag = item->getTag();
    if (tag != kNextTag && tag != kPreviousTag) return;
    int step = tag == kNextTag ? 1 : -1;
    // No range check is made here: the method counts on update having hidden the arrow that would
    // lead below page 1 or past the last page.
    scrollLayer->GoToPage(scrollLayer->getCurrentScreen() + step);
    // Both arrows stay off for 0.4 s, so a quick double tap turns one page, not two.
    Touch_Off();
    scheduleOnce([this](float) { Touch_On(); }, kArrowTouchOff, "Touch_On");
    ButtonFeedback(item, 0.9f);
}

void Car_Selection::CarAction1(engine::MenuItem* item) {
    Selected_Pattern = item->getTag() - kCardTagBase;
    item->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f)));
    engine::SoundEngine::shared().playEffect("car tap button.mp3");

    // The burst takes the position of the card's menu, because that is where the slot is stored;
    // the item's own position is relative to the menu.
    Own_Particle->ResetParticle(false, item->getParent()->getPosition(), 0);

    // Cards, arrows and the layer's touches are three separate inputs, and each has to be switched
    // off here.
    for (engine::Menu* menu : Car_Menus) menu->setEnabled(false);
    Arrow_Menu->setEnabled(false);
    setTouchEnabled(false);
    // Nothing may switch the screen back on or lead elsewhere while it waits to leave.
    Car_Chosen = true;
    // An arrow tapped 0.1 s before the card would otherwise restore touches 0.3 s into the 0.5 s
    // wait, and a home tap shortly before would still lead to the main screen.
    unschedule("Touch_On");
    unschedule("main_page");
    scheduleOnce([this](float) { Navi_Phase1(); }, kLeaveDelay, "Navi_Phase1");
}

void Car_Selection::Navi_Phase1() {
    demoClass::VRELPromotion_HideMoreButton();
    Navigate_CarSelection_To_Phase1();
}

void Car_Selection::main_page() { Navigate_CarSelection_To_MainScreen(); }

void Car_Selection::setKeyBackOn() { setKeypadEnabled(true); }

// Does not look at Car_Chosen, which is why CarAction1 has to cancel the pending timer.
void Car_Selection::Touch_On() {
    setTouchEnabled(true);
    Previous_Item->setEnabled(true);
    Next_Item->setEnabled(true);
}

void Car_Selection::Touch_Off() {
    setTouchEnabled(false);
    Previous_Item->setEnabled(false);
    Next_Item->setEnabled(false);
}

// Needs a non-empty set, which each caller checks first. Converting to the layer's space undoes
// its 0.95 scale, so the point can be compared directly with the bounding boxes of its children.
void Car_Selection::Record_Touch(const engine::TouchSet& touches) {
    Touch_Point = convertToNodeSpace(touches.front()->getLocation());
}

void Car_Selection::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    Record_Touch(touches);
    if (Home_Sprite->boundingBox().containsPoint(Touch_Point)) {
        ButtonFeedback(Home_Sprite, 0.9f);
        // The wait leaves time for the button's feedback; a card tapped meanwhile cancels this
        // timer and wins.
        scheduleOnce([this](float) { main_page(); }, kLeaveDelay, "main_page");
    } else if (Lang_Sprite->boundingBox().containsPoint(Touch_Point)) {
        ButtonFeedback(Lang_Sprite, 0.8f);
        // The popup its close button or the back key parked opens again: one a screen.
        Own_Popup = LanguageSelection::Open_Over(this, Own_Popup);
        lang1 = Own_Popup;
    }
}

void Car_Selection::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) Record_Touch(touches);
}

void Car_Selection::onTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) Record_Touch(touches);
}

// The key has three outcomes: ignored once a card is chosen, closing the language popup if that is
// open, and otherwise leaving at once, without the home button's 0.5 s wait.
void Car_Selection::keyBackClicked() {
    if (Car_Chosen) return;
    if (isMultiLanguagePopupOpen) {
        isMultiLanguagePopupOpen = false;
        // The popup is moved far off the layer, not removed, so Own_Popup still refers to it and
        // can be handed to Open_Over next time.
        if (lang1 != nullptr) lang1->setPosition(kPopupParked);
        demoClass::VRELPromotion_ShowMoreButton();
        return;
    }
    engine::SoundEngine::shared().stopAllEffects();
    Navigate_CarSelection_To_MainScreen();
}
