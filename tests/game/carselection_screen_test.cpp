// The car selection screen: fourteen cards on three pages, the opening slide of the first
// visit, the arrows, the home and language buttons and the back key.
#include <string>
#include <vector>

#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/LanguageSelection.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/widgets/PageScrollLayer.h"
#include "Classes/widgets/ParticleSetup.h"
#include "GameFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class CarSelection : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Btn_Scale_Y = 1.25f;
    }

    // Builds the screen; `firstVisit` false is any later visit of the run.
    void build(bool firstVisit = false) {
        First_Level_Scroll = !firstVisit;
        engine::Scene* scene = Car_Selection::scene();
        screen = static_cast<Car_Selection*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // Where the centre of a node is on the screen, in logical points.
    static engine::Vec2 centre(const engine::Node* node) {
        engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tap(engine::Vec2 at) {
        down(at.x, at.y);
        up(at.x, at.y);
    }
    void tapCard(int k) { tap(centre(screen->Car_Items[k])); }

    void showPage(int p) {
        screen->scrollLayer->GoToPage(p);
        wait(0.5);
    }

    // The main screen has replaced this one (or is being faded to).
    static bool leftForMainScreen() { return shownClass() == "Main_Screen"; }
    static std::string shownClass() {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (running == nullptr || running->getChildren().empty()) return "";
        return running->getChildren().front()->className();
    }

    std::vector<engine::ParticleSystem*> bursts() const {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : CarSelection_Particle->getChildren()) {
            if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(system);
        }
        return found;
    }

    Car_Selection* screen = nullptr;
};

TEST_F(CarSelection, BuildsFourteenCardsOnThreePagesUnderTheButtons) {
    isMainScreen = true;
    Previous_Car_On = true;
    build();

    EXPECT_FALSE(isMainScreen);
    EXPECT_FALSE(Previous_Car_On) << "a car chosen here is a new car";
    EXPECT_EQ(host_->argumentsOf("sendScreen"), (std::vector<std::string>{"Tavrolux_Car_Selection"}));
    EXPECT_EQ(host_->countOf("mainScreenFalse"), 1);
    EXPECT_EQ(host_->countOf("multitouchoff"), 1);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.95f);

    ASSERT_NE(CarSelection_Particle, nullptr);
    EXPECT_EQ(CarSelection_Particle->getParent(), screen);
    EXPECT_EQ(CarSelection_Particle->getLocalZOrder(), 50);
    EXPECT_EQ(screen->scrollLayer->getParent(), screen);
    EXPECT_EQ(screen->scrollLayer->getLocalZOrder(), 20);
    EXPECT_EQ(screen->scrollLayer->getPageCount(), 3);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);

    const engine::Vec2 slots[] = {{212, 540}, {512, 540}, {812, 540}, {212, 250}, {512, 250}, {812, 250}};
    for (int k = 0; k < Car_Selection::kCardCount; ++k) {
        SCOPED_TRACE(k);
        engine::MenuItemImage* card = screen->Car_Items[k];
        EXPECT_EQ(card->getTag(), 10000 + k);
        EXPECT_EQ(static_cast<engine::Sprite*>(card->getNormalImage())->getSpriteName(), "cs_paper.png");
        engine::Menu* menu = screen->Car_Menus[k];
        EXPECT_EQ(menu->getParent(), screen->Pages[k / 6]);
        EXPECT_EQ(menu->getLocalZOrder(), 20);
        EXPECT_EQ(menu->getPosition(), slots[k % 6]);

        engine::Sprite* picture = nullptr;
        for (engine::Node* child : card->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteName() == "cs_" + std::to_string(k + 1) + ".png") picture = sprite;
        }
        ASSERT_NE(picture, nullptr);
        engine::Size size = card->getContentSize();
        EXPECT_FLOAT_EQ(picture->getPositionX(), size.width / 2);
        EXPECT_FLOAT_EQ(picture->getPositionY(), k == 0 ? size.height / 3 : size.height / 2);
    }

    EXPECT_EQ(screen->Arrow_Menu->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(screen->Arrow_Menu->getLocalZOrder(), 100);
    EXPECT_EQ(screen->Previous_Item->getTag(), 5000);
    EXPECT_EQ(screen->Next_Item->getTag(), 5001);
    // Side by side, 830 points apart between their edges.
    float gap = (screen->Next_Item->getPositionX() - screen->Next_Item->getContentSize().width / 2) -
                (screen->Previous_Item->getPositionX() + screen->Previous_Item->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(gap, 830);
    EXPECT_FLOAT_EQ(screen->Next_Item->getScaleY(), 1.25f);
    EXPECT_EQ(screen->Home_Sprite->getPosition(), engine::Vec2(150, 709));
    EXPECT_EQ(screen->Lang_Sprite->getPosition(), engine::Vec2(60, 709));
    EXPECT_FLOAT_EQ(screen->Home_Sprite->getScaleY(), 1.25f);
}

TEST_F(CarSelection, ArrowsShowWhereThereIsAPageToTurnTo) {
    build();
    struct Case {
        int page;
        bool previous, next;
    };
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.page);
        showPage(c.page);
        EXPECT_EQ(screen->Previous_Item->isVisible(), c.previous);
        EXPECT_EQ(screen->Next_Item->isVisible(), c.next);
    }
}

TEST_F(CarSelection, AnArrowTurnsThePageAndRestsTheButtonsForFourTenthsOfASecond) {
    build();
    engine::Vec2 next = centre(screen->Next_Item);
    tap(next);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    EXPECT_TRUE(played("other button.mp3"));
    EXPECT_FALSE(screen->Next_Item->isEnabled());

    wait(0.2);
    tap(next);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2) << "the arrows rest";
    wait(0.2);
    EXPECT_TRUE(screen->Next_Item->isEnabled());
    tap(next);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 3);

    wait(0.5);
    EXPECT_FALSE(screen->Next_Item->isVisible());
    tap(centre(screen->Previous_Item));
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    wait(0.5);
    EXPECT_FLOAT_EQ(screen->scrollLayer->getPositionX(), -1024);
    EXPECT_FLOAT_EQ(screen->Previous_Item->getScaleY(), 1.25f) << "the arrow is back at button scale";
}

TEST_F(CarSelection, TheFirstVisitSlidesToTheLastPageAndBackWithTheButtonsOff) {
    build(true);
    EXPECT_TRUE(First_Level_Scroll);
    // Sampled between the steps of the slide: 3 at once, 3 again at 0.3 s, 2 at 0.65 s, 1 at 1 s.
    struct Sample {
        double at;
        int page;
    };
    double now = 1.0 / 60.0;
    for (const Sample& s : {Sample{0.1, 3}, Sample{0.5, 3}, Sample{0.8, 2}, Sample{1.2, 1}, Sample{2.5, 1}}) {
        wait(s.at - now);
        now = s.at;
        EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), s.page) << "at " << s.at << " s";
    }
    EXPECT_FLOAT_EQ(screen->scrollLayer->getPositionX(), 0);

    // Until 3 s the home, language and arrow buttons do not answer.
    EXPECT_FALSE(screen->Next_Item->isEnabled());
    tap(centre(screen->Home_Sprite));
    tap(centre(screen->Next_Item));
    wait(0.4);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);
    EXPECT_FALSE(played("other button.mp3"));
    EXPECT_FALSE(leftForMainScreen());
    wait(0.1);
    tap(centre(screen->Next_Item));
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);

    // A later visit of the run starts on page 1 with everything live.
    engine::Director::shared().end();
    build(false);
    frames(1);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 1);
    tap(centre(screen->Next_Item));
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
}

TEST_F(CarSelection, ACardChoosesItsPatternBurstsAndOpensTheDesignScene) {
    build();
    showPage(2);
    sound_->clear();
    host_->clear();
    tapCard(7);
    EXPECT_EQ(Selected_Pattern, 7);
    EXPECT_TRUE(played("car tap button.mp3"));
    frames(1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), engine::Vec2(512, 540)) << "at the card's menu";

    // The first card wins: nothing else can be chosen now.
    tapCard(8);
    tap(centre(screen->Previous_Item));
    EXPECT_EQ(Selected_Pattern, 7);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    EXPECT_EQ(bursts().size(), 1u);

    EXPECT_EQ(host_->countOf("hideMore"), 0);
    wait(0.5);
    EXPECT_EQ(host_->countOf("hideMore"), 1);
    frames(1);
    EXPECT_TRUE(engine::Director::shared().isInTransition()) << "through the fade";
    EXPECT_EQ(shownClass(), "Phase_1");
    EXPECT_FALSE(Previous_Car_On);

    // Once the fade is over the screen is gone, and so is the global pointing into it.
    wait(1.1);
    EXPECT_EQ(CarSelection_Particle, nullptr);
}

TEST_F(CarSelection, EveryCardSetsItsOwnPattern) {
    for (int k = 0; k < Car_Selection::kCardCount; ++k) {
        SCOPED_TRACE(k);
        build();
        showPage(k / 6 + 1);
        Selected_Pattern = -1;
        tapCard(k);
        EXPECT_EQ(Selected_Pattern, k);
        engine::Director::shared().end();
    }
}

TEST_F(CarSelection, AChosenCardIsNotUndoneByTheBackKeyThePendingRestOrTheHomeButton) {
    build(true);
    wait(2.8);
    tap(centre(screen->Home_Sprite));  // still off
    tapCard(1);
    // The opening rest would end at 3 s; the screen must stay off, and the back key is ignored.
    wait(0.2);
    engine::Director::shared().handleBackKey();
    frames(1);
    tap(centre(screen->Home_Sprite));
    wait(0.6);
    EXPECT_EQ(Selected_Pattern, 1);
    EXPECT_FALSE(leftForMainScreen());
    EXPECT_EQ(shownClass(), "Phase_1");
}

TEST_F(CarSelection, TheHomeButtonLeavesForTheMainScreenHalfASecondLater) {
    build();
    tap(centre(screen->Home_Sprite));
    EXPECT_TRUE(played("other button.mp3"));
    EXPECT_LT(screen->Home_Sprite->getScaleY(), 1.25f) << "the button gives way under the finger";
    wait(0.3);
    EXPECT_FALSE(leftForMainScreen());
    wait(0.2);
    EXPECT_TRUE(leftForMainScreen());
    EXPECT_FLOAT_EQ(screen->Home_Sprite->getScaleY(), 1.25f);
}

TEST_F(CarSelection, TheLanguageButtonOpensThePopupAndAChoiceLeadsToTheMainScreen) {
    build();
    tap(centre(screen->Lang_Sprite));
    ASSERT_NE(lang1, nullptr);
    EXPECT_EQ(lang1->getParent(), screen);
    EXPECT_EQ(lang1->getLocalZOrder(), 10000);
    EXPECT_TRUE(isMultiLanguagePopupOpen);

    // The popup takes every tap: the cards below are out of reach (the last card of the
    // page lies under the empty end of the popup's last row).
    tap(centre(screen->Car_Items[5]));
    EXPECT_EQ(Selected_Pattern, 0);
    EXPECT_TRUE(isMultiLanguagePopupOpen);

    // French, at its place in the popup (drawn at the screen's 0.95 x scale).
    tap(lang1->convertToWorldSpace({440, 594}));
    EXPECT_EQ(LanguageID, 1);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    wait(0.2);
    EXPECT_TRUE(leftForMainScreen());
}

TEST_F(CarSelection, TheBackKeyWaitsHalfASecondThenClosesThePopupOrLeaves) {
    build();
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_FALSE(leftForMainScreen()) << "the back key is not on yet";

    wait(0.5);
    tap(centre(screen->Lang_Sprite));
    LanguageSelection* popup = lang1;
    host_->clear();
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(10000, 10000));
    EXPECT_EQ(host_->countOf("showMore"), 1);
    EXPECT_EQ(host_->countOf("mainScreenTrue"), 0) << "isMainScreen is false here";
    EXPECT_FALSE(leftForMainScreen()) << "the screen stays";
    EXPECT_EQ(popup->getParent(), screen) << "parked, not removed";

    // The language button opens the same popup again, in front, the host told as the first
    // time; the back key puts it away again.
    host_->clear();
    tap(centre(screen->Lang_Sprite));
    EXPECT_EQ(lang1, popup);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(host_->countOf("hideMore"), 1);
    int popups = 0;
    for (engine::Node* child : screen->getChildren()) popups += child->className() == "LanguageSelection";
    EXPECT_EQ(popups, 1);
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_EQ(lang1->getPosition(), engine::Vec2(10000, 10000));

    // The screen works again, and the next back key leaves with every effect stopped.
    tap(centre(screen->Next_Item));
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    sound_->clear();
    engine::Director::shared().handleBackKey();
    frames(2);
    EXPECT_TRUE(leftForMainScreen());
    EXPECT_TRUE(engine::Director::shared().isInTransition()) << "through the fade";
    bool stoppedAll = false;
    for (const auto& call : sound_->calls()) stoppedAll = stoppedAll || call.op == "stop-all";
    EXPECT_TRUE(stoppedAll);
}

TEST_F(CarSelection, ASwipeBetweenTheCardsTurnsThePageAndOneOnACardDoesNot) {
    build();
    // Between the two rows of cards.
    down(800, 395);
    move(650, 395);
    move(500, 395);
    up(500, 395);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    EXPECT_TRUE(played("scroll.mp3"));
    wait(0.5);

    // Starting on a card, the touch belongs to the card: no page turns, and lifting it off
    // the card chooses nothing.
    engine::Vec2 card = centre(screen->Car_Items[8]);
    down(card.x, card.y);
    move(card.x - 300, card.y);
    up(card.x - 300, card.y);
    EXPECT_EQ(screen->scrollLayer->getCurrentScreen(), 2);
    EXPECT_EQ(Selected_Pattern, 0);
}

TEST_F(CarSelection, UnderTheHostsViewScaleTheTopEdgeStaysAndTheButtonsAnswerUnderTheFinger) {
    ScalePixels = 85;
    build();
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.85f) << "a screen built later starts at the scale at once";
    EXPECT_EQ(screen->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(screen->convertToWorldSpace({512, 768}).y, 768);

    ScaleMyView("69");
    wait(0.6);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.70f);

    // The card's picture has moved up and inwards; a tap on it where it is drawn chooses it.
    engine::Vec2 card = centre(screen->Car_Items[3]);
    EXPECT_GT(card.y, 250 + 60);
    tap(card);
    EXPECT_EQ(Selected_Pattern, 3);
    frames(1);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_NEAR(centre(screen->Car_Items[3]).y, bursts()[0]->convertToWorldSpace({0, 0}).y, 0.5f)
        << "the burst is drawn on the card";
}

}  // namespace
