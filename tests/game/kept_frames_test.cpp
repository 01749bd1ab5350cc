// The director's frame keeps its drawings: it leaves out what opaque pictures drawn later
// cover, and a frame like the last is drawn again only where it changed. Frame after frame on
// the game's screens, it must show what the same frame drawn whole shows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/screens/Main_Screen.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class KeptFramesOnScreens : public GameFixture {
protected:
    enum class Against {
        // The same frame drawn again whole by the director's renderer, right after it.
        ItselfDrawnWhole,
        // The running scene drawn whole by a second renderer after every frame of the game,
        // while the director's renderer draws again only what changed. Both draw scaled and
        // turned pictures without copies: a copy made on the second renderer's draw would
        // change a few levels what the first drew a moment before.
        ASecondRenderer,
    };

    // `n` frames of the game, each compared as `against` says. Returns the last frame's
    // pixels left out (ItselfDrawnWhole) or drawn again (ASecondRenderer).
    long compareFrames(const std::string& screen, int n, Against against = Against::ItselfDrawnWhole) {
        engine::Director& director = engine::Director::shared();
        engine::Renderer& renderer = director.getRenderer();
        long counted = 0;
        struct CopiesBack {
            engine::Renderer& r;
            ~CopiesBack() { r.setDrawsFromCopies(true); }
        } back{renderer};
        for (int i = 0; i < n; ++i) {
            std::vector<uint32_t> expected, shown;
            if (against == Against::ItselfDrawnWhole) {
                frames(1);
                renderer.setDrawsFramesWhole(true);
                director.drawScene();
                expected = pixelsOf(director.getFrameSurface());
                renderer.setDrawsFramesWhole(false);
                renderer.resetStats();
                director.drawScene();
                counted = renderer.stats().leftOutPixels;
                shown = pixelsOf(director.getFrameSurface());
            } else {
                renderer.setDrawsFromCopies(false);
                whole_.setDrawsFromCopies(false);
                renderer.resetStats();
                frames(1);
                counted = renderer.stats().framePixelsDrawn;
                shown = pixelsOf(director.getFrameSurface());
                cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
                whole_.begin(own);
                whole_.clearBeforeDrawing({0, 0, 0, 255});
                director.getRunningScene()->visit(whole_, engine::Affine::identity());
                whole_.end();
                expected = pixelsOf(own);
                cairo_surface_destroy(own);
            }
            // A turned or scaled copy made between the two draws may move a few pixels by a
            // level or two; a piece left out that shows, or a change not drawn, is off by far
            // more.
            long differ = 0, far = 0;
            int x0 = 99999, y0 = 99999, x1 = -1, y1 = -1;
            for (size_t p = 0; p < expected.size(); ++p) {
                if (expected[p] == shown[p]) continue;
                ++differ;
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    d = std::max(d, std::abs(int((expected[p] >> shift) & 0xff) - int((shown[p] >> shift) & 0xff)));
                }
                if (d <= 2) continue;
                ++far;
                int x = static_cast<int>(p % 1024), y = static_cast<int>(p / 1024);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            EXPECT_EQ(far, 0) << screen << ", frame " << i << ": more than 2 levels apart within x " << x0 << ".."
                              << x1 << ", y " << y0 << ".." << y1;
            EXPECT_LT(differ, static_cast<long>(expected.size() / 100)) << screen << ", frame " << i;
            if (far != 0) break;
        }
        return counted;
    }

    engine::Renderer whole_;
};

TEST_F(KeptFramesOnScreens, TheMainScreenAndItsLanguagePopupShowTheSamePixels) {
    engine::Scene* scene = Main_Screen::scene();
    auto* main = static_cast<Main_Screen*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    compareFrames("main screen, scrolling in", 40);
    wait(4.0);
    EXPECT_GT(compareFrames("main screen at rest", 20), 0);
    engine::Vec2 lang = main->Lang_Btn->getParent()->convertToWorldSpace(main->Lang_Btn->getPosition());
    down(lang.x, lang.y);
    up(lang.x, lang.y);
    compareFrames("language popup opening", 40);
    // The box, a turned copy, hides the screen under its middle.
    EXPECT_GT(compareFrames("language popup", 10), 200000);
}

TEST_F(KeptFramesOnScreens, ALevelDrivenToItsFinishShowsTheSamePixels) {
    DesignTestCar();
    engine::Scene* scene = Level_2::scene();
    auto* level = static_cast<Level_2*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    compareFrames("level start", 30);
    level->carSprite->setRotation(7.3f);
    compareFrames("level, tilted car", 10);
    down(890, 40);
    compareFrames("level, driving", 60);
    up(890, 40);
    level->finishReached = 1;
    level->setTouchEnabled(false);
    level->Auto_Stop();
    compareFrames("fireworks", 90);
    ASSERT_NE(Level2_Complete, nullptr);
    // The popup's opaque middle hides the veil and the level under it.
    EXPECT_GT(compareFrames("complete popup", 30), 200000);
}

// Frame after frame, drawn again only where it changed, against a second renderer drawing
// every frame whole.
TEST_F(KeptFramesOnScreens, TheMainScreenDrawnAgainWhereItChangedShowsWhatAWholeFrameShows) {
    engine::Scene* scene = Main_Screen::scene();
    auto* main = static_cast<Main_Screen*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    compareFrames("main screen, scrolling in", 60, Against::ASecondRenderer);
    wait(5.0);  // its opening scroll takes 5.5 s
    long atRest = compareFrames("main screen at rest", 60, Against::ASecondRenderer);
    // The windmill and the character move; the rest stays.
    EXPECT_GT(atRest, 0);
    EXPECT_LT(atRest, 1024 * 768 / 2);
    engine::Vec2 lang = main->Lang_Btn->getParent()->convertToWorldSpace(main->Lang_Btn->getPosition());
    down(lang.x, lang.y);
    up(lang.x, lang.y);
    compareFrames("language popup opening", 60, Against::ASecondRenderer);
    long popup = compareFrames("language popup", 30, Against::ASecondRenderer);
    EXPECT_LT(popup, atRest);
}

TEST_F(KeptFramesOnScreens, ALevelDrawnAgainWhereItChangedShowsWhatAWholeFrameShows) {
    DesignTestCar();
    engine::Scene* scene = Level_2::scene();
    engine::Director::shared().runWithScene(scene);
    compareFrames("level start", 90, Against::ASecondRenderer);
    down(890, 40);
    compareFrames("level, driving", 60, Against::ASecondRenderer);
    up(890, 40);
    compareFrames("level, rolling to a stop", 30, Against::ASecondRenderer);
    down(86, 700);
    up(86, 700);
    ASSERT_NE(Level2_Pause, nullptr);
    EXPECT_TRUE(Level2_Pause->isShown());
    compareFrames("pause popup opening", 30, Against::ASecondRenderer);
    // Under the paused popup nothing moves: nothing is drawn again.
    EXPECT_EQ(compareFrames("paused", 10, Against::ASecondRenderer), 0);
}

}  // namespace
