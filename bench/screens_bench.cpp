// Cost of one frame (timers, actions, physics, drawing, the release pool) of the game's screens
// with the generated assets: the main screen during its opening scroll, the car selection, the
// gallery with six saved cars and the first level while the car drives forward; the cost of
// building each screen's scene; and the level's physics step alone. Next to each, the floor of
// moving the same number of pixels (FrameFloor.h): the pixels every visible picture covers on
// the screen, clipped to it and to scroll windows.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/levels/Level_2.h"
#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/Main_Screen.h"
#include "Classes/shell/Globals.h"
#include "Classes/shell/Random.h"
#include "Classes/storage/CarDocument.h"
#include "Classes/storage/CarSlots.h"
#include "Classes/storage/SaveCar_Screen.h"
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
const Rect kScreen(0, 0, bench::kWidth, bench::kHeight);

using bench::CoveredPixels;

// The game on the headless director with the generated assets, a fresh writable folder and
// store, and sounds recorded (and forgotten every frame). One per benchmark.
class Game {
public:
    Game() {
        dataDir_ = std::filesystem::temp_directory_path() / ("tavrolux-screens-bench-" + std::to_string(::getpid()));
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
    }
    ~Game() {
        Director::shared().end();
        TextureCache::shared().removeAllTextures();
        ReleasePool::shared().drain();
        std::filesystem::remove_all(dataDir_);
    }

    // Runs `scene` (the first one) or fades nothing: replaces whatever runs, at once.
    template <class Screen>
    Screen* show(Scene* scene) {
        auto* layer = static_cast<Screen*>(scene->getChildren().front());
        if (Director::shared().getRunningScene() == nullptr) {
            Director::shared().runWithScene(scene);
        } else {
            Director::shared().replaceScene(scene);
        }
        frame();
        return layer;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame() {
        Director::shared().mainLoop(kFrame);
        sound_->clear();
    }
    static TouchPoint view(Vec2 p) { return {0, p.x, bench::kHeight - p.y}; }

    // Six saved cars in slots 0..5, oldest first, with their three files as a level leaves them.
    void saveSixCars() {
        Initialise_Slots_On_First_Launch();
        std::vector<int> order;
        for (int slot = 0; slot < 6; ++slot) {
            KeyValueStore::shared().setBool(Slot_Key(slot), true);
            order.push_back(slot);
            std::string k = std::to_string(slot);
            writeAlbum(slot, (dataDir_ / ("Dorsk_Car_Photo_Album_" + k + ".png")).string());
            std::ofstream(dataDir_ / ("Dorsk_Car_" + k + ".xml")) << "<?xml version=\"1.0\"?>\n<Car/>\n";
            cairo_surface_t* car = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 727, 464);
            cairo_surface_write_to_png(car, (dataDir_ / ("Dorsk_Car_Photo_Car_" + k + ".png")).string().c_str());
            cairo_surface_destroy(car);
        }
        Write_Saved_Car_Order(order);
    }

    // The car of slot 3 as the design scene leaves it: painted over most of the board, the
    // document with both tyres.
    void designCar() {
        Set_Current_Car(3);
        rect_car_orgnl[0] = 160, rect_car_orgnl[1] = 860, rect_car_orgnl[2] = 190, rect_car_orgnl[3] = 609;
        rect_car[0] = 700, rect_car[1] = 419;
        CarDocument doc;
        doc.makeXML(xml_filename + ".xml");
        doc.Add_Tyre("Ph1_Tyre_Move_3.png", "0.000000", "179.000000", "1.000000", "1.250000");
        doc.Add_Tyre("Ph1_Tyre_Move_3.png", "0.000000", "179.000000", "1.000000", "1.250000");
        doc.closeXML(xml_filename + ".xml");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 727, 464);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
        cairo_rectangle(cr, 50, 64, 630, 300);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dataDir_ / (png_filename_Car + ".png")).string().c_str());
        cairo_surface_destroy(s);
        Help_On = true;  // no help overlay over the first drive
    }

private:
    // A car body and two wheels in the middle of a transparent 1024 x 768 picture.
    static void writeAlbum(int slot, const std::string& path) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, ((slot + 1) * 67 % 200 + 40) / 255.0, ((slot + 1) * 131 % 200 + 40) / 255.0,
                             ((slot + 1) * 29 % 200 + 40) / 255.0);
        cairo_rectangle(cr, 407, 768 - 421, 210, 134);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        for (double x : {449.0, 575.0}) {
            cairo_arc(cr, x, 768 - 286, 26, 0, 6.2832);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }

    std::filesystem::path dataDir_;
    RecordingSoundBackend* sound_ = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Mean seconds of the timed frames, and the mean pixels they covered. `restart` runs untimed
// whenever `expired` says the state measured is over (the scroll has ended, the car has
// arrived); it is also where the pictures are counted, untimed, every few frames.
struct FrameRun {
    double seconds = 0;
    double covered = 0;
};
FrameRun TimeFrames(benchmark::State& state, Game& game, const std::function<bool()>& expired,
                    const std::function<void()>& restart, const std::function<void()>& beforeFrame = {}) {
    double total = 0, covered = 0;
    long runs = 0, counted = 0;
    for (auto _ : state) {
        if (expired()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        if (beforeFrame) beforeFrame();
        auto t0 = std::chrono::steady_clock::now();
        game.frame();
        total += Seconds(t0);
        ++runs;
        if (runs % 16 == 1) {
            state.PauseTiming();
            covered += CoveredPixels(Director::shared().getRunningScene(), kScreen);
            ++counted;
            state.ResumeTiming();
        }
    }
    return {runs ? total / runs : 0, counted ? covered / counted : 0};
}

// The main screen from its first frame to the end of its 5 s opening scroll, the landscape
// sliding one screen to the left under the car; then built again.
void BM_MainScreenFrameDuringScroll(benchmark::State& state) {
    Game game;
    int frame = 0;
    game.show<Main_Screen>(Main_Screen::scene());
    FrameRun run = TimeFrames(
        state, game, [&] { return ++frame > 290; },
        [&] {
            game.show<Main_Screen>(Main_Screen::scene());
            frame = 1;
        });
    bench::reportAgainstFloor(state, run.seconds, run.covered, "main screen frame during the opening scroll");
}
BENCHMARK(BM_MainScreenFrameDuringScroll)->Unit(benchmark::kMillisecond);

// The car selection once its opening page slide has settled: the first page of cards.
void BM_CarSelectionFrame(benchmark::State& state) {
    Game game;
    game.show<Car_Selection>(Car_Selection::scene());
    game.frames(300);
    FrameRun run = TimeFrames(state, game, [] { return false; }, [] {});
    bench::reportAgainstFloor(state, run.seconds, run.covered, "car selection frame");
}
BENCHMARK(BM_CarSelectionFrame)->Unit(benchmark::kMillisecond);

// The gallery with six saved cars: one full page of album pictures in frames.
void BM_GalleryFrameSixCars(benchmark::State& state) {
    Game game;
    game.saveSixCars();
    SaveCar_Screen* gallery = game.show<SaveCar_Screen>(SaveCar_Screen::scene());
    game.frames(60);
    FrameRun run = TimeFrames(state, game, [] { return false; }, [] {});
    bench::reportAgainstFloor(state, run.seconds, run.covered, "gallery frame with six cars");
    state.counters["cars"] = gallery->carCount;
}
BENCHMARK(BM_GalleryFrameSixCars)->Unit(benchmark::kMillisecond);

// Screen points of the level's forward button (it keeps them while the layer scrolls).
constexpr Vec2 kForward{890, 40};

// The first level, forward held from the first frame; the car drives the level until near the
// finish house, then the level is built again. Frames after the start show the car rolling,
// the camera following and the scenery passing.
void BM_LevelFrameDrivingForward(benchmark::State& state) {
    Game game;
    game.designCar();
    Level_2* level = nullptr;
    auto start = [&] {
        level = game.show<Level_2>(Level_2::scene());
        Director::shared().handleTouchesBegin({Game::view(kForward)});
        game.frames(30);  // the car has landed on the road and rolls
    };
    start();
    float furthest = 0;
    FrameRun run = TimeFrames(
        state, game,
        [&] {
            furthest = std::max(furthest, level->carSprite->getPositionX());
            return level->finishReached != 0 || level->carSprite->getPositionX() > 9000;
        },
        start);
    Director::shared().handleTouchesEnd({Game::view(kForward)});
    bench::reportAgainstFloor(state, run.seconds, run.covered, "level frame driving forward");
    state.counters["furthest_x"] = furthest;
}
// Three seconds of frames: several seconds of the drive, past the first screens of scenery.
BENCHMARK(BM_LevelFrameDrivingForward)->MinTime(3.0)->Unit(benchmark::kMillisecond);

// The level's Box2D step alone (the same iterations the level's update uses), forward held,
// the car driving; against the floor of one full frame, as the share of a frame it takes.
void BM_LevelPhysicsStep(benchmark::State& state) {
    Game game;
    game.designCar();
    Level_2* level = nullptr;
    auto start = [&] {
        level = game.show<Level_2>(Level_2::scene());
        Director::shared().handleTouchesBegin({Game::view(kForward)});
        game.frames(30);
    };
    start();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        if (level->physics->chassisBody->GetPosition().x * PTM_RATIO > 9000) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        level->physics->Step(static_cast<float>(kFrame));
        total += Seconds(t0);
        ++runs;
    }
    Director::shared().handleTouchesEnd({Game::view(kForward)});
    bench::reportAgainstFloor(state, runs ? total / runs : 0, bench::kFramePixels, "level physics step");
    state.counters["bodies"] = level->physics->world().GetBodyCount();
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

// Building a screen's scene (the scene, its layer and everything init makes), then dropping it.
// Argument 0: the texture cache as the previous build left it; 1: the cache emptied first, so
// every picture is read from its file. The screens empty the cache themselves as they are
// built, so the two stay equal unless that changes. Against the floor of the pixels the built
// scene covers.
template <class Build>
void TimeBuild(benchmark::State& state, Game& game, Build build, const char* label) {
    bool cold = state.range(0) != 0;
    ReleasePool::shared().drain();
    double covered = 0;
    {
        Scene* first = build();
        first->retain();
        ReleasePool::shared().drain();
        covered = CoveredPixels(first, kScreen);
        first->release();
    }
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) TextureCache::shared().removeAllTextures();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        Scene* scene = build();
        benchmark::DoNotOptimize(scene);
        total += Seconds(t0);
        ++runs;
        state.PauseTiming();
        ReleasePool::shared().drain();
        state.ResumeTiming();
    }
    (void)game;
    bench::reportAgainstFloor(state, runs ? total / runs : 0, covered, label);
}

void BM_BuildMainScreen(benchmark::State& state) {
    Game game;
    TimeBuild(state, game, [] { return Main_Screen::scene(); }, "main screen build");
}
BENCHMARK(BM_BuildMainScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildCarSelection(benchmark::State& state) {
    Game game;
    TimeBuild(state, game, [] { return Car_Selection::scene(); }, "car selection build");
}
BENCHMARK(BM_BuildCarSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildGallerySixCars(benchmark::State& state) {
    Game game;
    game.saveSixCars();
    TimeBuild(state, game, [] { return SaveCar_Screen::scene(); }, "gallery build with six cars");
}
BENCHMARK(BM_BuildGallerySixCars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildLevel(benchmark::State& state) {
    Game game;
    game.designCar();
    TimeBuild(state, game, [] { return Level_2::scene(); }, "level build");
}
BENCHMARK(BM_BuildLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
