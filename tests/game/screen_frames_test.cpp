// The renderer's turned copies (and the pre-scaled pictures turned ones are sampled from, the
// deferred clear, the blit loop) change how a frame is drawn, not what it shows: a screen
// drawn from them matches the same screen drawn with every turned picture resampled from its
// texture, as frames were drawn before them, pixel for pixel within a small tolerance. The
// turned loop's own shortcuts (four pixels at a time, clear and opaque cells) change no pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Classes/levels/Level_2.h"
#include "Classes/screens/Main_Screen.h"
#include "GameFixture.h"
#include "level_car.h"
#include "engine/render/Raster.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

class ScreenFrames : public GameFixture {
protected:
    // The running scene drawn as it stands, without any update in between, and whole: a frame
    // drawn again only where it changed would keep the pixels of the draw before.
    std::vector<uint32_t> draw() {
        engine::Director& director = engine::Director::shared();
        director.getRenderer().setDrawsFramesWhole(true);
        director.drawScene();
        director.getRenderer().setDrawsFramesWhole(false);
        return pixelsOf(director.getFrameSurface());
    }

    // Drawn with every turned picture resampled (its turned copies dropped; the scaled and
    // tinted copies made by the draws before), then twice more, the last time from the turned
    // copies the second draw made.
    void compareAfreshAndFromCopies(const char* screen) {
        draw();
        draw();
        engine::TextureCache::shared().dropDerivedCopies(true);
        std::vector<uint32_t> afresh = draw();
        draw();
        std::vector<uint32_t> copied = draw();
        ASSERT_EQ(afresh.size(), copied.size());
        long off = 0, farOff = 0;
        int worst = 0;
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (size_t i = 0; i < afresh.size(); ++i) {
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                d = std::max(d, std::abs(int((afresh[i] >> shift) & 0xff) - int((copied[i] >> shift) & 0xff)));
            }
            worst = std::max(worst, d);
            off += d > 2;
            if (d > 2) {
                int x = static_cast<int>(i % 1024), y = static_cast<int>(i / 1024);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            farOff += d > 48;
        }
        double n = static_cast<double>(afresh.size());
        // Shrunk turned pictures are filtered better from their pre-scaled copy: their fine
        // detail may move by a few levels, nothing else.
        EXPECT_LT(off / n, 0.004) << screen << ": " << off << " pixels off by more than 2 levels, worst " << worst
                                << ", within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
        EXPECT_LT(farOff / n, 0.0005) << screen << ": " << farOff << " pixels off by more than 48 levels";
    }

    // Every turned picture resampled (no turned copies) by the turned loop with and without
    // its shortcuts: the same frame to the bit.
    void compareFastAndPlainTurnedLoops(const char* screen) {
        engine::TextureCache::shared().dropDerivedCopies(true);
        engine::raster::setTurnedRowShortcuts(false, false);
        std::vector<uint32_t> plain = draw();
        engine::raster::setTurnedRowShortcuts(true, true);
        engine::TextureCache::shared().dropDerivedCopies(true);
        std::vector<uint32_t> fast = draw();
        ASSERT_EQ(plain.size(), fast.size());
        long apart = 0;
        for (size_t i = 0; i < plain.size(); ++i) apart += plain[i] != fast[i];
        EXPECT_EQ(apart, 0) << screen;
    }
};

TEST_F(ScreenFrames, TheMainScreenAndItsLanguagePopupLookTheSameFromCopies) {
    engine::Scene* scene = Main_Screen::scene();
    auto* main = static_cast<Main_Screen*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    wait(5.5);
    compareAfreshAndFromCopies("main screen");
    compareFastAndPlainTurnedLoops("main screen");
    engine::Vec2 lang = main->Lang_Btn->getParent()->convertToWorldSpace(main->Lang_Btn->getPosition());
    down(lang.x, lang.y);
    up(lang.x, lang.y);
    wait(1.0);
    compareAfreshAndFromCopies("language popup");
    compareFastAndPlainTurnedLoops("language popup");
}

TEST_F(ScreenFrames, TheLevelWithTheTurningSunAndTheShrunkCarLooksTheSameFromCopies) {
    DesignTestCar();
    engine::Scene* scene = Level_2::scene();
    auto* level = static_cast<Level_2*>(scene->getChildren().front());
    engine::Director::shared().runWithScene(scene);
    wait(1.5);
    // Tilted a little, as on a slope: the car picture is turned and shrunk.
    level->carSprite->setRotation(7.3f);
    compareAfreshAndFromCopies("level");
}

}  // namespace
