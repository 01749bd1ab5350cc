// The first driving level as a child plays it: the car built from the saved design, the seven
// buttons, the camera that follows the car, day and night, the photo, and a whole drive from
// the start to the finish house with forward held.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/shell/Navigation.h"
#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSlots.h"
#include "GameFixture.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/BodySprite.h"

namespace {

// Screen points of the controls (they keep these while the layer scrolls).
constexpr engine::Vec2 kForward{890, 40}, kBackward{134, 40}, kFlip{85, 435}, kHorn{962, 435}, kSeasons{962, 690},
    kPhoto{860, 690}, kPause{86, 700};

TEST(PictureBox, CentreFollowsWhereThePaintLayOnTheBoard) {
    struct Case {
        engine::Vec2 paint;
        double cx, cy;
    };
    auto k = [](double v) { return v * 0.03125 / 3.14; };
    const Case cases[] = {
        {{512, 384}, 0, 0},
        {{512, 300}, 0, -k(84)},  // on the centre line: no corner correction
        {{400, 300}, -(k(112) - 0.15625), -k(84) - 0.09375},
        {{400, 450}, -(k(112) - 0.15625), -k(-66) - 0.28125},
        {{600, 450}, -(k(-88) + 0.1875), -k(-66) - 0.28125},
        {{600, 300}, -(k(-88) + 0.1875), -k(84) - 0.1875},
    };
    for (const Case& c : cases) {
        b2Vec2 centre = PictureBoxCentre(c.paint);
        EXPECT_NEAR(centre.x, c.cx, 1e-6) << c.paint.x << "," << c.paint.y;
        EXPECT_NEAR(centre.y, c.cy, 1e-6) << c.paint.x << "," << c.paint.y;
    }
}

class Level : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        sink_ = engine::addLogSink([this](std::string_view line) { logs_.emplace_back(line); });
        for (int k = 0; k < 20; ++k) engine::KeyValueStore::shared().setInt(Stack_Key(k), -1);
        Set_Current_Car(3);
        Help_On = true;  // the help overlay has its own test
        // A car painted over most of the board, as the design scene leaves it.
        rect_car_orgnl[0] = 160, rect_car_orgnl[1] = 860, rect_car_orgnl[2] = 190, rect_car_orgnl[3] = 609;
        rect_car[0] = 700, rect_car[1] = 419;
    }
    void TearDown() override {
        engine::removeLogSink(sink_);
        GameFixture::TearDown();
    }

    // The design document of the current slot: stickers by file name, both tyres.
    void saveDocument(const std::vector<std::string>& stickers, float tyreScale = 1.0f, float leftOffset = 0,
                      float rightOffset = 0) {
        CarDocument doc;
        doc.makeXML(xml_filename + ".xml");
        for (const std::string& name : stickers)
            doc.Add_Animation("1", name, "500.000000", "400.000000", "1.000000", "1.000000", "0.000000", "1000");
        doc.Add_Tyre("Ph1_Tyre_Move_3.png", DocumentReal(rightOffset), "179.000000", DocumentReal(tyreScale), "1.250000");
        doc.Add_Tyre("Ph1_Tyre_Move_3.png", DocumentReal(leftOffset), "179.000000", DocumentReal(tyreScale), "1.250000");
        ASSERT_TRUE(doc.closeXML(xml_filename + ".xml"));
    }

    void open() {
        engine::Scene* scene = Level_2::scene();
        level = static_cast<Level_2*>(scene->getChildren().front());
        if (engine::Director::shared().getRunningScene() == nullptr) {
            engine::Director::shared().runWithScene(scene);
        } else {
            engine::Director::shared().replaceScene(scene);
        }
        frames(1);
    }

    bool logged(const std::string& text) const {
        return std::any_of(logs_.begin(), logs_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int playCount(const std::string& name) const {
        auto played = sound_->playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    bool looping(const std::string& name) const {
        std::vector<unsigned> ids;
        for (const auto& call : sound_->calls())
            if (call.op == "play" && call.name == name) ids.push_back(*call.id);
        return std::any_of(ids.begin(), ids.end(), [&](unsigned id) { return sound_->runningLoops().count(id) != 0; });
    }
    // Where a node is on the screen.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    float carX() const { return level->carSprite->getPositionX(); }
    float carSpeed() const { return level->physics->chassisBody->GetLinearVelocity().Length(); }

    Level_2* level = nullptr;
    std::vector<std::string> logs_;
    int sink_ = 0;
};

TEST_F(Level, StartsWithTheCarOnTheRoadTheButtonsInPlaceAndTheCarListed) {
    saveDocument({});
    open();
    EXPECT_EQ(Current_View, 2);
    // One frame in, the car has only begun to fall from (512, 354).
    EXPECT_EQ(level->carSprite->getPositionX(), 512);
    EXPECT_NEAR(level->carSprite->getPositionY(), 354, 1);
    EXPECT_EQ(level->getPosition(), engine::Vec2(0, 0));
    // After the first frame the top buttons stand where the player finds them.
    EXPECT_EQ(level->seasonsButton->getPosition(), engine::Vec2(962, 690));
    EXPECT_EQ(level->photoButton->getPosition(), engine::Vec2(860, 690));
    EXPECT_EQ(level->pauseButton->getPosition(), engine::Vec2(86, 700));
    EXPECT_EQ(level->seasonsButton->getSpriteName(), "btn_Seasons_2.png");
    // Wheels stand 63 points either side of the car centre, at y 286.
    EXPECT_NEAR(level->physics->frontWheelBody->GetPosition().x * 32, 575, 0.5);
    EXPECT_NEAR(level->physics->rearWheelBody->GetPosition().x * 32, 449, 0.5);
    EXPECT_NEAR(level->physics->frontWheelBody->GetPosition().y * 32, 286, 0.5);
    EXPECT_FALSE(level->tyreSpriteA->isVisible());
    EXPECT_EQ(level->frontWheelSprite->getSpriteName(), "Ph1_Tyre_Move_3.png");
    // The chassis weighs what its mass box does.
    EXPECT_NEAR(level->physics->chassisBody->GetMass(), 18 * (190 / 32.0) * (132 / 32.0), 0.5);

    EXPECT_TRUE(std::filesystem::exists(dataDir_ / (png_filename_Album + ".png")));
    EXPECT_TRUE(engine::KeyValueStore::shared().getBool("Dorsk_Car_3"));
    EXPECT_EQ(Saved_Car_Order(), std::vector<int>{3});
    EXPECT_EQ(host_->countOf("multitouchon"), 1);
    EXPECT_EQ(host_->argumentsOf("sendScreen"), std::vector<std::string>{"Tavrolux_Level_2"});
    // Half a second in, one of the two start lines.
    wait(0.6);
    EXPECT_EQ(playCount("LET'S START THE LONG DRIVE .mp3") + playCount("LET'S GO ON A DRIVE .mp3"), 1);
}

// The first level start of a run shows the help; it takes every tap until it is closed, and
// the start voice line follows its closing. Later starts skip it.
TEST_F(Level, HelpCoversTheFirstStartOnlyAndTheVoiceFollowsItsClosing) {
    struct Case {
        int language;
        bool english;
    };
    const Case cases[] = {{10, true}, {6, false}, {8, false}};
    saveDocument({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Help_On = false;
        LanguageID = c.language;
        open();
        EXPECT_TRUE(Help_On);
        EXPECT_EQ(level->helpLayer->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(level->helpLabels[3]->getString() == "Forward", c.english);
        EXPECT_TRUE(level->helpArrows[1]->isFlipX());
        EXPECT_FALSE(level->helpArrows[3]->isFlipX());
        sound_->clear();
        down(kForward.x, kForward.y);
        EXPECT_EQ(level->driveDirection, 0);
        wait(1);
        EXPECT_TRUE(sound_->playedEffects().empty());
        up(kForward.x, kForward.y);
        EXPECT_EQ(level->helpLayer->getPosition(), engine::Vec2(10000, 10000));
        wait(0.6);
        EXPECT_EQ(playCount("LET'S START THE LONG DRIVE .mp3") + playCount("LET'S GO ON A DRIVE .mp3"), 1);
    }
    open();
    EXPECT_EQ(level->helpLayer->getPosition(), engine::Vec2(10000, 10000));
    down(kForward.x, kForward.y);
    EXPECT_EQ(level->driveDirection, 1);
}

// In every language each help caption is read whole: measured and set clear of all the arrows,
// of the buttons, of the other captions and of the screen's edge, at a size a child can read,
// with a dark edge that keeps it visible on the sun and the clouds.
TEST_F(Level, HelpCaptionsStandClearOfArrowsButtonsAndEdgesInEveryLanguage) {
    saveDocument({});
    for (int language = 0; language <= 10; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        Help_On = false;
        LanguageID = language;
        open();
        std::vector<engine::Rect> arrows, buttons, captions;
        for (engine::Sprite* arrow : level->helpArrows) arrows.push_back(arrow->boundingBox());
        for (engine::Sprite* button : {level->nextButton, level->backButton, level->flipButton, level->hornButton,
                                       level->seasonsButton, level->photoButton, level->pauseButton}) {
            buttons.push_back(button->boundingBox());
        }
        for (engine::Label* label : level->helpLabels) {
            SCOPED_TRACE(label->getString());
            engine::Rect box = label->inkBox();
            EXPECT_GE(label->getFontSize(), 28);
            // English has room for every caption at full size: nothing is shrunk for nothing,
            // not even a caption slid against the screen's edge.
            if (language == 10) EXPECT_EQ(label->getFontSize(), 50);
            EXPECT_GE(label->getOutlineWidth(), 3);
            EXPECT_GT(box.size.width, 20) << "the caption shows text";
            EXPECT_TRUE(box.minX() >= 8 && box.maxX() <= 1016 && box.minY() >= 8 && box.maxY() <= 760)
                << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY();
            for (const auto& [what, boxes] : {std::pair{"arrow", &arrows}, std::pair{"button", &buttons},
                                              std::pair{"caption", &captions}}) {
                for (const engine::Rect& other : *boxes) EXPECT_FALSE(box.intersectsRect(other)) << "touches a " << what;
            }
            captions.push_back(box);
        }
        // The caption of a control stays near its arrow: within 120 points of it.
        for (size_t k = 0; k < 7; ++k) {
            engine::Rect c = captions[k], a = arrows[k];
            float dx = std::max({0.0f, a.minX() - c.maxX(), c.minX() - a.maxX()});
            float dy = std::max({0.0f, a.minY() - c.maxY(), c.minY() - a.maxY()});
            EXPECT_LT(std::hypot(dx, dy), 120) << level->helpLabels[k]->getString();
        }
        level->HelpBGAction();
    }
}

// The saved car picture is the car; the album picture shows it standing at the start.
TEST_F(Level, SavedCarPictureIsDrivenAndPhotographedForTheAlbum) {
    saveDocument({});
    engine::Image* picture = engine::Image::create(727, 464);
    for (int y = 100; y < 400; ++y)
        for (int x = 50; x < 680; ++x) picture->setPixel(x, y, {200, 30, 30, 255});
    ASSERT_TRUE(picture->saveToFile((dataDir_ / (png_filename_Car + ".png")).string()));
    open();
    EXPECT_FALSE(logged("is missing"));
    EXPECT_EQ(level->carSprite->getContentSize(), engine::Size(727, 464));
    EXPECT_FLOAT_EQ(level->carSprite->getScaleX(), 0.29f);
    engine::Image* album = engine::Image::createFromFile((dataDir_ / (png_filename_Album + ".png")).string());
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->width(), 1024);
    // Image rows count from the top: the car's middle is at row 768 - 354.
    engine::Color4B middle = album->pixel(512, 768 - 354);
    EXPECT_EQ(middle.a, 255);
    EXPECT_GT(middle.r, 150);
    EXPECT_EQ(album->pixel(10, 10).a, 0);
    // A wheel, drawn over the bottom of the car.
    EXPECT_GT(album->pixel(575, 768 - 286).a, 0);
}

TEST_F(Level, ReplayDoesNotListTheCarTwice) {
    saveDocument({});
    open();
    Navigate_Level_Replay();
    wait(1.1);
    EXPECT_TRUE(Replay_On);
    auto* again = dynamic_cast<Level_2*>(engine::Director::shared().getRunningScene()->getChildren().front());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, level);
    EXPECT_EQ(Saved_Car_Order(), std::vector<int>{3});
}

TEST_F(Level, WithoutSavedFilesThePlainCarDrives) {
    open();
    EXPECT_TRUE(logged("Car picture Dorsk_Car_Photo_Car_3.png is missing"));
    EXPECT_TRUE(logged("plain tyres take the missing places"));
    EXPECT_EQ(level->carSprite->getContentSize(), engine::Size(727, 464));
    EXPECT_EQ(level->tyreSpriteA->getSpriteName(), "Ph1_Tyre_Move_1.png");
    down(kForward.x, kForward.y);
    wait(3);
    EXPECT_GT(carX(), 900);
}

TEST_F(Level, DocumentBuildsStickersOnTheCarAndSizesTheWheels) {
    saveDocument({"Ph1_Panel_Sticker_33_1.png", "Ph1_Panel_Sticker_5.png"}, 1.2f, 14, 28);
    open();
    std::vector<engine::Sprite*> stickers;
    for (engine::Node* child : level->carSprite->getChildren()) stickers.push_back(static_cast<engine::Sprite*>(child));
    ASSERT_EQ(stickers.size(), 2u);
    // Board (500, 400) in the hidden 190 x 132 car box at (512, 354), plus (270, 110).
    EXPECT_EQ(stickers[0]->getPosition(), engine::Vec2(500 - 417 + 270, 400 - 288 + 110));
    EXPECT_EQ(stickers[0]->getLocalZOrder(), 20);
    EXPECT_EQ(stickers[0]->getNumberOfRunningActions(), 1u);  // the helicopter light blinks
    EXPECT_EQ(stickers[1]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(level->helicopterSticker, 1);
    EXPECT_EQ(level->sirenSticker, 0);
    // Wheel radius is 2.5 m per unit of tyre sprite scale (recorded scale x 0.32).
    EXPECT_NEAR(level->physics->frontWheelBody->GetFixtureList()->GetShape()->m_radius, 1.2 * 0.32 * 2.5, 1e-5);
    // The first record's offset moves the front wheel out, the second's the rear wheel.
    EXPECT_FLOAT_EQ(Tyre_position[1], 28);
    EXPECT_FLOAT_EQ(Tyre_position[0], 14);
    EXPECT_NEAR(level->physics->frontWheelBody->GetPosition().x * 32, 575 + 28 / 7.0, 0.5);
    EXPECT_NEAR(level->physics->rearWheelBody->GetPosition().x * 32, 449 - 14 / 7.0, 0.5);
}

TEST_F(Level, HornPlaysTheLightsSoundsWhileHeldOrThePlainHornOnceEveryFifthOfASecond) {
    struct Case {
        std::vector<std::string> stickers;
        std::vector<std::string> loops;
        bool plainHorn;
    };
    const std::vector<Case> cases{
        {{}, {}, true},
        {{"Ph1_Panel_Sticker_31_1.png", "Ph1_Panel_Sticker_33_1.png"}, {"Car_ambulance siren tap.mp3", "Car_helicopter.mp3"}, false},
        {{"Ph1_Panel_Sticker_32_1.png"}, {"Car_Ambulance 2.mp3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops.empty() ? "plain" : c.loops.front());
        saveDocument(c.stickers);
        open();
        sound_->clear();
        down(kHorn.x, kHorn.y);
        EXPECT_EQ(playCount("Car_Horn.mp3"), c.plainHorn ? 1 : 0);
        for (const std::string& loop : c.loops) EXPECT_TRUE(looping(loop)) << loop;
        up(kHorn.x, kHorn.y);
        for (const std::string& loop : c.loops) EXPECT_FALSE(looping(loop)) << loop;
    }
    // A second press within 0.2 s is no horn press.
    saveDocument({});
    open();
    sound_->clear();
    down(kHorn.x, kHorn.y);
    up(kHorn.x, kHorn.y);
    down(kHorn.x, kHorn.y);
    up(kHorn.x, kHorn.y);
    EXPECT_EQ(playCount("Car_Horn.mp3"), 1);
    wait(0.3);
    down(kHorn.x, kHorn.y);
    EXPECT_EQ(playCount("Car_Horn.mp3"), 2);
}

TEST_F(Level, HoldingForwardDrivesRightWithTheCameraAndReleasingStopsDead) {
    saveDocument({});
    open();
    wait(1);  // the car settles on the road
    down(kForward.x, kForward.y);
    EXPECT_TRUE(level->nextHeld);
    EXPECT_EQ(level->driveDirection, 1);
    EXPECT_TRUE(looping("CAR_Wheel_Sound_2.mp3"));
    wait(2);
    float x = carX();
    EXPECT_GT(x, 1000);
    // The camera keeps the car in the middle and the controls where they were on the screen;
    // the top buttons are away while driving.
    EXPECT_NEAR(level->getPositionX(), 512 - x, 20);
    EXPECT_NEAR(onScreen(level->nextButton).x, 890, 20);
    EXPECT_NEAR(onScreen(level->flipButton).x, 85, 20);
    EXPECT_NEAR(onScreen(level->sunSprite).x, 628, 20);
    EXPECT_EQ(level->seasonsButton->getPositionY(), 1200);
    up(kForward.x, kForward.y);
    EXPECT_FALSE(looping("CAR_Wheel_Sound_2.mp3"));
    EXPECT_EQ(level->driveDirection, 0);
    // Stopped dead: within a fifth of a second the car is standing.
    wait(0.2);
    float stopped = carX();
    wait(1);
    EXPECT_NEAR(carX(), stopped, 12);
    EXPECT_EQ(level->seasonsButton->getPositionY(), 690);
}

// The buttons answer where they are drawn, whatever the window and the host's view scale
// (which shrinks the level towards its top edge).
TEST_F(Level, ButtonsAnswerAtEveryWindowSizeAndViewScale) {
    struct Case {
        float width, height, scalePixels;
    };
    const Case cases[] = {{1024, 768, 100}, {1920, 1080, 100}, {800, 480, 100}, {1024, 768, 85}};
    saveDocument({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) + " at " +
                     std::to_string(int(c.scalePixels)));
        engine::Director::shared().setFrameSize(c.width, c.height);
        ScalePixels = c.scalePixels;
        open();
        float s = c.scalePixels / 100;
        auto screenY = [s](float layerY) { return 768 - (768 - layerY) * s; };
        down(kForward.x, screenY(kForward.y));
        EXPECT_EQ(level->driveDirection, 1);
        up(kForward.x, screenY(kForward.y));
        EXPECT_EQ(level->driveDirection, 0);
        down(kSeasons.x, screenY(kSeasons.y));
        EXPECT_EQ(level->seasonState, 2);
    }
}

TEST_F(Level, BackwardGoesLeftUntilTheWallWithTheCameraAtTheStartAndTheButtonsComeBack) {
    saveDocument({});
    open();
    wait(1);
    down(kBackward.x, kBackward.y);
    EXPECT_EQ(level->driveDirection, 2);
    wait(3);
    EXPECT_LT(carX(), 300);
    EXPECT_GT(carX(), 0);
    EXPECT_EQ(level->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(level->pauseButton->getPositionY(), 1200);
    // Let go left of the start: the top buttons come back.
    up(kBackward.x, kBackward.y);
    EXPECT_EQ(level->seasonsButton->getPosition(), engine::Vec2(962, 690));
    EXPECT_EQ(level->photoButton->getPosition(), engine::Vec2(860, 690));
    EXPECT_EQ(level->pauseButton->getPosition(), engine::Vec2(86, 700));
}

TEST_F(Level, ReleasingEitherOfTwoHeldDriveButtonsStops) {
    saveDocument({});
    open();
    wait(1);
    down(kForward.x, kForward.y, 0);
    wait(1);
    down(kBackward.x, kBackward.y, 1);
    EXPECT_EQ(level->driveDirection, 2);
    up(kForward.x, kForward.y, 0);
    EXPECT_EQ(level->driveDirection, 0);
    EXPECT_FALSE(looping("CAR_Wheel_Sound_2.mp3"));
    EXPECT_EQ(level->physics->frontWheelJoint->GetMotorSpeed(), 0);
    EXPECT_EQ(level->physics->rearWheelJoint->GetMaxMotorTorque(), 0);
}

TEST_F(Level, FlipJumpsOnceASecond) {
    saveDocument({});
    open();
    wait(1.5);
    float y = level->physics->chassisBody->GetPosition().y;
    down(kFlip.x, kFlip.y);
    up(kFlip.x, kFlip.y);
    EXPECT_GT(level->physics->chassisBody->GetLinearVelocity().y, 5);
    down(kFlip.x, kFlip.y);
    up(kFlip.x, kFlip.y);
    EXPECT_EQ(playCount("race_car jump.mp3"), 1);
    wait(0.3);
    EXPECT_GT(level->physics->chassisBody->GetPosition().y, y + 0.5);
    wait(1);
    down(kFlip.x, kFlip.y);
    EXPECT_EQ(playCount("race_car jump.mp3"), 2);
}

// The seasons button goes day, night, winter and back to day; the night music plays only at
// night, a fresh loop each night.
TEST_F(Level, SeasonsGoDayNightWinterAndDayWithTheNightMusicOnlyAtNight) {
    saveDocument({});
    open();
    struct Season {
        int state;
        const char* sky;
        const char* road;
        const char* button;
        bool stars, snow, sun, moon, dayHouse, nightHouse, music;
    };
    const Season seasons[] = {
        {2, "Lv1_BG_Night_Back_1.png", "Lv1_BG_Day_Road_5.png", "btn_Seasons_1.png", true, false, false, true, false,
         true, true},
        {3, "Lv1_BG_Ice_Back_5.jpg", "Lv1_BG_Ice_Road_5.png", "btn_Seasons_1.png", false, true, true, false, true,
         false, false},
        {1, "Lv1_BG_Day_Back_1.png", "Lv1_BG_Day_Road_5.png", "btn_Seasons_2.png", false, false, true, false, true,
         false, false},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Season& s : seasons) {
            SCOPED_TRACE(s.state);
            down(kSeasons.x, kSeasons.y);
            up(kSeasons.x, kSeasons.y);
            EXPECT_EQ(level->seasonState, s.state);
            EXPECT_EQ(looping("Night_Music.mp3"), s.music);
            EXPECT_EQ(level->backSprites[4]->getSpriteName(), s.sky);
            EXPECT_EQ(level->roadSprites[4]->getSpriteName(), s.road);
            EXPECT_EQ(level->seasonsButton->getSpriteName(), s.button);
            EXPECT_EQ(level->starParticles[4]->isVisible(), s.stars);
            EXPECT_EQ(level->snowParticles[4]->isVisible(), s.snow);
            EXPECT_EQ(level->sunSprite->isVisible(), s.sun);
            EXPECT_EQ(level->moonSprite->isVisible(), s.moon);
            // A finish house is always in sight: the lit one at night, the day one otherwise.
            EXPECT_EQ(level->houseSprites[0]->isVisible(), s.dayHouse);
            EXPECT_EQ(level->houseSprites[1]->isVisible(), s.nightHouse);
        }
    }
    EXPECT_EQ(playCount("Night_Music.mp3"), 2);
}

TEST_F(Level, PhotoIsSavedAndSharedAtMostOnceInThreeSeconds) {
    saveDocument({});
    open();
    down(kPhoto.x, kPhoto.y);
    up(kPhoto.x, kPhoto.y);
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "Image_Save.png"));
    EXPECT_EQ(host_->countOf("SaveImageAndroidJNI"), 1);
    EXPECT_TRUE(level->photoButton->isVisible());
    wait(1);
    down(kPhoto.x, kPhoto.y);
    up(kPhoto.x, kPhoto.y);
    EXPECT_EQ(host_->countOf("SaveImageAndroidJNI"), 1);
    wait(2.2);
    down(kPhoto.x, kPhoto.y);
    EXPECT_EQ(host_->countOf("SaveImageAndroidJNI"), 2);
}

// The pause button is off screen while a drive button is held; pressed in a jump it stops the car.
TEST_F(Level, PauseStopsTheCar) {
    saveDocument({});
    open();
    wait(1);
    down(kForward.x, kForward.y);
    down(kPause.x, kPause.y, 1);
    EXPECT_EQ(playCount("other button.mp3"), 0);
    up(kForward.x, kForward.y);
    down(kFlip.x, kFlip.y);
    ASSERT_GT(carSpeed(), 5);
    down(kPause.x, kPause.y, 1);
    // Only one step of gravity since the stop.
    EXPECT_LT(carSpeed(), 1);
    EXPECT_EQ(level->physics->frontWheelJoint->GetMotorSpeed(), 0);
    EXPECT_EQ(level->physics->rearWheelJoint->GetMotorSpeed(), 0);
    EXPECT_EQ(playCount("other button.mp3"), 1);
}

TEST_F(Level, BackKeyIsOffForTheFirstSecond) {
    saveDocument({});
    open();
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_FALSE(logged("Phase 2 Keyback called"));
    wait(1);
    down(kForward.x, kForward.y);
    engine::Director::shared().handleBackKey();
    frames(1);
    EXPECT_TRUE(logged("Phase 2 Keyback called"));
    EXPECT_FALSE(looping("CAR_Wheel_Sound_2.mp3"));
    wait(1.1);
    EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildren().front()->className(), "Car_Selection");
}

// The lifter and the turning item move on their own; their pictures follow only once the car
// is within 1000 points of them.
TEST_F(Level, LifterRisesWaitsSinksAndWaits) {
    saveDocument({});
    open();
    float angle = level->physics->itemBodies[0]->GetAngle();
    std::vector<int> states;
    float highest = 0, lowest = 100;
    for (int f = 0; f < 60 * 12; ++f) {
        frames(1);
        if (states.empty() || states.back() != level->physics->lifterState) states.push_back(level->physics->lifterState);
        highest = std::max(highest, level->physics->lifterBody->GetPosition().y);
        lowest = std::min(lowest, level->physics->lifterBody->GetPosition().y);
    }
    EXPECT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 5), (std::vector<int>{2, 0, 1, 0, 2}));
    EXPECT_NEAR(highest, 7.25, 0.01);
    EXPECT_NEAR(lowest, -0.05, 0.01);
    EXPECT_NEAR(level->physics->itemBodies[0]->GetAngle() - angle, 0.01 * 60 * 12, 0.01);
    // The car is still at the start: the far pictures have not moved.
    EXPECT_EQ(level->itemSprites[25]->getPosition(), engine::Vec2(8595, 8));
    // The turning item at x 1500 is near enough to follow its body.
    EXPECT_NEAR(level->itemSprites[0]->getRotation(), -level->physics->itemBodies[0]->GetAngle() * 57.29578, 0.01);
}

// Forward held all the way; the flip button is pressed when the car has made no headway for
// five seconds (the longest wait is at the lifter) or lies on its back.
TEST_F(Level, HoldingForwardAndFlippingWhenStuckReachesTheFinish) {
    for (float tyreScale : {1.0f, 0.9f, 1.2f}) {
        SCOPED_TRACE(tyreScale);
        saveDocument({"Ph1_Panel_Sticker_9.png"}, tyreScale);
        open();
        down(kForward.x, kForward.y);
        float progressX = carX();
        int still = 0, sinceFlip = 1000, flips = 0;
        bool giftOpened = false;
        float releasedAt = -1;
        engine::Vec2 firstRoll = level->itemSprites[26]->getPosition();
        for (int f = 0; f < 60 * 150 && level->finishReached == 0; ++f) {
            frames(1);
            giftOpened |= level->giftBox->getScaleX() < 1;
            if (releasedAt < 0 && level->physics->itemBodies[26]->IsEnabled()) releasedAt = carX();
            // The rolling objects wait on their chute until they are let go.
            if (releasedAt < 0) {
                ASSERT_EQ(level->itemSprites[26]->getPosition(), firstRoll);
            }
            ++sinceFlip;
            if (carX() > progressX + 16) progressX = carX(), still = 0;
            else ++still;
            bool upsideDown = std::cos(level->physics->chassisBody->GetAngle()) < -0.2;
            if ((still > 300 || (upsideDown && sinceFlip > 90)) && sinceFlip > 60) {
                down(kFlip.x, kFlip.y, 1);
                up(kFlip.x, kFlip.y, 1);
                still = 0, sinceFlip = 0, progressX = carX();
                ++flips;
            }
        }
        EXPECT_EQ(level->finishReached, 1) << "stopped at x " << carX() << " after " << flips << " flips";
        EXPECT_TRUE(giftOpened);
        // Let go when the car meets item 11, which stands at 7123 until the car (or what the
        // car pushes ahead) moves it.
        EXPECT_GT(releasedAt, 6900);
        EXPECT_EQ(playCount("PARTICLE 1.mp3"), 1);
        EXPECT_FALSE(level->isTouchEnabled());
        // Near the right end the layer stops at the level's edge.
        EXPECT_LE(level->getPositionX(), -8500);
        wait(0.5);
        EXPECT_TRUE(looping("kids cheer & firework sound.mp3"));
        EXPECT_FALSE(looping("CAR_Wheel_Sound_2.mp3"));
        ASSERT_NE(level->finishBackground, nullptr);
        EXPECT_EQ(level->finishBackground->getLocalZOrder(), 98);
        // The brake holds the car; the fireworks burst somewhere over the screen within 3 s,
        // and the ground fountains stand at the screen's feet either side.
        // (A driving car covers 600 points a second.)
        float stopped = carX();
        std::array<int, 3> burst{};
        for (int f = 0; f < 186; ++f) {
            frames(1);
            for (size_t k = 0; k < 3; ++k) burst[k] = std::max(burst[k], level->skyBlasts[k]->getParticleCount());
        }
        EXPECT_NEAR(carX(), stopped, 60);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_GT(burst[k], 0) << k;
            EXPECT_GE(level->skyBlasts[k]->getPositionX(), carX() - 512);
            EXPECT_LE(level->skyBlasts[k]->getPositionX(), carX() + 512);
        }
        EXPECT_EQ(level->bottomBlasts[0]->getPositionY(), -20);
        ASSERT_NE(Level2_Complete, nullptr);
        EXPECT_TRUE(Level2_Complete->isShown());
        sound_->clear();
    }
}

}  // namespace
