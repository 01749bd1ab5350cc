// Cost of drawing one busy frame, next to the floor of moving the same number of pixels.
// The same scene is drawn twice: as quads handed to the renderer directly, and as sprites of a
// scene run by the director (a whole frame: timers, actions, drawing, the release pool). Further: a capture of the frame
// saved as PNG, and one finger move of stamps into the drawing canvas.
//
// The scene: one opaque and two translucent full-screen layers, then 100 sprites of
// 128 x 128: 60 unscaled, 30 at the button stretch (1, 1.25) and 10 turning a little every
// frame. Floor: a memcpy of one 1024 x 768 ARGB32 frame, scaled to the pixel count the frame
// covers; also a pixman OVER of a full frame, scaled the same way. Counters per run:
// frame_ms, floor_ms (memcpy), ratio (frame / memcpy floor), over_floor_ms, over_ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "FrameFloor.h"

using namespace engine;
using namespace bench;

namespace {

struct BusyScene {
    RefPtr<Texture> background, veil, clouds;
    std::vector<RefPtr<Texture>> sprites;
    double coveredPixels = 0;

    BusyScene() {
        background = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.4, 0.7, 1.0);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.8, 0.3);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
        // A popup veil: 50 % black everywhere.
        veil = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_paint(cr);
        });
        // Scenery with soft alpha: hills opaque at the bottom, fading clouds above.
        clouds = paint(kWidth, kHeight, [](cairo_t* cr) {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 0.6);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.5, 0.1, 1.0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        });
        for (int i = 0; i < 4; ++i) {
            sprites.push_back(paint(128, 128, [i](cairo_t* cr) {
                cairo_arc(cr, 64, 64, 60, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.2 * i, 0.5, 1 - 0.2 * i, 1);
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 6);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                cairo_stroke(cr);
            }));
        }
        coveredPixels = 3 * kFramePixels + 60 * 128.0 * 128 + 30 * 128.0 * 160 + 10 * 128.0 * 128;
    }

    // Parts of the frame, for measuring them one at a time.
    enum Part { kOpaqueLayer = 1, kTranslucentLayers = 2, kPlainSprites = 4, kStretchedSprites = 8, kTurningSprites = 16, kAll = 31 };
    static double partPixels(int part) {
        switch (part) {
            case kOpaqueLayer: return kFramePixels;
            case kTranslucentLayers: return 2 * kFramePixels;
            case kPlainSprites: return 60 * 128.0 * 128;
            case kStretchedSprites: return 30 * 128.0 * 160;
            case kTurningSprites: return 10 * 128.0 * 128;
        }
        return 0;
    }

    void draw(Renderer& r, int frame, int parts = kAll) const {
        auto full = [&](const Texture* t, int part) {
            if (!(parts & part)) return;
            QuadDraw q;
            q.texture = t;
            q.source = Rect(0, 0, kWidth, kHeight);
            r.drawQuad(q);
        };
        full(background.get(), kOpaqueLayer);
        full(clouds.get(), kTranslucentLayers);
        for (int i = 0; i < 100; ++i) {
            int part = i < 60 ? kPlainSprites : i < 90 ? kStretchedSprites : kTurningSprites;
            if (!(parts & part)) continue;
            QuadDraw q;
            q.texture = sprites[i % sprites.size()].get();
            q.source = Rect(0, 0, 128, 128);
            float x = 40.0f + (i % 10) * 96.0f;
            float y = 40.0f + (i / 10) * 64.0f;
            if (i % 5 == 1) q.tint = {79, 121, 10};
            if (i < 60) {
                q.toWorld = Affine::translation(x - 64, y - 64);
            } else if (i < 90) {
                q.toWorld = Affine::translation(x, y) * Affine::scaling(1, 1.25f) *
                            Affine::translation(-64, -64);
            } else {
                float angle = degreesToRadians(float(frame % 360) + 7.0f * i);
                float c = std::cos(angle), s = std::sin(angle);
                q.toWorld = Affine::translation(x, y) * Affine{c, -s, s, c, 0, 0} *
                            Affine::translation(-64, -64);
            }
            r.drawQuad(q);
        }
        full(veil.get(), kTranslucentLayers);
    }
};

void BM_BusyFrameRenderer(benchmark::State& state) {
    BusyScene scene;
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    Renderer renderer;
    int n = 0;
    // Two warm-up frames fill the caches of tinted and pre-scaled copies, as a running game has.
    for (; n < 2; ++n) {
        renderer.begin(frame);
        scene.draw(renderer, n);
        renderer.end();
    }
    double seconds = meanSeconds(state, [&] {
        renderer.begin(frame);
        scene.draw(renderer, n++);
        renderer.end();
    });
    reportAgainstFloor(state, seconds, scene.coveredPixels, "renderer frame");
    cairo_surface_destroy(frame);
    ReleasePool::shared().drain();
}
BENCHMARK(BM_BusyFrameRenderer)->Unit(benchmark::kMillisecond);

// One part of the busy frame alone (argument: BusyScene::Part), to see where the time goes.
void BM_FramePart(benchmark::State& state) {
    static const char* names[] = {"", "opaque layer", "translucent layers", "", "plain sprites", "", "", "",
                                  "stretched sprites", "", "", "", "", "", "", "", "turning sprites"};
    int part = static_cast<int>(state.range(0));
    BusyScene scene;
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    Renderer renderer;
    int n = 0;
    auto drawFrame = [&] {
        renderer.begin(frame);
        scene.draw(renderer, n++, part);
        renderer.end();
    };
    drawFrame();
    drawFrame();
    double seconds = meanSeconds(state, [&] {
        drawFrame();
    });
    reportAgainstFloor(state, seconds, BusyScene::partPixels(part), names[part]);
    cairo_surface_destroy(frame);
}
BENCHMARK(BM_FramePart)
    ->Arg(BusyScene::kOpaqueLayer)
    ->Arg(BusyScene::kTranslucentLayers)
    ->Arg(BusyScene::kPlainSprites)
    ->Arg(BusyScene::kStretchedSprites)
    ->Arg(BusyScene::kTurningSprites)
    ->Unit(benchmark::kMillisecond);

// The busy scene as nodes: full-screen sprites and 100 sprites, 10 of them turning.
struct BusyNodes {
    RefPtr<Scene> scene;
    std::vector<Sprite*> turning;

    explicit BusyNodes(const BusyScene& pictures) {
        scene = Scene::create();
        auto full = [&](const Texture* t) {
            Sprite* s = Sprite::createWithTexture(const_cast<Texture*>(t));
            s->setPosition(kWidth / 2.0f, kHeight / 2.0f);
            scene->addChild(s);
        };
        full(pictures.background.get());
        full(pictures.clouds.get());
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(pictures.sprites[i % pictures.sprites.size()].get());
            s->setPosition(40.0f + (i % 10) * 96.0f, 40.0f + (i / 10) * 64.0f);
            if (i % 5 == 1) s->setColor({79, 121, 10});
            if (i >= 60 && i < 90) s->setScale(1, 1.25f);
            if (i >= 90) turning.push_back(s);
            scene->addChild(s);
        }
        full(pictures.veil.get());
    }
};

void BM_BusyFrameNodes(benchmark::State& state) {
    BusyScene pictures;
    BusyNodes nodes(pictures);
    Director& director = Director::shared();
    director.runWithScene(nodes.scene.get());
    int n = 0;
    // A whole frame of the director: timers, actions, drawing, the release pool.
    auto frame = [&] {
        for (size_t i = 0; i < nodes.turning.size(); ++i) nodes.turning[i]->setRotation(float(n % 360) + 7.0f * i);
        director.mainLoop(1.0 / 60.0);
        ++n;
    };
    frame();
    frame();
    double seconds = meanSeconds(state, [&] {
        frame();
    });
    reportAgainstFloor(state, seconds, pictures.coveredPixels, "director frame");
    director.end();
}
BENCHMARK(BM_BusyFrameNodes)->Unit(benchmark::kMillisecond);

// The share photo: the whole busy scene captured into a 1024 x 768 render texture, made an
// image and saved as PNG with alpha. Floor: memcpy of the covered pixels plus one frame.
void BM_CaptureAndSavePng(benchmark::State& state) {
    BusyScene pictures;
    BusyNodes nodes(pictures);
    std::string path = (std::filesystem::temp_directory_path() / "tavrolux-bench-capture.png").string();
    double seconds = meanSeconds(state, [&] {
        RefPtr<RenderTexture> rt = RenderTexture::create(kWidth, kHeight);
        rt->visit(nodes.scene.get());
        RefPtr<Image> image = rt->newImage();
        bool saved = image->saveToFile(path);
        benchmark::DoNotOptimize(saved);
        rt.reset();
        image.reset();
        ReleasePool::shared().drain();
    });
    std::filesystem::remove(path);
    reportAgainstFloor(state, seconds, pictures.coveredPixels + kFramePixels, "capture and save");
}
BENCHMARK(BM_CaptureAndSavePng)->Unit(benchmark::kMillisecond);

// One finger move on the canvas: 40 stamps of the brush at scale 0.6 along a stroke, between
// one begin and one end. Floor: memcpy of the stamped pixels.
void BM_StrokeStamping(benchmark::State& state) {
    RefPtr<Texture> brush = paint(64, 64, [](cairo_t* cr) {
        cairo_arc(cr, 32, 32, 30, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    });
    RefPtr<RenderTexture> canvas = RenderTexture::create(726, 468);
    RefPtr<Node> board = Node::create();
    Sprite* stamp = Sprite::createWithTexture(brush.get());
    stamp->setScale(0.6f);
    stamp->setColor({79, 121, 10});
    board->addChild(stamp);
    int n = 0;
    double seconds = meanSeconds(state, [&] {
        canvas->begin();
        for (int i = 0; i < 40; ++i, ++n) {
            stamp->setPosition(50.0f + (n % 600), 100.0f + 0.3f * (n % 900));
            canvas->visit(stamp);
        }
        canvas->end();
    });
    double stampPixels = 40 * (64 * 0.6) * (64 * 0.6);
    reportAgainstFloor(state, seconds, stampPixels, "stroke of 40 stamps");
}
BENCHMARK(BM_StrokeStamping)->Unit(benchmark::kMicrosecond);

}  // namespace
