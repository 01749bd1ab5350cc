// Cost of the game's screens with the generated assets, one row a screen state: the cost of
// building each screen (its scene, everything its set-up makes and the first frame that shows
// it, with an empty texture cache, as on a first visit) and the cost of one frame (timers,
// actions, physics, drawing, the release pool) in each state a child sees for a while.
//
// Every figure is measured against a floor taken in the same run, so figures from different
// machines compare by their ratio:
//   floor  a frame against a memcpy of the pixels every visible picture covers on the screen
//          (clipped to it and to scroll windows; CoveredPixels.h);
//   png    a build against one decode of a full-frame (1024 x 768) PNG picture of the game.
//
//   screens_bench                  a readable table, with the goal of each row
//   screens_bench --table          one line a row and nothing else:
//                                  name<TAB>ms-min<TAB>ms-median<TAB>ratio-median<TAB>floor|png
//   screens_bench --runs N         runs a row (default 5); min and median are over the runs
//   screens_bench --only NAME...   only these rows
//
// Run it on one core (taskset -c N) for figures that compare between changes.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/design/Phase_1.h"
#include "Classes/levels/Game_Over.h"
#include "Classes/levels/Level_2.h"
#include "Classes/levels/Level_3.h"
#include "Classes/levels/Level_4.h"
#include "Classes/levels/Pause_screen.h"
#include "Classes/screens/Car_Selection.h"
#include "Classes/screens/LanguageSelection.h"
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
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const Rect kScreen(0, 0, bench::kWidth, bench::kHeight);

using bench::CoveredPixels;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The game on the headless director with the generated assets, a fresh writable folder and
// store, and sounds recorded (and forgotten every frame). One per row.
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

    // Runs `scene` (the first one) or replaces whatever runs, and draws its first frame.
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
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    void frame() {
        Director::shared().mainLoop(kFrame);
        sound_->clear();
    }
    static TouchPoint view(Vec2 p) { return {0, p.x, bench::kHeight - p.y}; }
    void down(Vec2 p) { Director::shared().handleTouchesBegin({view(p)}); }
    void up(Vec2 p) { Director::shared().handleTouchesEnd({view(p)}); }
    void tap(Vec2 p) {
        down(p);
        frame();
        up(p);
        frame();
    }

    // `count` saved cars in slots 0.., oldest first, with their three files as a level leaves
    // them.
    void saveCars(int count) {
        Initialise_Slots_On_First_Launch();
        std::vector<int> order;
        for (int slot = 0; slot < count; ++slot) {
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
    void designCar(bool withHelp = false) {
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
        Help_On = !withHelp;  // false: the help overlay opens over the first drive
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

// ---- floors -----------------------------------------------------------------------------------

// The full-frame picture whose decode is the unit of a build: a screen background, as the
// game's PNG decoder (cairo's) reads it from memory.
constexpr const char* kFloorPicture = "carselection_i_pad.png";

struct PngReader {
    const std::string* data;
    size_t offset;
};

double PngDecodeSeconds() {
    static const std::string bytes = [] {
        std::ifstream in(std::string(TAVROLUX_ASSET_ROOT) + "/" + kFloorPicture, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }();
    auto read = [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<PngReader*>(closure);
        if (r->offset + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data->data() + r->offset, length);
        r->offset += length;
        return CAIRO_STATUS_SUCCESS;
    };
    constexpr int kReps = 5;
    auto t0 = Clock::now();
    for (int i = 0; i < kReps; ++i) {
        PngReader reader{&bytes, 0};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read, &reader);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "screens_bench: cannot decode %s\n", kFloorPicture);
        }
        cairo_surface_destroy(s);
    }
    return Seconds(t0) / kReps;
}

// ---- rows -------------------------------------------------------------------------------------

enum class Floor { Memcpy, Png };

// One run of a row: its mean cost and the floor taken right after it; for a build, the
// picture files it read and decoded, on average.
struct Run {
    double seconds = 0;
    double floorSeconds = 0;
    double pictures = -1;
};

struct Row {
    const char* name;
    bool extra;  // not a screen state: left out of --table
    Floor floor;
    double goal;  // the ratio to reach
    const char* what;
    std::function<std::vector<Run>(int runs)> measure;
};

// Frames in one state: `start` (untimed) brings the screen to it, `expired` says when the
// state is over (the scroll has ended, the popup is up) and `start` runs again, untimed;
// `beforeFrame` feeds the input of a frame. The pixels covered are counted, untimed, every
// few frames.
struct FrameState {
    std::function<void()> start;
    std::function<bool()> expired = [] { return false; };
    std::function<void()> beforeFrame = {};
    int framesPerRun = 60;
};

std::vector<Run> TimeFrames(Game& game, int runs, const FrameState& s) {
    s.start();
    std::vector<Run> out;
    for (int r = 0; r < runs; ++r) {
        double total = 0, covered = 0;
        int counted = 0;
        for (int i = 0; i < s.framesPerRun; ++i) {
            if (s.expired()) s.start();
            if (s.beforeFrame) s.beforeFrame();
            auto t0 = Clock::now();
            game.frame();
            total += Seconds(t0);
            if (i % 8 == 0) {
                covered += CoveredPixels(Director::shared().getRunningScene(), kScreen);
                ++counted;
            }
        }
        double pixels = counted ? covered / counted : 0;
        out.push_back({total / s.framesPerRun, bench::memcpyFrameSeconds() * pixels / bench::kFramePixels});
    }
    return out;
}

// Builds of a screen over the one before, with what it left in the texture cache (a replay,
// the next level): `before` (untimed) brings the screen before to the state it is left from;
// the build and its first frame, which also lets the screen before go, are timed.
std::vector<Run> TimeBuildsOver(Game& game, int runs, const std::function<void()>& before,
                                const std::function<Scene*()>& build, int buildsPerRun = 3) {
    std::vector<Run> out;
    for (int r = 0; r < runs; ++r) {
        double total = 0, pictures = 0;
        for (int i = 0; i < buildsPerRun; ++i) {
            before();
            ReleasePool::shared().drain();
            unsigned long loads = TextureCache::shared().loads();
            auto t0 = Clock::now();
            Director::shared().replaceScene(build());
            game.frame();
            total += Seconds(t0);
            pictures += static_cast<double>(TextureCache::shared().loads() - loads);
        }
        out.push_back({total / buildsPerRun, PngDecodeSeconds(), pictures / buildsPerRun});
    }
    return out;
}

// Builds of a screen from an empty texture cache: the scene, its set-up and the first frame
// that shows it. What ran before is replaced by an empty scene first, untimed, so the cost of
// tearing the previous screen down is not counted.
std::vector<Run> TimeBuilds(Game& game, int runs, const std::function<Scene*()>& build, int buildsPerRun = 3,
                            const std::function<void()>& beforeEach = {}) {
    auto before = [&] {
        game.show<Node>(Scene::create());
        if (beforeEach) beforeEach();
        TextureCache::shared().removeAllTextures();
    };
    return TimeBuildsOver(game, runs, before, build, buildsPerRun);
}

// The screen shown and left to settle for `frames` frames: a state with no end.
template <class Screen>
FrameState Settled(Game& game, int frames, const std::function<void()>& then = {}) {
    FrameState s;
    s.start = [&game, frames, then] {
        game.show<Screen>(Screen::scene());
        game.frames(frames);
        if (then) then();
    };
    return s;
}

template <class Screen>
std::function<Scene*()> Builder() {
    return [] { return Screen::scene(); };
}

// Screen points of the level's controls (they keep them while the layer scrolls).
constexpr Vec2 kForward{890, 40};
constexpr Vec2 kPause{86, 700};

// The level built and settled: the back key is on and the car stands on the road.
Level_2* OpenLevel(Game& game) {
    Level_2* level = game.show<Level_2>(Level_2::scene());
    game.wait(1.5);
    return level;
}

// The car reaches the finish: the veil, the stars, the fireworks; the complete popup a
// second later.
void Finish(Level_2* level) {
    level->finishReached = 1;
    level->setTouchEnabled(false);
    level->Auto_Stop();
}

// The brush tool with the grey brush and the middle size.
void ChooseBrush(Game& game) {
    game.tap({397, 720});  // its panel flies in
    game.frames(72);
    game.tap({975, 440});
    game.tap({69, 406});
}

// A finger going to and fro across the car, 8 points a frame (480 points a second), with a
// slow wave up and down.
Vec2 FingerAt(long n) {
    long phase = n % 150;
    float along = phase < 75 ? static_cast<float>(phase) : static_cast<float>(150 - phase);
    return {200.0f + 8.0f * along, 420.0f + 100.0f * std::sin(static_cast<float>(n) / 40.0f)};
}

constexpr double kBuildGoal = 6, kFrameGoal = 6;

// A level's build, and its frames while forward is held (until the finish or x 9000, then the
// level starts again, untimed).
template <class Level>
Row LevelBuildRow(const char* name, bool extra, const char* what) {
    return {name, extra, Floor::Png, kBuildGoal, what, [](int runs) {
                Game game;
                game.designCar();
                return TimeBuilds(game, runs, Builder<Level>());
            }};
}

// A level built over the first level, left as `leave` (untimed) leaves it, as the popups'
// restart and next buttons build it.
template <class Level>
Row LevelOverRow(const char* name, const char* what, void (*leave)(Game&)) {
    return {name, true, Floor::Png, kBuildGoal, what, [leave](int runs) {
                Game game;
                game.designCar();
                auto before = [&] {
                    leave(game);
                    Replay_On = true;
                };
                return TimeBuildsOver(game, runs, before, Builder<Level>());
            }};
}

template <class Level>
Row LevelDrivingRow(const char* name, bool extra, const char* what) {
    return {name, extra, Floor::Memcpy, kFrameGoal, what, [](int runs) {
                Game game;
                game.designCar();
                Level* level = nullptr;
                FrameState s;
                s.start = [&] {
                    level = game.show<Level>(Level::scene());
                    game.down(kForward);
                    game.frames(30);  // the car has landed on the road and rolls
                };
                s.expired = [&] { return level->finishReached != 0 || level->carSprite->getPositionX() > 9000; };
                s.framesPerRun = 180;
                auto out = TimeFrames(game, runs, s);
                game.up(kForward);
                return out;
            }};
}

std::vector<Row> Rows() {
    return {
        LevelBuildRow<Level_2>("level-build", false, "first level, the car of the design scene"),
        {"gallery-build-20", false, Floor::Png, kBuildGoal, "gallery with 20 saved cars",
         [](int runs) {
             Game game;
             game.saveCars(20);
             return TimeBuilds(game, runs, Builder<SaveCar_Screen>());
         }},
        {"design-build", false, Floor::Png, kBuildGoal, "design scene, a new car",
         [](int runs) {
             Game game;
             return TimeBuilds(game, runs, Builder<Phase_1>());
         }},
        {"main-build", false, Floor::Png, kBuildGoal, "main screen",
         [](int runs) {
             Game game;
             return TimeBuilds(game, runs, Builder<Main_Screen>());
         }},
        {"car-selection-build", false, Floor::Png, kBuildGoal, "car selection",
         [](int runs) {
             Game game;
             return TimeBuilds(game, runs, Builder<Car_Selection>());
         }},
        LevelDrivingRow<Level_2>("level-driving", false, "first level, forward held, the camera following"),
        {"level-fireworks", false, Floor::Memcpy, kFrameGoal, "the finish: veil, stars, fireworks, fountains",
         [](int runs) {
             Game game;
             game.designCar();
             FrameState s;
             s.start = [&] {
                 Finish(OpenLevel(game));
                 game.frames(6);  // the first bursts are under way
             };
             s.expired = [] { return Level2_Complete != nullptr; };
             s.framesPerRun = 48;
             return TimeFrames(game, runs, s);
         }},
        {"level-complete-popup", false, Floor::Memcpy, kFrameGoal, "the level complete popup over the fireworks",
         [](int runs) {
             Game game;
             game.designCar();
             FrameState s;
             s.start = [&] {
                 Finish(OpenLevel(game));
                 game.wait(2.0);  // the popup is up and has bounced in
             };
             return TimeFrames(game, runs, s);
         }},
        {"language-popup", false, Floor::Memcpy, kFrameGoal, "the language popup over the main screen",
         [](int runs) {
             Game game;
             FrameState s;
             s.start = [&] {
                 Main_Screen* main = game.show<Main_Screen>(Main_Screen::scene());
                 game.wait(5.5);
                 game.tap(main->Lang_Btn->getParent()->convertToWorldSpace(main->Lang_Btn->getPosition()));
                 game.wait(1.0);
             };
             return TimeFrames(game, runs, s);
         }},
        {"main-idle", false, Floor::Memcpy, kFrameGoal, "main screen after its opening scroll",
         [](int runs) {
             Game game;
             return TimeFrames(game, runs, Settled<Main_Screen>(game, 330));
         }},
        {"main-scroll", false, Floor::Memcpy, kFrameGoal, "main screen during its 5 s opening scroll",
         [](int runs) {
             Game game;
             int frame = 0;
             FrameState s;
             s.start = [&] {
                 game.show<Main_Screen>(Main_Screen::scene());
                 frame = 1;
             };
             s.expired = [&] { return ++frame > 290; };
             s.framesPerRun = 120;
             return TimeFrames(game, runs, s);
         }},
        {"level-help", false, Floor::Memcpy, kFrameGoal, "the help overlay over the first drive",
         [](int runs) {
             Game game;
             FrameState s;
             s.start = [&] {
                 game.designCar(true);
                 OpenLevel(game);
             };
             return TimeFrames(game, runs, s);
         }},
        {"pause-popup", false, Floor::Memcpy, kFrameGoal, "the pause popup over the level",
         [](int runs) {
             Game game;
             game.designCar();
             FrameState s;
             s.start = [&] {
                 OpenLevel(game);
                 game.tap(kPause);
                 game.wait(1.0);
             };
             return TimeFrames(game, runs, s);
         }},
        {"design-painting", false, Floor::Memcpy, kFrameGoal, "design scene, the brush drawing a stroke",
         [](int runs) {
             Game game;
             long n = 0;
             Phase_1* design = nullptr;
             FrameState s;
             s.start = [&] {
                 design = game.show<Phase_1>(Phase_1::scene());
                 game.frames(72);  // the pencils fly in; the board takes touches after 1.1 s
                 ChooseBrush(game);
                 game.down(FingerAt(n));
                 game.frame();
             };
             s.beforeFrame = [&] { Director::shared().handleTouchesMove({Game::view(FingerAt(++n))}); };
             auto out = TimeFrames(game, runs, s);
             game.up(FingerAt(n));
             return out;
         }},
        {"design-idle", false, Floor::Memcpy, kFrameGoal, "design scene, the brush chosen, no finger",
         [](int runs) {
             Game game;
             return TimeFrames(game, runs, Settled<Phase_1>(game, 72, [&] { ChooseBrush(game); }));
         }},
        {"car-selection", false, Floor::Memcpy, kFrameGoal, "car selection, the first page settled",
         [](int runs) {
             Game game;
             return TimeFrames(game, runs, Settled<Car_Selection>(game, 300));
         }},
        {"gallery-20", false, Floor::Memcpy, kFrameGoal, "gallery with 20 saved cars, the first page",
         [](int runs) {
             Game game;
             game.saveCars(20);
             return TimeFrames(game, runs, Settled<SaveCar_Screen>(game, 60));
         }},
        {"gallery-first-build-20", true, Floor::Png, kBuildGoal, "gallery with 20 saved cars, no thumbnails yet",
         [](int runs) {
             Game game;
             game.saveCars(20);
             return TimeBuilds(game, runs, Builder<SaveCar_Screen>(), 3, [] {
                 std::filesystem::remove_all(FileUtils::shared().writablePath() + "picture-cache");
             });
         }},
        {"language-popup-build", true, Floor::Png, kBuildGoal, "the language popup opened over the main screen",
         [](int runs) {
             Game game;
             Main_Screen* main = game.show<Main_Screen>(Main_Screen::scene());
             game.wait(5.5);
             std::vector<Run> out;
             for (int r = 0; r < runs; ++r) {
                 double total = 0;
                 constexpr int kOpens = 5;
                 for (int i = 0; i < kOpens; ++i) {
                     auto t0 = Clock::now();
                     LanguageSelection* popup = LanguageSelection::create();
                     main->addChild(popup, 100);
                     game.frame();
                     total += Seconds(t0);
                     popup->removeFromParent();
                     game.frame();
                 }
                 out.push_back({total / kOpens, PngDecodeSeconds()});
             }
             return out;
         }},
        LevelOverRow<Level_2>("level-replay-build", "first level again, from its pause popup",
                              [](Game& game) {
                                  OpenLevel(game);
                                  game.tap(kPause);
                                  game.wait(0.5);
                              }),
        LevelOverRow<Level_3>("level-next-build", "second level, from the first's complete popup",
                              [](Game& game) {
                                  Finish(OpenLevel(game));
                                  game.wait(2.0);
                              }),
        LevelBuildRow<Level_3>("level3-build", true, "second level, the car of the design scene"),
        LevelBuildRow<Level_4>("level4-build", true, "third level, the car of the design scene"),
        LevelDrivingRow<Level_3>("level3-driving", true, "second level, forward held, the camera following"),
        LevelDrivingRow<Level_4>("level4-driving", true, "third level, forward held, the camera following"),
        {"level-physics", true, Floor::Memcpy, 0, "the level's Box2D step alone, against a full frame",
         [](int runs) {
             Game game;
             game.designCar();
             Level_2* level = nullptr;
             auto start = [&] {
                 level = game.show<Level_2>(Level_2::scene());
                 game.down(kForward);
                 game.frames(30);
             };
             start();
             std::vector<Run> out;
             for (int r = 0; r < runs; ++r) {
                 double total = 0;
                 constexpr int kSteps = 300;
                 for (int i = 0; i < kSteps; ++i) {
                     if (level->physics->chassisBody->GetPosition().x * PTM_RATIO > 9000) start();
                     auto t0 = Clock::now();
                     level->physics->Step(static_cast<float>(kFrame));
                     total += Seconds(t0);
                 }
                 out.push_back({total / kSteps, bench::memcpyFrameSeconds()});
             }
             game.up(kForward);
             return out;
         }},
    };
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool table = false;
    int runs = 5;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--table") {
            table = true;
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--only") {
            while (i + 1 < argc && argv[i + 1][0] != '-') only.emplace_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--table] [--runs N] [--only ROW...]\n", argv[0]);
            return 2;
        }
    }
    std::vector<Row> rows = Rows();
    for (const std::string& name : only) {
        if (std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return name == r.name; })) {
            std::fprintf(stderr, "screens_bench: no row '%s'\n", name.c_str());
            return 2;
        }
    }
    if (!table) {
        std::printf("%-22s %9s %9s %9s %8s %6s %5s  %s\n", "row", "ms min", "ms median", "floor ms", "ratio", "of",
                    "goal", "state");
    }
    for (const Row& row : rows) {
        if (!only.empty() ? std::find(only.begin(), only.end(), row.name) == only.end() : table && row.extra) continue;
        std::vector<Run> results = row.measure(runs);
        std::vector<double> ms, ratios, floors, pictures;
        for (const Run& r : results) {
            ms.push_back(r.seconds * 1e3);
            floors.push_back(r.floorSeconds * 1e3);
            ratios.push_back(r.floorSeconds > 0 ? r.seconds / r.floorSeconds : 0);
            if (r.pictures >= 0) pictures.push_back(r.pictures);
        }
        double ratio = Median(ratios);
        const char* kind = row.floor == Floor::Png ? "png" : "floor";
        if (table) {
            std::printf("%s\t%.3f\t%.3f\t%.2f\t%s\n", row.name, *std::min_element(ms.begin(), ms.end()), Median(ms),
                        ratio, kind);
        } else {
            std::string what = row.what;
            if (!pictures.empty()) {
                char read[48];
                std::snprintf(read, sizeof read, " (%.0f pictures read)", Median(pictures));
                what += read;
            }
            std::printf("%-22s %9.3f %9.3f %9.3f %8.2f %6s %5.1f%s  %s\n", row.name,
                        *std::min_element(ms.begin(), ms.end()), Median(ms), Median(floors), ratio, kind, row.goal,
                        row.extra || ratio <= row.goal ? " " : "!", what.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
