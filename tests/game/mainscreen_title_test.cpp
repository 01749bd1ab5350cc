// The main screen's set-up, its title animation and what its buttons, flag and tree do.
#include <algorithm>
#include <array>
#include <cmath>

#include "Classes/screens/LanguageSelection.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/widgets/ParticleSetup.h"
#include "engine/host/Device.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonPlayer.h"
#include "mainscreen_fixture.h"

namespace {

using MainScreen = MainScreenFixture;

// A node's position is in its parent's space, so the conversion goes through the parent; the node
// must have one. Results from nodes under different parents, or under a layer that has moved, can
// then be compared.
engine::Vec2 WorldOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The tolerance applies to each axis on its own, not to the distance between the points; what
// names the checked node in a failure message.
void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST_F(MainScreen, TellsTheHostItIsTheHomeScreenWithoutAnAnalyticsName) {
    isMultiLanguagePopupOpen = false;
    // Starts from a value other than 1, so the 1 found after open() proves that the screen wrote
    // it.
    Saved_Page_Position = 3;
    open();
    EXPECT_TRUE(isMainScreen);
    EXPECT_EQ(Saved_Page_Position, 1);
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.97f);
    ASSERT_NE(MainScreen_Particle, nullptr);
    EXPECT_EQ(MainScreen_Particle->getParent(), screen);
    EXPECT_EQ(MainScreen_Particle->getLocalZOrder(), 50);

    // 10 is the id that the language cases below pair with English.png.
    EXPECT_EQ(host_->argumentsOf("call_multilang"), std::vector<std::string>{"10"});
    EXPECT_EQ(host_->countOf("multitouchoff"), 1);
    EXPECT_EQ(host_->countOf("showMore"), 1);
    EXPECT_EQ(host_->countOf("adshow"), 1);
    EXPECT_EQ(host_->countOf("sendScreen"), 0);
    // mainScreenTrue is expected only later, when the back key closes the language popup, so
    // opening the screen alone must not send it.
    EXPECT_EQ(host_->countOf("mainScreenTrue"), 0);
    EXPECT_EQ(host_->countOf("mainScreenFalse"), 0);
    bool stoppedEffects = false;
    for (const auto& call : sound_->calls()) stoppedEffects = stoppedEffects || call.op == "stop-all";
    EXPECT_TRUE(stoppedEffects);
    EXPECT_TRUE(screen->Character->isLoaded());
}

TEST_F(MainScreen, ChoosesTheLanguageAndItsFlagAnew) {
    struct Case {
        bool chosen;
        int storedId;
        const char* device;
        int languageId;
        const char* flag;
        const char* log;
    };
    // Without a chosen language the device decides and the stored id is ignored: stored 3 with
    // device "pt" gives 10. With one chosen the stored id wins: 5 stays 5 on a "de" device. A
    // stored 0 then counts as a real choice, and 11 shows the same flag as 10.
    const Case cases[] = {
        {false, 0, "fr", 1, "French.png", "LanguageID IsLocalAppLanguage false 1"},
        {false, 3, "pt", 10, "English.png", "LanguageID IsLocalAppLanguage false 10"},
        {true, 5, "de", 5, "Korian.png", "LanguageID IsLocalAppLanguage true 5"},
        {true, 0, "fr", 0, "Chinese.png", "LanguageID IsLocalAppLanguage true 0"},
        {true, 11, "fr", 11, "English.png", "LanguageID IsLocalAppLanguage true 11"},
    };
    for (const Case& c : cases) {
        // Each case needs a new screen, with the host calls and logs of the previous case cleared,
        // or the checks below could be met by an earlier case. The stored keys and device language
        // are set before open(), because the choice is checked straight after it.
        engine::Director::shared().end();
        host_->clear();
        logs.clear();
        engine::setDeviceLanguage(c.device);
        engine::KeyValueStore::shared().setBool("IsLocalAppLanguage", c.chosen);
        engine::KeyValueStore::shared().setInt("MyMultiLanguageID", c.storedId);
        open();
        EXPECT_EQ(LanguageID, c.languageId) << c.device;
        EXPECT_EQ(screen->Flag_Sprite->getSpriteName(), c.flag) << c.device;
        EXPECT_TRUE(logged(c.log)) << c.log;
        EXPECT_EQ(host_->argumentsOf("call_multilang"), std::vector<std::string>{std::to_string(c.languageId)});
    }
    // The last case leaves the device at "fr". The loop uses only non-fatal checks, so this line
    // is reached even when a case fails.
    engine::setDeviceLanguage("en");
}

// The car keeps its place on the screen because its own position grows as the layer moves back: it
// ends at x 286 + 1024 = 1310 while the layer stands at -1024, which leaves 286 in view. The trees
// have no such counter-move and pass by.
TEST_F(MainScreen, TheLandscapeScrollsPastWhileTheCarStaysInPlace) {
    open();
    engine::Vec2 carAtStart = WorldOf(screen->Car_Sprite);
    engine::Vec2 tyreAtStart = WorldOf(screen->Tyre_Front);
    engine::Vec2 treeAtStart = WorldOf(screen->Trees[0]);

    // The waits add up: at 1.1 s the layer has not moved yet, and at 3.6 s it is in the middle of
    // the scroll, where a car out of step with the layer would show.
    wait(1.1);
    EXPECT_EQ(screen->Scene_Layer->getPosition(), engine::Vec2(0, 0));
    wait(2.5);
    EXPECT_LT(screen->Scene_Layer->getPositionX(), -300.0f);
    ExpectNear(WorldOf(screen->Car_Sprite), carAtStart, 0.5f, "car during the scroll");
    ExpectNear(WorldOf(screen->Tyre_Front), tyreAtStart, 0.5f, "tyre during the scroll");
    EXPECT_LT(WorldOf(screen->Trees[0]).x, treeAtStart.x - 300.0f);

    wait(2.7);  // 6.3 s: the scroll is over
    EXPECT_EQ(screen->Scene_Layer->getPosition(), engine::Vec2(-1024, 0));
    ExpectNear(WorldOf(screen->Car_Sprite), carAtStart, 0.5f, "car after the scroll");
    EXPECT_EQ(screen->Car_Sprite->getPosition(), engine::Vec2(286 + 1024, 368));
    // The flag has come in and drifted; the play button has grown and drifted.
    // (The drift starts while the flag still hops, so it may end a hop's fraction low.)
    ExpectNear(screen->Flag_Sprite->getPosition(), {391, 600}, 1.5f, "flag");
    ExpectNear(screen->Play_Btn->getPosition(), {620, 430}, 0.5f, "play button");
    EXPECT_FLOAT_EQ(screen->Play_Btn->getScaleY(), Btn_Scale_Y);
    // The glow has blinked three times and is lit; the tyres turn three whole times by 6.4 s.
    EXPECT_EQ(screen->Glow_Sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(screen->Glow_Sprite->getOpacity(), 255);
    // At 6.3 s the turn must still be running, and 0.2 s later it must be over; together the two
    // checks bracket its end.
    EXPECT_EQ(screen->Tyre_Back->getNumberOfRunningActions(), 1u);
    wait(0.2);
    EXPECT_EQ(screen->Tyre_Back->getNumberOfRunningActions(), 0u);
    for (engine::Sprite* tyre : {screen->Tyre_Back, screen->Tyre_Front}) {
        // The rotation adds up instead of wrapping at 360, so three turns read as 1080 degrees.
        EXPECT_NEAR(tyre->getRotation(), 3 * 360.0f, 0.5f);
    }
}

TEST_F(MainScreen, TheTreesSwayByTiltingTheirVerticalAxis) {
    open();
    std::array<float, 3> lowest{}, highest{};
    bool plainTurn = false;
    // Samples 180 frames, three seconds at 60 a second. The extremes start at 0 and widen as the
    // trees move; the 0.15 tolerance below allows for a peak that falls between two frames.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        frames(1);
        for (size_t i = 0; i < 3; ++i) {
            lowest[i] = std::min(lowest[i], screen->Trees[i]->getRotationY());
            highest[i] = std::max(highest[i], screen->Trees[i]->getRotationY());
            plainTurn = plainTurn || screen->Trees[i]->getRotationX() != 0.0f;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(highest[i], 4.0f, 0.15f) << "tree " << i;
        EXPECT_NEAR(lowest[i], -4.0f, 0.15f) << "tree " << i;
    }
    // One nonzero X rotation, on any of the three trees in any frame, is enough to fail this.
    EXPECT_FALSE(plainTurn);
}

TEST_F(MainScreen, TheCharacterLaughsThroughItsQueueAndEndsIdle) {
    open();
    EXPECT_FLOAT_EQ(screen->Character->getTimeScale(), 0.7f);
    EXPECT_FLOAT_EQ(screen->Character->getScaleX(), 0.6f);
    EXPECT_EQ(screen->Character->getLocalZOrder(), 100);
    EXPECT_EQ(screen->Character->getPosition(), engine::Vec2(354, 338));

    std::vector<std::string> played;
    // The limit of 2400 frames, 40 seconds, keeps a queue that never reaches its end from hanging
    // the test; the comparison after the loop then fails instead.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const engine::AnimationTrack* track = screen->Character->getTrack(0);
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->current(), nullptr);
        const std::string& name = track->current()->animation->name;
        // A name is added only when it differs from the last one, so an animation that lasts many
        // frames is listed once.
        if (played.empty() || played.back() != name) played.push_back(name);
        // Idle alone is not the end: the queue must be empty too, or an animation still waiting
        // behind it would be missed.
        if (name == "idle" && track->queued() == 0) break;
        frames(1);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"idle2", "idle3", "laugh2", "laugh", "idle"}));
    EXPECT_TRUE(screen->Character->getTrack(0)->current()->loop);
}

TEST_F(MainScreen, TitleVoiceAndCarSoundFollowTheTimeline) {
    struct Case {
        int music;
        int titleVoices;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        engine::Director::shared().end();
        // Clears the previous case's sounds so the play counts start at zero; music is set before
        // open() so the whole timeline runs under it.
        sound_->clear();
        music = c.music;
        open();
        wait(0.9);
        EXPECT_EQ(timesPlayed("tavrolux.mp3"), 0);
        EXPECT_TRUE(sound_->runningLoops().empty());
        wait(0.35);  // 1.25 s
        EXPECT_EQ(timesPlayed("tavrolux.mp3"), c.titleVoices) << "music " << c.music;
        // Sound off only mutes the music: the car still sounds.
        ASSERT_EQ(sound_->runningLoops().size(), 1u);
        // The check above stops the test on an empty set, so begin() has an element here. The id
        // ties the running loop to the one the screen keeps.
        EXPECT_EQ(*sound_->runningLoops().begin(), screen->Car_Sound_Id);
        EXPECT_EQ(timesPlayed("CAR_Wheel_Sound_2.mp3"), 1);
        wait(4.9);  // 6.15 s
        EXPECT_EQ(sound_->runningLoops().size(), 1u);
        // The loop is still running at 6.15 s and gone at 6.25 s, so the car sound has to stop
        // between the two.
        wait(0.1);
        EXPECT_TRUE(sound_->runningLoops().empty());
    }
}

TEST_F(MainScreen, TheFlagAnswersOnlyWhenTheTitleVoiceIsFree) {
    open();
    wait(2.0);
    tapNode(screen->Flag_Sprite);
    EXPECT_EQ(timesPlayed("tavrolux.mp3"), 1);  // the title's own, at 1 s

    wait(1.0);  // past 2.79 s
    tapNode(screen->Flag_Sprite);
    EXPECT_EQ(timesPlayed("tavrolux.mp3"), 2);
    EXPECT_EQ(screen->Title_Busy, 1);
    // A touch on the flag makes the voice busy again: a second one 1.5 s later is ignored, and
    // after 0.8 s more the flag answers.
    wait(1.5);
    tapNode(screen->Flag_Sprite);
    EXPECT_EQ(timesPlayed("tavrolux.mp3"), 2);
    wait(0.8);  // 2.19 s after the touch
    tapNode(screen->Flag_Sprite);
    EXPECT_EQ(timesPlayed("tavrolux.mp3"), 3);
}

TEST_F(MainScreen, ThePlayButtonBurstsAndLeavesForTheCarSelection) {
    open();
    wait(2.2);
    // Copied before the tap, so the burst is compared with where the button stood when it was
    // touched.
    engine::Vec2 button = screen->Play_Btn->getPosition();
    tapNode(screen->Play_Btn);
    EXPECT_EQ(timesPlayed("play button.mp3"), 1);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_EQ(MainScreen_Particle->Burst_Point, button);
    // The button's sound plays within the tap itself, while the particle sound is looked for only
    // after a frame has run.
    frames(1);
    EXPECT_EQ(timesPlayed("PARTICLE 1.mp3"), 1);

    // Touches are off: a second tap does nothing.
    tapNode(screen->Play_Btn);
    EXPECT_EQ(timesPlayed("play button.mp3"), 1);

    // Opening the screen already records a stop-all. Without this clear that earlier call would
    // satisfy the check below, even if leaving the screen stopped nothing.
    sound_->clear();
    wait(0.5);
    bool stoppedEffects = false;
    for (const auto& call : sound_->calls()) stoppedEffects = stoppedEffects || call.op == "stop-all";
    EXPECT_TRUE(stoppedEffects);
    wait(1.1);
    EXPECT_EQ(shownClass(), "Car_Selection");
}

TEST_F(MainScreen, TheCarLibraryButtonHangsOnlyWhenACarIsSaved) {
    open();
    EXPECT_EQ(screen->Gallery_Btn->getPosition(), Main_Screen::kParked);
    tapScreen({939, 540});
    EXPECT_EQ(timesPlayed("other button.mp3"), 0);
    EXPECT_TRUE(screen->isTouchEnabled());

    engine::Director::shared().end();
    // The car is saved before the screen is built again, since the button's place is checked right
    // after open().
    saveCar(4);
    open();
    EXPECT_EQ(screen->Gallery_Btn->getPosition(), Main_Screen::kGalleryPosition);
    EXPECT_EQ(screen->Gallery_Btn->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(screen->Gallery_Btn->getScaleY(), Btn_Scale_Y);
    // The car loop has to be running before the tap, or finding no loops afterwards would prove
    // nothing. Left alone it would last past 6 s, so its end here comes from the tap.
    wait(1.5);  // the car sound runs
    ASSERT_EQ(sound_->runningLoops().size(), 1u);
    tapNode(screen->Gallery_Btn);
    EXPECT_TRUE(sound_->runningLoops().empty());
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_TRUE(screen->isScheduled("Navi_StoredCar"));
}

// The order key is written directly instead of through saveCar, so no slot is flagged as saved;
// the fixture prepares slots 0 to 19, and 57 lies outside them.
TEST_F(MainScreen, ABrokenSavedCarOrderShowsNoCarLibraryButton) {
    // A position that names no slot is no saved car.
    engine::KeyValueStore::shared().setInt("Saved_Car_Stack_0", 57);
    open();
    EXPECT_EQ(screen->Gallery_Btn->getPosition(), Main_Screen::kParked);
}

TEST_F(MainScreen, TheThirdTreeShakesAndBlowsLeavesAtMostEveryTwoSeconds) {
    open();
    wait(6.5);  // the third tree has scrolled onto the screen
    engine::Sprite* tree = screen->Trees[2];
    tapNode(tree);
    ASSERT_NE(screen->Leaf_Blower, nullptr);
    engine::ParticleSystem* leaves = screen->Leaf_Blower;
    EXPECT_EQ(leaves->getParent(), screen->Scene_Layer);
    EXPECT_EQ(leaves->getLocalZOrder(), 1000);
    EXPECT_EQ(leaves->getPosition(), tree->getPosition());
    EXPECT_FLOAT_EQ(leaves->getRotation(), 95.0f);
    EXPECT_EQ(leaves->getTotalParticles(), 10);
    EXPECT_EQ(leaves->getPositionType(), engine::PositionType::Grouped);
    EXPECT_FLOAT_EQ(leaves->getDuration(), 2.0f);
    EXPECT_TRUE(screen->Tree_Busy);
    wait(0.5);
    EXPECT_NEAR(tree->getScaleX(), 1.2f, 0.05f);

    // 1.5 s after the first tap the tree is still busy, so the second tap must leave the same leaf
    // system in place. At 2.1 s it is free and a tap makes another.
    wait(1.0);
    tapNode(tree);
    EXPECT_EQ(screen->Leaf_Blower, leaves);
    wait(0.6);
    EXPECT_FALSE(screen->Tree_Busy);
    tapNode(tree);
    // Only the addresses are compared; the earlier system is not read here, so it need not still
    // exist.
    EXPECT_NE(screen->Leaf_Blower, leaves);
}

TEST_F(MainScreen, TheLanguageButtonOpensThePopupAndTheBackKeyParksIt) {
    open();
    tapNode(screen->Lang_Btn);
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->getParent(), screen);
    EXPECT_EQ(lang->getLocalZOrder(), 10000);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);

    // While it is up, the settings button beside it does nothing.
    tapNode(screen->Setting_Btn);
    EXPECT_EQ(screen->Panel_Open, 0);
    EXPECT_EQ(timesPlayed("other button.mp3"), 1);

    // Opening the screen has already sent showMore once; clearing makes the counts below cover the
    // closing of the popup alone.
    host_->clear();
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(lang->getPosition(), Main_Screen::kParked);
    EXPECT_EQ(host_->countOf("showMore"), 1);
    EXPECT_EQ(host_->countOf("mainScreenTrue"), 1);
    // The popup uses up this key press, so the host must not hear of it.
    EXPECT_EQ(host_->countOf("getInstance"), 0);

    // With no popup open the back key goes to the host.
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_EQ(host_->countOf("getInstance"), 1);
    EXPECT_TRUE(logged("Back Key Click"));

    // The button opens the same popup again, however often: one popup on the screen.
    LanguageSelection* first = lang;
    for (int time = 0; time < 3; ++time) {
        tapNode(screen->Lang_Btn);
        EXPECT_EQ(lang, first) << time;
        EXPECT_TRUE(isMultiLanguagePopupOpen) << time;
        // Closing moves the popup to the parked position and opening moves it back to the origin;
        // the object itself stays, which is why the pointer must not change.
        EXPECT_EQ(lang->getPosition(), engine::Vec2(0, 0)) << time;
        engine::Director::shared().handleBackKey();
        frames(1);
        EXPECT_EQ(lang->getPosition(), Main_Screen::kParked) << time;
    }
    // Counts the screen's children by class name, because a second popup that lang does not point
    // to would escape the pointer check above.
    int popups = 0;
    for (engine::Node* child : screen->getChildren()) popups += child->className() == "LanguageSelection";
    EXPECT_EQ(popups, 1);
}

TEST_F(MainScreen, APopupLeftOpenOnTheScreenBeforeDoesNotFollowIntoANewOne) {
    // The flag is a global that outlives a screen. If open() left it set while lang is null, the
    // back key would be taken for closing a popup that is not there instead of reaching the host.
    isMultiLanguagePopupOpen = true;
    open();
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(lang, nullptr);
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_EQ(host_->countOf("getInstance"), 1);
}

TEST_F(MainScreen, FollowsANewViewScaleFromTheHostButStartsAtFullHeight) {
    // The callbacks are registered first so that the ScaleMyView message sent below has a
    // receiver.
    RegisterNativeCallbacks();
    ScalePixels = 85;
    open();
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    engine::HostBridge::shared().sendCallback("ScaleMyView", "79");
    wait(0.6);
    // The sent 79 is expected as 0.80, not 0.79, so the value is not simply divided by 100. The
    // wait comes first because the new scale need not show at once.
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.80f);
    // With the anchor at the middle of the top edge, a smaller vertical scale keeps the top in
    // place and draws the bottom up.
    EXPECT_EQ(screen->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
}

}  // namespace
