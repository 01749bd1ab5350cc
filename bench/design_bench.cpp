// Cost of one frame of the design scene (timers, actions, touch routing, drawing, the release
// pool), with the generated assets: at rest, and while the brush draws a stroke across the car
// with one touch move per frame. Next to each, the floor of moving the same number of pixels
// (FrameFloor.h): the pixels every visible picture covers on the screen (clipped to the screen
// and to the panel's window), plus, for the stroke, the pixels of the stamps drawn into the
// canvas during the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Random.h"
#include "CoveredPixels.h"
#include "FrameFloor.h"
#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

using bench::CoveredPixels;

// The design scene on the headless director with the generated assets, the pencils landed.
class DesignBoard {
public:
    DesignBoard() {
        dataDir_ = std::filesystem::temp_directory_path() / "tavrolux-design-bench";
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT);
        FileUtils::shared().setWritablePath(dataDir_.string());
        KeyValueStore::shared().setFilePath((dataDir_ / KeyValueStore::kFileName).string());
        auto backend = std::make_unique<RecordingSoundBackend>();
        sound_ = backend.get();
        SoundEngine::shared().setBackend(std::move(backend));
        ResetGlobals();
        SeedGameRandom(7);
        Director& director = Director::shared();
        director.setFrameSize(bench::kWidth, bench::kHeight);
        director.setDesignResolutionSize(bench::kWidth, bench::kHeight);
        director.startAnimation();
        Scene* scene = Phase_1::scene();
        design = static_cast<Phase_1*>(scene->getChildren().front());
        director.runWithScene(scene);
        frames(72);  // the pencils fly in; the board takes touches after 1.1 s
    }
    ~DesignBoard() {
        Director::shared().end();
        TextureCache::shared().removeAllTextures();
        ReleasePool::shared().drain();
        std::filesystem::remove_all(dataDir_);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        Director::shared().mainLoop(kFrame);
        sound_->clear();  // the record of sounds would grow with every word of praise
    }
    static TouchPoint view(Vec2 p) { return {0, p.x, bench::kHeight - p.y}; }
    void tap(Vec2 p) {
        Director::shared().handleTouchesBegin({view(p)});
        frame();
        Director::shared().handleTouchesEnd({view(p)});
        frame();
    }

    Phase_1* design = nullptr;

private:
    std::filesystem::path dataDir_;
    RecordingSoundBackend* sound_ = nullptr;
};

// A finger going to and fro across the car, 8 points a frame (480 points a second), with a
// slow wave up and down.
Vec2 FingerAt(long n) {
    long phase = n % 150;
    float along = phase < 75 ? static_cast<float>(phase) : static_cast<float>(150 - phase);
    return {200.0f + 8.0f * along, 420.0f + 100.0f * std::sin(static_cast<float>(n) / 40.0f)};
}

// The brush tool with the grey brush and size button `size` (0 the widest, stamp scale 0.8,
// to 2 the narrowest, 0.4).
void ChooseBrush(DesignBoard& board, int size) {
    board.tap({397, 720});  // its panel flies in
    board.frames(72);
    board.tap({975, 440});
    const Vec2 sizeButtons[] = {{69, 288}, {69, 406}, {69, 526}};
    board.tap(sizeButtons[size]);
}

// The brush tool chosen, no finger on the board: what a stroke frame costs beyond this is the
// stroke's own.
void BM_DesignFrameAtRest(benchmark::State& state) {
    DesignBoard board;
    ChooseBrush(board, 1);
    double seconds = bench::meanSeconds(state, [&] { board.frame(); });
    double covered = CoveredPixels(Director::shared().getRunningScene(), Rect(0, 0, bench::kWidth, bench::kHeight));
    bench::reportAgainstFloor(state, seconds, covered, "design frame at rest");
}
BENCHMARK(BM_DesignFrameAtRest)->Unit(benchmark::kMillisecond);

// Argument: the brush size button.
void BM_DesignFrameBrushStroke(benchmark::State& state) {
    DesignBoard board;
    ChooseBrush(board, static_cast<int>(state.range(0)));

    long n = 0;
    Director::shared().handleTouchesBegin({DesignBoard::view(FingerAt(n))});
    board.frame();
    double stampedPixels = 0;
    long moves = 0;
    Sprite* stamp = board.design->Brush_Stamp;
    double stampArea = stamp->getContentSize().width * stamp->getScaleX() * stamp->getContentSize().height *
                       stamp->getScaleY();
    double seconds = bench::meanSeconds(state, [&] {
        Vec2 previous = FingerAt(n);
        Vec2 current = FingerAt(++n);
        Director::shared().handleTouchesMove({DesignBoard::view(current)});
        board.frame();
        stampedPixels += static_cast<double>(StrokeStampPoints(current, previous).size()) * stampArea;
        ++moves;
    });
    Director::shared().handleTouchesEnd({DesignBoard::view(FingerAt(n))});
    board.frame();
    double covered = CoveredPixels(Director::shared().getRunningScene(), Rect(0, 0, bench::kWidth, bench::kHeight));
    if (moves > 0) covered += stampedPixels / static_cast<double>(moves);
    bench::reportAgainstFloor(state, seconds, covered, "design frame with a brush stroke");
    state.counters["go_shown"] = board.design->GO_Shown ? 1 : 0;
}
BENCHMARK(BM_DesignFrameBrushStroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
