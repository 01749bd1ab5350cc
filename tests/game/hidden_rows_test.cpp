// The director's frame leaves out what opaque pictures drawn later cover. Frame after frame on
// the game's screens, it must show what the same frame drawn whole shows, pixel for pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/screens/Main_Screen.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class HiddenRowsOnScreens : public GameFixture {
protected:
    std::vector<uint32_t> pixels() {
        cairo_surface_t* s = engine::Director::shared().getFrameSurface();
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            std::memcpy(&out[static_cast<size_t>(y) * w], cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s),
                        static_cast<size_t>(w) * 4);
        }
        return out;
    }

    // `n` frames of the game; after each, the same frame drawn whole and drawn leaving out
    // what is covered. Returns the pixels left out in the last frame.
    long compareFrames(const std::string& screen, int n) {
        engine::Director& director = engine::Director::shared();
        engine::Renderer& renderer = director.getRenderer();
        long leftOut = 0;
        for (int i = 0; i < n; ++i) {
            frames(1);
            renderer.setDrawsFramesWhole(true);
            director.drawScene();
            std::vector<uint32_t> whole = pixels();
            renderer.setDrawsFramesWhole(false);
            renderer.resetStats();
            director.drawScene();
            leftOut = renderer.stats().leftOutPixels;
            std::vector<uint32_t> kept = pixels();
            // A copy made between the two draws (a picture turned or scaled the same way twice)
            // may move a few pixels by a level or two; a piece left out that shows would be off
            // by far more.
            long differ = 0, far = 0;
            int x0 = 99999, y0 = 99999, x1 = -1, y1 = -1;
            for (size_t p = 0; p < whole.size(); ++p) {
                if (whole[p] == kept[p]) continue;
                ++differ;
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    d = std::max(d, std::abs(int((whole[p] >> shift) & 0xff) - int((kept[p] >> shift) & 0xff)));
                }
                if (d <= 2) continue;
                ++far;
                int x = static_cast<int>(p % 1024), y = static_cast<int>(p / 1024);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            EXPECT_EQ(far, 0) << screen << ", frame " << i << ": more than 2 levels apart within x " << x0 << ".."
                              << x1 << ", y " << y0 << ".." << y1;
            EXPECT_LT(differ, static_cast<long>(whole.size() / 100)) << screen << ", frame " << i;
            if (far != 0) break;
        }
        return leftOut;
    }
};

TEST_F(HiddenRowsOnScreens, TheMainScreenAndItsLanguagePopupShowTheSamePixels) {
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

TEST_F(HiddenRowsOnScreens, ALevelDrivenToItsFinishShowsTheSamePixels) {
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

}  // namespace
