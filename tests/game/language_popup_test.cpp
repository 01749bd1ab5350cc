// The language popup: eleven buttons that store the choice and lead to the main screen, a
// close button that parks it (to be opened again), and a veil that keeps every other tap from
// the screen below.
#include <string>
#include <vector>

#include "Classes/screens/LanguageSelection.h"
#include "Classes/shell/MultiLanguage.h"
#include "GameFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// The screen below the popup; counts the touches that reach it.
class Below : public engine::Layer {
public:
    static Below* create() { return engine::createNode<Below>(); }
    // Counts calls and not fingers: several touches that begin together add one.
    void onTouchesBegan(const engine::TouchSet&) override { ++began; }
    int began = 0;
};

// The id serves as the item's tag, the number in its picture's name and the language number that
// gets stored.
struct Place {
    int id;
    engine::Vec2 at;
};
// Two rows of four and a last row of three, in shared columns. The key test at the end depends on
// this layout, for example on 5 standing straight above 9.
const Place kPlaces[] = {
    {0, {269, 594}}, {1, {440, 594}}, {2, {605, 594}}, {3, {765, 594}},
    {4, {269, 393}}, {5, {440, 393}}, {6, {605, 393}}, {7, {765, 393}},
    {8, {269, 201}}, {9, {440, 201}}, {10, {605, 201}},
};

class LanguagePopup : public GameFixture {
protected:
    // A running screen, then the popup laid over it as the screens do from a touch.
    void open() {
        engine::Scene* scene = engine::Scene::create();
        below = Below::create();
        below->setTouchEnabled(true);
        scene->addChild(below);
        engine::Director::shared().runWithScene(scene);
        frames(1);
        // Drops what the host was told while the screen below started, so the counts in the tests
        // come from the popup alone.
        host_->clear();
        popup = LanguageSelection::create();
        // The popup is a child of the screen it covers, and the high order keeps it in front of
        // that screen's other children.
        below->addChild(popup, 10000);
        frames(1);
    }

    // The menu of the popup whose item carries `tag`.
    engine::Menu* menuOf(int tag) const {
        // Looks through direct children only and returns the first menu that has the tag, or null,
        // which is why the tests check the result before using it.
        for (engine::Node* child : popup->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child);
            if (menu != nullptr && menu->getChildByTag(tag) != nullptr) return menu;
        }
        return nullptr;
    }

    bool parked() const { return popup->getPosition() == LanguageSelection::kParkedPosition; }

    // The main screen has replaced the screen below, at once: no fade.
    static bool leftForMainScreen() {
        // Needs a running scene with a child whose class is Main_Screen and no transition in
        // progress, so a fade towards the main screen would still give false.
        engine::Scene* running = engine::Director::shared().getRunningScene();
        return running != nullptr && !running->getChildren().empty() &&
               running->getChildren().front()->className() == "Main_Screen" &&
               !engine::Director::shared().isInTransition();
    }

    Below* below = nullptr;
    LanguageSelection* popup = nullptr;
};

TEST_F(LanguagePopup, OpensWithElevenButtonsACloseButtonAndAVeil) {
    open();
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(host_->countOf("mainScreenFalse"), 1);
    EXPECT_EQ(host_->countOf("hideMore"), 1);

    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.id);
        engine::Menu* menu = menuOf(p.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getPosition(), p.at);
        EXPECT_EQ(menu->getLocalZOrder(), 0);
        auto* item = static_cast<engine::MenuItemImage*>(menu->getChildByTag(p.id));
        auto* picture = static_cast<engine::Sprite*>(item->getNormalImage());
        EXPECT_EQ(picture->getSpriteName(), "Language_" + std::to_string(p.id) + ".png");
        EXPECT_FLOAT_EQ(item->getScaleX(), 0.6f);
        // 0.72 is 0.6 x 1.2: the buttons have the same extra height as the close button, which
        // stands at 1.2.
        EXPECT_FLOAT_EQ(item->getScaleY(), 0.72f);
    }

    engine::Menu* close = menuOf(LanguageSelection::kCloseTag);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), engine::Vec2(880, 691));
    // Order 10 puts the close button in front of the language buttons, which are at 0.
    EXPECT_EQ(close->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(close->getChildByTag(LanguageSelection::kCloseTag)->getScaleY(), 1.2f);

    engine::Menu* veilMenu = menuOf(LanguageSelection::kBackgroundTag);
    ASSERT_NE(veilMenu, nullptr);
    EXPECT_EQ(veilMenu->getPosition(), engine::Vec2(512, 384));
    // The veil is itself a menu item, centred on the screen, and the box picture hangs below it as
    // a child.
    engine::Node* veil = veilMenu->getChildByTag(LanguageSelection::kBackgroundTag);
    EXPECT_FLOAT_EQ(veil->getScaleX(), 1.2f);
    engine::Sprite* box = nullptr;
    for (engine::Node* child : veil->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && sprite->getSpriteName() == "PopUp_Box.png") box = sprite;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getRotation(), 90);
    EXPECT_EQ(box->getPosition(), engine::Vec2(veil->getContentSize().width / 2, veil->getContentSize().height / 2));
}

TEST_F(LanguagePopup, EachButtonStoresItsLanguageAndLeadsToTheMainScreenAfterAFifthOfASecond) {
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.id);
        open();
        sound_->clear();
        down(p.at.x, p.at.y);
        up(p.at.x, p.at.y);

        EXPECT_EQ(LanguageID, p.id);
        EXPECT_FALSE(isMultiLanguagePopupOpen);
        // The choice, the parking and the host call happen with the tap. The change of screen
        // follows 0.2 s later, so it is checked on both sides of the wait.
        EXPECT_TRUE(parked());
        EXPECT_TRUE(played("other button.mp3"));
        EXPECT_EQ(host_->argumentsOf("call_multilang"), (std::vector<std::string>{std::to_string(p.id)}));
        EXPECT_EQ(host_->countOf("showMore"), 1);
        EXPECT_FALSE(leftForMainScreen());
        wait(0.2);
        EXPECT_TRUE(leftForMainScreen());

        // Flushed: a new process reads the choice back.
        restartStore();
        EXPECT_TRUE(engine::KeyValueStore::shared().getBool("IsLocalAppLanguage"));
        EXPECT_EQ(engine::KeyValueStore::shared().getInt("MyMultiLanguageID"), p.id);
        engine::Director::shared().end();
        // The file goes before the store is restarted, otherwise the restart would read this
        // round's choice back and the next round would not begin without one.
        std::filesystem::remove(dataDir_ / engine::KeyValueStore::kFileName);
        restartStore();
    }
}

TEST_F(LanguagePopup, ChoosingTheLanguageInUseStillStoresItAndTheDeviceNoLongerMatters) {
    // Nothing is stored yet, so the device's language decides and gives 10.
    ChooseLanguage("en");
    ASSERT_EQ(LanguageID, 10);
    open();
    // This is the place of button 10, the language already in use. LanguageID cannot show that the
    // tap worked, so the stored flag has to.
    down(605, 201);
    up(605, 201);
    wait(0.3);
    EXPECT_TRUE(leftForMainScreen());
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("IsLocalAppLanguage"));
    // The device now reports another language, but the stored choice wins and LanguageID stays 10.
    ChooseLanguage("de");
    EXPECT_EQ(LanguageID, 10);
}

TEST_F(LanguagePopup, CloseParksThePopupAndTellsTheHostOfTheMainScreenOnlyOverIt) {
    struct Case {
        bool overMainScreen;
        int mainScreenTrue;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.overMainScreen);
        open();
        // Set after open() and right before the tap, so the close button finds the value this case
        // is about.
        isMainScreen = c.overMainScreen;
        down(880, 691);
        up(880, 691);
        EXPECT_FALSE(isMultiLanguagePopupOpen);
        EXPECT_TRUE(parked());
        EXPECT_EQ(popup->getParent(), below) << "put away, not removed";
        EXPECT_EQ(host_->countOf("showMore"), 1);
        EXPECT_EQ(host_->countOf("mainScreenTrue"), c.mainScreenTrue);
        EXPECT_TRUE(played("other button.mp3"));
        // Far longer than the 0.2 s after which a chosen language leads away, so a late change of
        // screen would be noticed.
        wait(1.0);
        EXPECT_FALSE(leftForMainScreen());
        EXPECT_FALSE(engine::KeyValueStore::shared().getBool("IsLocalAppLanguage"));

        // The screen below works again.
        down(300, 300);
        up(300, 300);
        // Exactly one: the tap on the close button did not reach the screen below, and the tap
        // after it did.
        EXPECT_EQ(below->began, 1);
        engine::Director::shared().end();
        // Otherwise the first round's sound would satisfy the second round's check.
        sound_->clear();
    }
}

TEST_F(LanguagePopup, ClosedAndOpenedAgainItWorksAsANewOne) {
    LanguageID = 10;
    open();
    wait(0.6);  // before the first key, as in the keys test below
    auto* keys = static_cast<engine::Menu*>(menuOf(0));
    engine::Director::shared().handleKeyDown(engine::Key::Left);
    engine::Director::shared().handleKeyUp(engine::Key::Left);
    frames(1);
    ASSERT_EQ(keys->getHighlightedItem()->getTag(), 9);
    down(880, 691);
    up(880, 691);
    ASSERT_TRUE(parked());

    // Opened again: where a new one would stand, open, the host told as at the first
    // opening, the ring back on the language in use.
    host_->clear();
    sound_->clear();
    popup->Open_Again();
    frames(1);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(host_->countOf("mainScreenFalse"), 1);
    EXPECT_EQ(host_->countOf("hideMore"), 1);
    EXPECT_EQ(keys->getHighlightedItem()->getTag(), 10);
    // The veil takes a stray tap; a flag chooses and leads to the main screen.
    down(60, 700);
    up(60, 700);
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    down(440, 594);
    up(440, 594);
    EXPECT_EQ(LanguageID, 1);
    EXPECT_TRUE(parked());
    wait(0.2);
    EXPECT_TRUE(leftForMainScreen());
}

TEST_F(LanguagePopup, TheVeilTakesEveryOtherTapAndDoesNothing) {
    open();
    // Opening the popup has already made host calls, and they must go before the record can be
    // expected to stay empty.
    host_->clear();
    // A known value, so a tap that chose some other language would show. The point (355, 490) lies
    // about halfway between columns 269 and 440 and rows 594 and 393.
    LanguageID = 4;
    // Off the box, on the box between buttons, and at a screen corner.
    for (engine::Vec2 at : {engine::Vec2(60, 700), engine::Vec2(355, 490), engine::Vec2(1020, 4)}) {
        SCOPED_TRACE(at.x);
        down(at.x, at.y);
        up(at.x, at.y);
    }
    wait(0.5);
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_FALSE(parked());
    EXPECT_EQ(LanguageID, 4);
    EXPECT_TRUE(sound_->playedEffects().empty());
    EXPECT_TRUE(host_->calls().empty());
}

}  // namespace

TEST_F(LanguagePopup, TheKeysMoveTheRingOverTheFlagsAndEnterChoosesOne) {
    LanguageID = 10;  // English in use: the ring starts there
    open();
    wait(0.6);
    // The buttons sit in separate menus, yet the menu holding button 0 answers for the ring in the
    // whole popup: the tags read from it below belong to other menus as well.
    auto* keys = static_cast<engine::Menu*>(menuOf(0));
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(keys->getHighlightedItem(), nullptr);
    EXPECT_EQ(keys->getHighlightedItem()->getTag(), 10);
    // Sends a full key press through the director, then runs one frame before the ring is read.
    auto tap = [this](engine::Key key) {
        engine::Director::shared().handleKeyDown(key);
        engine::Director::shared().handleKeyUp(key);
        frames(1);
    };
    // Left along the row, up a row; Right at the end of a row stays there.
    tap(engine::Key::Left);
    // From 10, Left leads to 9 and Up to 5, which stands in the same column.
    tap(engine::Key::Up);
    EXPECT_EQ(keys->getHighlightedItem()->getTag(), 5);
    // 5 goes to 6 and then 7. The third press finds no button further right and must not wrap to
    // another row.
    for (int i = 0; i < 3; ++i) tap(engine::Key::Right);
    EXPECT_EQ(keys->getHighlightedItem()->getTag(), 7);
    tap(engine::Key::Up);
    tap(engine::Key::Right);  // Español, then the close button beside it
    EXPECT_EQ(keys->getHighlightedItem()->getTag(), LanguageSelection::kCloseTag);
    tap(engine::Key::Left);  // back to Español
    // The ring is on 3 again, and Enter does what a tap on that button does: it stores the choice
    // and parks the popup at once.
    tap(engine::Key::Enter);
    EXPECT_EQ(LanguageID, 3);
    EXPECT_TRUE(parked());
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("MyMultiLanguageID"), 3);
}
