// What a driving level loads, and when: the sky, mountain and road pieces only near the
// camera, yet every piece on the screen with its picture in every frame, whatever the speed and
// the season; a replay or the next level decoding only what the level before did not have; and
// a replay from kept pictures drawing exactly what one from freshly decoded pictures draws.
#include <box2d/box2d.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Level_3.h"
#include "Classes/levels/Level_4.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/shell/Navigation.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/BodySprite.h"

namespace {

class LevelLoading : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        prepareCar();
    }

    // The test car, with a saved car picture (the level reads it from the writable folder).
    void prepareCar() {
        DesignTestCar();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 727, 464);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
        cairo_rectangle(cr, 50, 64, 630, 300);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dataDir_ / (png_filename_Car + ".png")).string().c_str());
        cairo_surface_destroy(s);
    }

    template <class LevelClass>
    DrivingLevel* open() {
        engine::Scene* scene = LevelClass::scene();
        auto* level = static_cast<DrivingLevel*>(scene->getChildren().front());
        if (engine::Director::shared().getRunningScene() == nullptr) {
            engine::Director::shared().runWithScene(scene);
        } else {
            engine::Director::shared().replaceScene(scene);
        }
        frames(1);
        return level;
    }

    // The level shown once a way between screens has faded in.
    DrivingLevel* shownLevel() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<DrivingLevel*>(scene->getChildren().front());
    }

    // Pieces on the screen without their own picture (none, or not the one their name says,
    // or not of their size) in the frame just drawn.
    static int piecesMissing(DrivingLevel* level, std::string* first) {
        float left = -level->getPositionX(), right = left + 1024;
        int missing = 0;
        for (auto* row : {&level->backSprites, &level->mountainSprites, &level->roadSprites}) {
            for (engine::Sprite* piece : *row) {
                if (!piece->isVisible()) continue;
                float half = piece->getContentSize().width / 2, x = piece->getPositionX();
                if (x + half <= left || x - half >= right) continue;
                engine::Texture* texture = piece->getTexture();
                bool own = texture != nullptr &&
                           texture == engine::TextureCache::shared().textureForKey(piece->getSpriteName()) &&
                           texture->contentSize().width == piece->getContentSize().width &&
                           texture->contentSize().height == piece->getContentSize().height;
                if (!own) {
                    if (missing++ == 0 && first) *first = piece->getSpriteName() + " at x " + std::to_string(x);
                }
            }
        }
        return missing;
    }

    // Every car body carried `dx` points along, out of the world's collisions (the path's
    // items would stop it) and low enough to pass under the finish house (the finish would end
    // the drive): the camera follows.
    static void carry(DrivingLevel* level, float dx) {
        LevelWorld& w = *level->physics;
        b2Vec2 chassis = w.chassisBody->GetPosition();
        for (b2Body* body : {w.chassisBody, w.frontAxleBody, w.rearAxleBody, w.frontWheelBody, w.rearWheelBody}) {
            b2Vec2 p = body->GetPosition();
            body->SetTransform({p.x + dx / PTM_RATIO, 150.0f / PTM_RATIO + (p.y - chassis.y)}, 0);
            body->SetEnabled(false);
        }
    }

    // Drives to x 9800 at `speed` points a frame and back to the left end, changing the season
    // at the given car x on the way out (night, then winter) and back (day, then night):
    // returns the pieces missing, summed over every frame.
    int fastDrive(DrivingLevel* level, float speed, std::string* first) {
        struct Change {
            float x;
            bool out;
        };
        const Change changes[] = {{2500, true}, {6100, true}, {7000, false}, {3300, false}};
        size_t next = 0;
        int missing = 0;
        for (int way : {1, -1}) {
            for (int frame = 0; frame < 1000; ++frame) {
                float x = level->carSprite->getPositionX();
                if ((way > 0 && x >= 9800) || (way < 0 && x <= 512)) break;
                if (next < std::size(changes) && changes[next].out == (way > 0) &&
                    (way > 0 ? x >= changes[next].x : x <= changes[next].x)) {
                    level->Seasons_Action();
                    ++next;
                }
                carry(level, way * speed);
                frames(1);
                missing += piecesMissing(level, first);
            }
        }
        EXPECT_EQ(next, std::size(changes)) << "every season change happened";
        EXPECT_LE(level->carSprite->getPositionX(), 512) << "back at the start";
        EXPECT_EQ(level->finishReached, 0);
        return missing;
    }
};

// At 60 points a frame (3600 points a second, several times the car's top speed) through night
// and winter, in every level and again in a replay, every piece on the screen has its picture
// in every frame; and a piece far from the camera holds none.
TEST_F(LevelLoading, EveryPieceOnTheScreenHasItsPictureInEveryFrameOfAFastDrive) {
    const std::function<DrivingLevel*()> levels[] = {
        [this] { return open<Level_2>(); },
        [this] { return open<Level_3>(); },
        [this] { return open<Level_4>(); },
    };
    for (size_t n = 0; n < std::size(levels); ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 2));
        DrivingLevel* level = levels[n]();
        std::string first;
        EXPECT_EQ(piecesMissing(level, &first), 0) << first;
        // At the start only the pieces of the first two screens (and the day sky) are decoded.
        int loaded = 0;
        for (auto* row : {&level->backSprites, &level->mountainSprites, &level->roadSprites}) {
            for (engine::Sprite* piece : *row) loaded += piece->getTexture() != nullptr;
        }
        EXPECT_LE(loaded, 9);
        EXPECT_EQ(fastDrive(level, 60, &first), 0) << "first: " << first;
        // Back at the start, the far end holds no pictures.
        EXPECT_EQ(level->roadSprites[9]->getTexture(), nullptr);
        EXPECT_EQ(level->mountainSprites[8]->getTexture(), nullptr);
        EXPECT_GT(level->roadSprites[9]->getContentSize().width, 0) << "a piece keeps its size without its picture";

        if (n != 0) continue;
        level->Pause_Action();
        frames(2);
        Navigate_Level_Replay();
        wait(1.5);
        DrivingLevel* replay = shownLevel();
        ASSERT_NE(replay, nullptr);
        ASSERT_NE(replay, level);
        SCOPED_TRACE("replay");
        EXPECT_EQ(fastDrive(replay, 60, &first), 0) << "first: " << first;
    }
}

// A piece whose picture cannot be read stays empty at its place, said once in the log, not in
// every frame it is near; the drive goes on past it.
TEST_F(LevelLoading, APiecePictureThatCannotBeReadIsLoggedOnceAndLeftEmpty) {
    std::vector<std::string> lines;
    int sink = engine::addLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
    DrivingLevel* level = open<Level_2>();
    engine::Sprite* broken = level->roadSprites[5];
    ASSERT_EQ(broken->getTexture(), nullptr) << "far from the start";
    broken->setSpriteName("Lv1_BG_Day_Road_Lost.png");
    engine::Size size = broken->getContentSize();
    std::string first;
    int missing = 0;
    for (int frame = 0; frame < 150; ++frame) {
        carry(level, 60);
        frames(1);
        missing += piecesMissing(level, &first);
    }
    engine::removeLogSink(sink);
    EXPECT_GT(level->carSprite->getPositionX(), 8000) << "driven past it";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Lv1_BG_Day_Road_Lost.png") != std::string::npos; }),
              1);
    EXPECT_EQ(broken->getTexture(), nullptr);
    EXPECT_EQ(broken->getContentSize().width, size.width) << "it keeps its place";
    EXPECT_GT(missing, 0) << "the empty piece was on the screen";
    EXPECT_LT(missing, 40) << "only that one: " << first;
}

// A replay decodes only the car picture (a saved picture is always read anew); the next level
// only the pictures the level before did not have; what they share is the same texture.
TEST_F(LevelLoading, AReplayOrTheNextLevelDecodesOnlyWhatTheLevelBeforeDidNotHave) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    DrivingLevel* level = open<Level_2>();
    wait(1.5);
    engine::Texture* sky = level->backSprites[0]->getTexture();
    engine::Texture* tyre = level->frontWheelSprite->getTexture();
    engine::Texture* mountain = level->mountainSprites[0]->getTexture();
    ASSERT_NE(sky, nullptr);

    struct Way {
        const char* what;
        std::function<void(DrivingLevel*)> before;  // up to the moment the way is taken
        std::function<void()> go;
        bool sameLevel;
    };
    const Way ways[] = {
        {"the pause popup's restart",
         [this](DrivingLevel* l) {
             l->Pause_Action();
             frames(2);
         },
         [] { Navigate_Level_Replay(); }, true},
        {"a restart again", [](DrivingLevel*) {}, [] { Navigate_Level_Replay(); }, true},
        {"the next level", [](DrivingLevel*) {}, [] { Navigate_Level_Next(); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Far from the start, whose pieces have given back their pictures.
        for (int frame = 0; frame < 200 && level->carSprite->getPositionX() < 8000; ++frame) {
            carry(level, 60);
            frames(1);
        }
        ASSERT_EQ(level->mountainSprites[0]->getTexture(), nullptr);
        way.before(level);
        std::vector<std::string> before = cache.names();
        unsigned long loads = cache.loads();
        way.go();
        std::vector<std::string> after = cache.names();
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        // The car picture is read again under its own name, which was cached before too.
        EXPECT_EQ(cache.loads() - loads, 1 + added.size()) << "new: " << added.size();
        if (way.sameLevel) EXPECT_TRUE(added.empty());
        wait(1.5);
        DrivingLevel* next = shownLevel();
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, level);
        EXPECT_EQ(next->backSprites[0]->getTexture(), sky) << "the day sky is shared";
        if (way.sameLevel) EXPECT_EQ(next->mountainSprites[0]->getTexture(), mountain) << "the start is kept";
        EXPECT_EQ(next->frontWheelSprite->getTexture(), tyre) << "the tyre is shared";
        level = next;
    }
}

// The help and the pause popup are made when they first show: a start without the help never
// decodes its pictures, the pause popup reads its five on its first opening, and none in a
// replay that pauses again.
TEST_F(LevelLoading, TheHelpAndThePausePopupDecodeTheirPicturesOnlyWhenTheyFirstShow) {
    engine::TextureCache& cache = engine::TextureCache::shared();
    auto cached = [&cache](const char* name) { return cache.textureForKey(name) != nullptr; };
    const char* pausePictures[] = {"PopUp_Bg.png", "pausescreen_frame.png", "Setting_level.png",
                                   "pausescreen_restart.png", "pausescreen_play.png"};
    DrivingLevel* level = open<Level_2>();
    EXPECT_FALSE(level->isHelpShown());
    EXPECT_FALSE(cached("Help_arrow.png"));
    EXPECT_FALSE(cached("Complete_PopupBg.png")) << "the help's veil";
    for (const char* picture : pausePictures) EXPECT_FALSE(cached(picture)) << picture;

    unsigned long loads = cache.loads();
    level->Pause_Action();
    frames(2);
    ASSERT_NE(Level2_Pause, nullptr);
    EXPECT_TRUE(Level2_Pause->isShown());
    EXPECT_EQ(cache.loads() - loads, 5u);
    for (const char* picture : pausePictures) EXPECT_TRUE(cached(picture)) << picture;

    Navigate_Level_Replay();
    wait(1.5);
    DrivingLevel* replay = shownLevel();
    ASSERT_NE(replay, nullptr);
    loads = cache.loads();
    replay->Pause_Action();
    frames(2);
    EXPECT_TRUE(Level2_Pause->isShown());
    EXPECT_EQ(cache.loads(), loads) << "the replay's pause popup reads nothing";

    // The first start of a run shows the help, made then.
    engine::Director::shared().end();
    Help_On = false;
    level = open<Level_2>();
    EXPECT_TRUE(level->isHelpShown());
    EXPECT_TRUE(cached("Help_arrow.png"));
    EXPECT_NE(level->helpArrows[0], nullptr);
}

// A replay built from kept pictures draws, frame for frame, what a replay built from pictures
// decoded afresh draws (after the fade, at rest, driving), and saves the same album picture.
TEST_F(LevelLoading, AReplayFromKeptPicturesDrawsTheSameFramesAsOneFromFreshPictures) {
    auto frame = [] {
        cairo_surface_t* s = engine::Director::shared().getFrameSurface();
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            std::memcpy(&out[static_cast<size_t>(y) * w],
                        cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s),
                        static_cast<size_t>(w) * 4);
        }
        return out;
    };
    struct Seen {
        std::vector<std::vector<uint32_t>> frames;
        std::string album;
    };
    auto play = [&](bool afresh) {
        Seen seen;
        DrivingLevel* level = open<Level_2>();
        level->Control_Down(LevelControl::Forward, 1);
        wait(2);
        level->Control_Up(1);
        level->Seasons_Action();  // night: the tinted copies of the pieces near the start
        wait(0.5);
        level->Seasons_Action();
        level->Seasons_Action();
        level->Pause_Action();
        frames(2);
        if (afresh) engine::TextureCache::shared().removeAllTextures();
        Navigate_Level_Replay();
        std::ifstream in(dataDir_ / (png_filename_Album + ".png"), std::ios::binary);
        seen.album.assign(std::istreambuf_iterator<char>(in), {});
        wait(1.2);
        seen.frames.push_back(frame());  // after the fade
        wait(1.0);
        seen.frames.push_back(frame());  // at rest on the road
        DrivingLevel* replay = shownLevel();
        if (replay == nullptr) return seen;
        replay->Control_Down(LevelControl::Forward, 1);
        wait(1.0);
        seen.frames.push_back(frame());  // driving
        replay->Control_Up(1);
        return seen;
    };
    Seen kept = play(false);
    // The same game again from the same start, in a new process as far as the game can tell.
    TearDown();
    SetUp();
    Seen fresh = play(true);

    EXPECT_FALSE(kept.album.empty());
    EXPECT_TRUE(kept.album == fresh.album) << "the album picture saved at the replay's start";
    ASSERT_EQ(kept.frames.size(), 3u);
    ASSERT_EQ(fresh.frames.size(), 3u);
    // The frames show the level, and the drive moved it.
    EXPECT_NE(std::count(kept.frames[1].begin(), kept.frames[1].end(), kept.frames[1][0]),
              static_cast<long>(kept.frames[1].size()));
    EXPECT_TRUE(kept.frames[1] != kept.frames[2]);
    const char* moments[] = {"after the fade", "at rest", "driving"};
    for (size_t i = 0; i < kept.frames.size(); ++i) {
        long off = 0;
        for (size_t p = 0; p < kept.frames[i].size(); ++p) off += kept.frames[i][p] != fresh.frames[i][p];
        EXPECT_EQ(off, 0) << moments[i] << ": pixels that differ";
    }
}

}  // namespace
