// Cost of one director frame (timers, particles, skeleton, drawing) with 300 live particles and
// one skeleton over a full-screen background, next to the floor of moving the same number of
// pixels (FrameFloor.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameFloor.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonPlayer.h"

using namespace engine;

namespace {

using bench::kFramePixels;
using bench::kHeight;
using bench::kWidth;
using bench::paint;
// A fixed step, so the simulated time per frame does not depend on how fast the machine draws.
constexpr float kFrame = 1.0f / 60.0f;

// A character of a body, a head and two arms of two bones each, every part a 64 x 96 region,
// waving its arms: about the size and bone count of the main screen's character.
const char* kSkeletonJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 120, "length": 100},
    {"name": "head", "parent": "body", "x": 110, "rotation": -90},
    {"name": "armL", "parent": "body", "x": 80, "y": 50, "rotation": 150, "length": 60},
    {"name": "handL", "parent": "armL", "x": 60},
    {"name": "armR", "parent": "body", "x": 80, "y": -50, "rotation": -150, "length": 60},
    {"name": "handR", "parent": "armR", "x": 60}
  ],
  "slots": [
    {"name": "armL", "bone": "armL", "attachment": "part"},
    {"name": "handL", "bone": "handL", "attachment": "part"},
    {"name": "body", "bone": "body", "attachment": "part"},
    {"name": "armR", "bone": "armR", "attachment": "part"},
    {"name": "handR", "bone": "handR", "attachment": "part"},
    {"name": "head", "bone": "head", "attachment": "part", "color": "ffe0c0ff"}
  ],
  "skins": {"default": {
    "armL": {"part": {"x": 30, "rotation": -90, "width": 64, "height": 96}},
    "handL": {"part": {"width": 64, "height": 96}},
    "body": {"part": {"x": 50, "rotation": -90, "width": 64, "height": 96}},
    "armR": {"part": {"x": 30, "rotation": -90, "width": 64, "height": 96}},
    "handR": {"part": {"width": 64, "height": 96}},
    "head": {"part": {"width": 64, "height": 96}}
  }},
  "animations": {"wave": {"bones": {
    "armL": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 40}, {"time": 1, "angle": 0}]},
    "armR": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -40}, {"time": 1, "angle": 0}]},
    "head": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 8}, {"time": 1, "x": 0, "y": 0}]}
  }}}
})";

// The first line names the page picture that ExtrasScene writes beside the atlas, and the region
// name "part" is the attachment name used by every slot of the skeleton. Change these names
// together. The region takes the 64 x 96 corner at (0, 0) of the 128 x 128 page.
const char* kAtlas = "tavrolux_bench_page.png\nsize: 128,128\npart\n  rotate: false\n  xy: 0, 0\n  size: 64, 96\n"
                     "  orig: 64, 96\n  offset: 0, 0\n  index: -1\n";

// Writes `text` to a file in the temporary folder and returns its path.
std::string temporaryFile(const char* name, const char* text) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the path is handed out. An older file of the same name is
    // overwritten.
    std::ofstream(path) << text;
    return path;
}

// The scene on the director: a full-screen background, 300 live particles, the character.
struct ExtrasScene {
    RefPtr<Texture> background, spark;
    // Borrowed pointers: both nodes are children of the scene and are valid only while it lives.
    ParticleSystem* particles = nullptr;
    SkeletonPlayer* character = nullptr;

    // The order matters: the page, skeleton and atlas files are written before the character is
    // loaded from them, and the scene is run in before anything is measured.
    ExtrasScene() {
        background = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.4, 0.7, 1.0);
            cairo_paint(cr);
        });
        // White, fading from opaque at the centre to clear at radius 16, the edge of the 32 x 32
        // picture, so the particle's own colour decides the tint.
        spark = paint(32, 32, [](cairo_t* cr) {
            cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
        // The page picture beside the atlas.
        RefPtr<Texture> page = paint(128, 128, [](cairo_t* cr) {
            // Leaves a clear margin of 2 pixels on each side of the 64 x 96 region.
            cairo_rectangle(cr, 2, 2, 60, 92);
            cairo_set_source_rgb(cr, 0.9, 0.3, 0.2);
            cairo_fill(cr);
        });
        cairo_surface_write_to_png(page->surface(),
                                   (std::filesystem::temp_directory_path() / "tavrolux_bench_page.png").c_str());
        std::string json = temporaryFile("tavrolux_bench_character.json", kSkeletonJson);
        std::string atlas = temporaryFile("tavrolux_bench_character.atlas", kAtlas);

        EmitterConfig c;
        // Without this cap 300 particles a second living 2 s would settle at 600; the cap is what
        // holds the load at about 300.
        c.maxParticles = 300;
        c.lifespan = 2.0f;
        c.emissionRate = 300.0f;  // fills the cap in one second, then replaces the dying
        c.angle = 90.0f;
        c.angleVariance = 60.0f;
        c.gravity.speed = 120.0f;
        c.gravity.speedVariance = 40.0f;
        c.gravity.gravity = {0.0f, -60.0f};
        c.sourcePositionVariance = {300.0f, 20.0f};
        // Particles shrink as they age: one of size 32 covers 1024 pixels at birth and 144 at its
        // final size of 12. The covered area therefore depends on the ages in the frame and has to
        // be summed anew each time.
        c.startSize = 32.0f;
        c.startSizeVariance = 8.0f;
        c.finishSize = 12.0f;
        c.startSpinVariance = 180.0f;
        c.finishSpin = 360.0f;
        c.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
        c.startColorVariance = {0.0f, 0.2f, 0.2f, 0.0f};
        c.finishColor = {1.0f, 0.2f, 0.1f, 0.0f};
        c.blendSource = 770;
        c.blendDestination = 1;

        Director& director = Director::shared();
        // The benchmark library may call the benchmark function several times, so any scene still
        // on the director is ended before a new one is run.
        director.end();
        Scene* scene = Scene::create();
        Sprite* bg = Sprite::createWithTexture(background.get());
        bg->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(bg);
        particles = ParticleSystem::createWithConfig(c, spark.get());
        particles->setPosition(512, 200);
        scene->addChild(particles, 1);
        character = SkeletonPlayer::createWithFile(json, atlas, 1.0f);
        character->setPosition(354, 338);
        character->setScale(0.6f);
        // The wave animation is 1 s long, so at this speed one loop takes about 1.43 s.
        character->setTimeScale(0.7f);
        character->setAnimation(0, "wave", true);
        scene->addChild(character, 2);
        director.runWithScene(scene);
        // 150 steps of 1/60 s are 2.5 s. That is past the 1 s needed to fill the cap and the 2 s
        // lifespan, so measuring starts when dying particles are already being replaced.
        for (int i = 0; i < 150; ++i) director.mainLoop(kFrame);
    }
    // The body runs before the members are destroyed, so the director lets go of the scene while
    // the background and spark textures are still held here.
    ~ExtrasScene() { Director::shared().end(); }

    // Pixels the frame's quads cover: the background, each particle's square, six parts.
    double coveredPixels() const {
        // 0.36 is 0.6 squared, as both sides shrink: six parts of 64 x 96 come to about 13271
        // pixels, on top of the 786432 of the background.
        double px = kFramePixels + 6.0 * 64 * 96 * 0.36;  // the character is drawn at scale 0.6
        // Size is the side of the square, and spin does not change its area. Overlapping squares
        // count in full, because each one is drawn.
        for (const Particle& p : particles->emitter().particles()) px += double(p.size) * p.size;
        return px;
    }
};

void BM_ParticlesAndSkeletonFrame(benchmark::State& state) {
    ExtrasScene scene;
    double total = 0, covered = 0;
    long frames = 0;
    // The loop is written out instead of using meanSeconds, because the covered pixels must be
    // read after every frame but kept out of the measured time. The reported frame_ms comes from
    // this clock; the library's own time column also includes the pixel count.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Director::shared().mainLoop(kFrame);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        covered += scene.coveredPixels();
        ++frames;
    }
    // The live count after the last frame, a check that the load really was near 300.
    state.counters["particles"] = scene.particles->getParticleCount();
    // Both values are means per frame. With no iterations the time is 0 and the area one full
    // frame, which avoids dividing by zero here and in the ratios.
    bench::reportAgainstFloor(state, frames ? total / frames : 0, frames ? covered / frames : kFramePixels,
                              "director frame with 300 particles and a skeleton");
    ReleasePool::shared().drain();
}
BENCHMARK(BM_ParticlesAndSkeletonFrame)->Unit(benchmark::kMillisecond);

}  // namespace
