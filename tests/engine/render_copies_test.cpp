// The compositor's shortcuts: the whole-pixel blit loop composites exactly as pixman does, a
// frame's clear is skipped only under an opaque picture covering it, a turned picture is
// drawn from a turned copy only while it rests or turns slowly, and the turned loop's own
// shortcuts (four pixels at a time, clear cells skipped, opaque cells stored) change no pixel.
#include <gtest/gtest.h>

#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

uint32_t premultiply(uint32_t straight) {
    uint32_t a = straight >> 24;
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pre((straight >> 16) & 0xff) << 16) | (pre((straight >> 8) & 0xff) << 8) | pre(straight & 0xff);
}

TEST(BlitLoop, OverMatchesPixmanForEveryKindOfSourcePixel) {
    // Runs of clear, opaque and translucent pixels, so every path of the loop (skipped,
    // copied, blended, the scalar tail) meets every other at an odd width.
    std::mt19937 random(11);
    const int w = 37, h = 5;
    std::vector<uint32_t> source(w * h), background(w * h);
    for (int i = 0; i < w * h; ++i) {
        uint32_t kind = (i / 3) % 4;
        uint32_t straight = random() & 0x00ffffffu;
        uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
        source[i] = premultiply(straight | (alpha << 24));
        background[i] = premultiply(random());
    }
    for (uint32_t opacity : {255u, 200u, 77u, 1u}) {
        SCOPED_TRACE(opacity);
        std::vector<uint32_t> ours = background, theirs = background;
        raster::Pixels target{ours.data(), w, w, h};
        raster::blit(target, {0, 0, w, h}, source.data(), w, 0, 0, w, h, 0, 0, raster::BlitOp::Over, opacity);
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, source.data(), w * 4);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, theirs.data(), w * 4);
        pixman_color_t grey{static_cast<uint16_t>(opacity * 257), static_cast<uint16_t>(opacity * 257),
                            static_cast<uint16_t>(opacity * 257), static_cast<uint16_t>(opacity * 257)};
        pixman_image_t* mask = pixman_image_create_solid_fill(&grey);
        pixman_image_composite32(PIXMAN_OP_OVER, src, opacity == 255 ? nullptr : mask, dst, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(src);
        pixman_image_unref(dst);
        pixman_image_unref(mask);
        for (int i = 0; i < w * h; ++i) {
            ASSERT_EQ(ours[i], theirs[i]) << "pixel " << i << " source " << std::hex << source[i];
        }
    }
}

TEST(OccupancyMap, CellsAreClearOrOpaqueOnlyWhereEverySampleTheyStandForIs) {
    // 30 x 30 texels (the last cells cut by the picture's edge): clear left of x = 16, opaque
    // from there on, but for one translucent texel at (20, 20). A cell reaches 4 texels
    // before its own and 5 after (the right tap of a sample 4 texels on).
    const int w = 30, h = 30;
    std::vector<uint32_t> pixels(w * h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) pixels[j * w + i] = i < 16 ? 0u : 0xff336699u;
    }
    pixels[20 * w + 20] = 0x80203040u;
    raster::Occupancy map(pixels.data(), w, w, h);
    ASSERT_EQ(map.columns(), 8);
    ASSERT_EQ(map.rows(), 8);
    using S = raster::Occupancy::State;
    const S C = S::Clear, O = S::Opaque, M = S::Mixed;
    // Columns 0, 1 reach x <= 12; 2 to 4 reach both sides of x = 16; 5 to 7 reach x >= 16.
    // Rows and columns 3 to 6 reach the translucent texel.
    const S expected[8][8] = {
        {C, C, M, M, M, O, O, O}, {C, C, M, M, M, O, O, O}, {C, C, M, M, M, O, O, O},
        {C, C, M, M, M, M, M, O}, {C, C, M, M, M, M, M, O}, {C, C, M, M, M, M, M, O},
        {C, C, M, M, M, M, M, O}, {C, C, M, M, M, O, O, O},
    };
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) EXPECT_EQ(map.at(c * 4 + 3, r * 4), expected[r][c]) << "cell " << c << "," << r;
    }
    // A stride wider than the picture: the pixels beyond its width are not read.
    std::vector<uint32_t> wide(40 * h, 0xff000000u);
    for (int j = 0; j < h; ++j) std::copy_n(&pixels[j * w], w, &wide[j * 40]);
    raster::Occupancy strided(wide.data(), 40, w, h);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) EXPECT_EQ(strided.at(c * 4, r * 4), expected[r][c]) << "cell " << c << "," << r;
    }
}

// A windmill in miniature: clear around them, four opaque boards, translucent outlines, a hub
// and a stray shading texel, so groups of four meet clear, opaque and mixed cells.
std::vector<uint32_t> sailPicture(int w, int h) {
    std::vector<uint32_t> p(w * h, 0);
    std::mt19937 random(5);
    // Four boards about the hub, each inset from its quarter, with a two-texel outline.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int qi = i % (w / 2), qj = j % (h / 2);
            int edge = std::min({qi - 8, w / 2 - 9 - qi, qj - 8, h / 2 - 9 - qj});
            bool hub = std::abs(i - w / 2) < 3 && std::abs(j - h / 2) < 3;
            if (edge < 0 && !hub) continue;
            uint32_t straight = (random() & 0x00ffffffu);
            uint32_t alpha = hub || edge < 2 || (i == w / 4 && j == h / 4) ? 40 + random() % 200 : 255;
            p[j * w + i] = premultiply(straight | (alpha << 24));
        }
    }
    return p;
}

TEST(TurnedLoop, SkippingClearCellsStoringOpaqueOnesAndFourWideSamplingChangeNoPixel) {
    const int tw = 128, th = 112;
    std::vector<uint32_t> picture = sailPicture(tw, th);
    raster::Occupancy map(picture.data(), tw, tw, th);
    const int fw = 270, fh = 250;
    std::vector<uint32_t> background(fw * fh);
    std::mt19937 random(9);
    for (auto& p : background) p = premultiply(random());
    struct Case {
        const char* name;
        double degrees, scaleX, scaleY;
        double sway;  // of the upright, sideways: the texel rows stay level
        raster::Op op;
        uint32_t opacity;
        Color3B tint;
        raster::Box texels;
    } cases[] = {
        {"slow turn, full size", 0.3, 1.0, 1.0, 0, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"a third of a turn", 123, 1.0, 1.0, 0, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"shrunk unevenly", 37, 0.6, 0.8, 0, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"stretched", 200, 1.3, 1.2, 0, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"shrunk past the map's reach", 71, 0.35, 0.5, 0, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"translucent", 15, 0.97, 1.0, 0, raster::Op::Over, 140, Color3B::white(), {0, 0, tw, th}},
        {"tinted", 290, 0.97, 1.0, 0, raster::Op::Over, 255, Color3B{255, 128, 0}, {0, 0, tw, th}},
        {"added", 48, 1.0, 0.9, 0, raster::Op::Add, 200, Color3B::white(), {0, 0, tw, th}},
        {"erased", 95, 1.1, 1.0, 0, raster::Op::DestOut, 255, Color3B::white(), {0, 0, tw, th}},
        {"a part of the picture", 160, 0.9, 0.9, 0, raster::Op::Over, 255, Color3B::white(), {9, 7, 100, 90}},

        {"swaying sideways", 0, 0.97, 1.0, 0.07, raster::Op::Over, 255, Color3B::white(), {0, 0, tw, th}},
        {"scaled only, tinted", 0, 0.8, 1.1, 0, raster::Op::Over, 255, Color3B{100, 200, 255}, {0, 0, tw, th}},
        {"swaying, added", 0, 1.2, 0.9, -0.1, raster::Op::Add, 180, Color3B::white(), {0, 0, tw, th}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double r = c.degrees * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
        // Texel -> device: scale, turn about the part's centre, centre at (135.3, 124.6).
        double a = cs * c.scaleX, b = sn * c.scaleX, cc = (c.sway - sn) * c.scaleY, d = cs * c.scaleY;
        double pcx = (c.texels.x0 + c.texels.x1) / 2.0, pcy = (c.texels.y0 + c.texels.y1) / 2.0;
        double tx = 135.3 - (a * pcx + cc * pcy), ty = 124.6 - (b * pcx + d * pcy);
        double det = a * d - b * cc;
        raster::AffineQuad q;
        q.source = picture.data();
        q.sourceStride = tw;
        q.texels = c.texels;
        q.a = d / det, q.b = -b / det, q.c = -cc / det, q.d = a / det;
        q.tx = (cc * ty - d * tx) / det, q.ty = (b * tx - a * ty) / det;
        q.op = c.op;
        q.opacity = c.opacity;
        q.tint = c.tint;
        q.occupancy = &map;
        auto draw = [&](bool wide, bool occupancy) {
            std::vector<uint32_t> frame = background;
            raster::setTurnedRowShortcuts(wide, occupancy);
            raster::drawAffine({frame.data(), fw, fw, fh}, {0, 0, fw, fh}, {0, 0, fw, fh}, q);
            raster::setTurnedRowShortcuts(true, true);
            return frame;
        };
        const std::vector<uint32_t> plain = draw(false, false);
        EXPECT_NE(plain, background);
        for (auto [wide, occupancy] : {std::pair{true, false}, {false, true}, {true, true}}) {
            std::vector<uint32_t> fast = draw(wide, occupancy);
            int apart = 0;
            for (size_t i = 0; i < plain.size(); ++i) apart += plain[i] != fast[i];
            EXPECT_EQ(apart, 0) << "wide " << wide << ", occupancy " << occupancy;
        }
    }
}

TEST(BlitLoop, ClipsToTheClipTheTargetAndTheSource) {
    std::vector<uint32_t> pixels(8 * 6, 0), source(4 * 4, 0xff112233u);
    raster::Pixels target{pixels.data(), 8, 8, 6};
    // Half off the left edge, cut by a clip on the right.
    raster::blit(target, {0, 0, 3, 6}, source.data(), 4, 0, 0, 4, 4, -2, 1, raster::BlitOp::Copy, 255);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = y >= 1 && y < 5 && x < 2;
            EXPECT_EQ(pixels[y * 8 + x], inside ? 0xff112233u : 0u) << x << "," << y;
        }
    }
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override { surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48); }
    void TearDown() override {
        while (renderer_.isDrawing()) renderer_.end();
        cairo_surface_destroy(surface_);
        ReleasePool::shared().drain();
    }
    uint32_t at(int x, int y) {
        cairo_surface_flush(surface_);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_))[x];
    }
    static RefPtr<Texture> solid(int w, int h, uint32_t premultiplied) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(s);
        auto* p = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
        for (int i = 0; i < w * h; ++i) p[i] = premultiplied;
        cairo_surface_mark_dirty(s);
        RefPtr<Texture> t = Texture::createWithSurface(s);
        cairo_surface_destroy(s);
        return t;
    }
    static QuadDraw quad(const Texture* t, Affine toWorld) {
        QuadDraw q;
        q.texture = t;
        q.source = Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
        q.toWorld = toWorld;
        return q;
    }
    // Fills the whole frame with a colour the clear must replace.
    void paintOld() {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    cairo_surface_t* surface_ = nullptr;
    Renderer renderer_;
};

TEST_F(Frame, TheDeferredClearHappensUnlessAnOpaquePictureCoversTheFrame) {
    RefPtr<Texture> opaque = solid(64, 48, 0xff204080u);
    RefPtr<Texture> half = solid(64, 48, 0x80000000u);
    RefPtr<Texture> small = solid(10, 10, 0xff204080u);
    struct Case {
        const char* name;
        const Texture* first;  // nullptr: nothing drawn
        uint32_t corner;       // pixel (0, 0) after end()
    } cases[] = {
        {"opaque cover", opaque.get(), 0xff204080u},
        {"translucent cover", half.get(), 0xff000000u},
        {"small picture", small.get(), 0xff000000u},
        {"nothing drawn", nullptr, 0xff000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintOld();
        renderer_.begin(surface_);
        renderer_.clearBeforeDrawing({0, 0, 0, 255});
        if (c.first) renderer_.drawQuad(quad(c.first, Affine::translation(c.first == small.get() ? 20 : 0, 0)));
        renderer_.end();
        EXPECT_EQ(at(0, 0), c.corner);
        EXPECT_EQ(at(63, 47) >> 24, 0xffu);  // never the old green
        EXPECT_NE(at(40, 5), 0xff00ff00u);
    }
}

TEST_F(Frame, ATurnedPictureAtRestIsDrawnFromItsCopyAndOneTurningFastIsNot) {
    RefPtr<Texture> board = solid(20, 12, 0xffc08040u);
    // Clockwise by `degrees` about the picture's corner, placed off the pixel grid.
    auto turned = [](float degrees) {
        float r = degreesToRadians(degrees);
        return Affine::translation(30.4f, 20.7f) * Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    };
    std::vector<uint32_t> first;
    for (int frame = 0; frame < 4; ++frame) {
        renderer_.begin(surface_);
        renderer_.clear({0, 0, 0, 0});
        renderer_.resetStats();
        renderer_.drawQuad(quad(board.get(), turned(33)));
        const RenderStats stats = renderer_.stats();
        renderer_.end();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) pixels.push_back(at(x, y));
        }
        // The first draw resamples; from the second on, the copy made then is blitted, with
        // the same pixels.
        EXPECT_EQ(stats.resampled, frame == 0 ? 1 : 0) << frame;
        if (frame == 0) first = pixels;
        EXPECT_EQ(pixels, first) << frame;
    }
    // Two degrees a frame: each frame resampled, no copy made for a turn never seen again.
    for (int frame = 0; frame < 4; ++frame) {
        renderer_.begin(surface_);
        renderer_.resetStats();
        renderer_.drawQuad(quad(board.get(), turned(60.0f + 2.0f * frame)));
        EXPECT_EQ(renderer_.stats().resampled, 1) << frame;
        renderer_.end();
    }
}

TEST_F(Frame, EachPartOfAnAtlasKeepsItsOwnTurnedAndScaledCopies) {
    // An atlas of 12 parts, as the main screen's character shows its limbs: each part turned
    // at rest and each shrunk to half, every frame.
    RefPtr<Texture> atlas = solid(96, 32, 0xff408020u);
    auto part = [&](int i) { return Rect(static_cast<float>(16 * (i % 6)), static_cast<float>(16 * (i / 6)), 16, 16); };
    auto turned = [](int i) {
        float r = degreesToRadians(10.0f + 7.0f * i);
        return Affine::translation(5.3f * i, 20.6f) * Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    };
    for (int frame = 0; frame < 6; ++frame) {
        renderer_.begin(surface_);
        renderer_.resetStats();
        for (int i = 0; i < 12; ++i) {
            QuadDraw q = quad(atlas.get(), turned(i));
            q.source = part(i);
            renderer_.drawQuad(q);
            q.toWorld = Affine::translation(5.0f * i, 2) * Affine::scaling(0.5f, 0.5f);
            renderer_.drawQuad(q);
        }
        // Frame 0 resamples all 24, frame 1 makes the copies; from then on every part is
        // blitted from its own copies, none made again.
        if (frame >= 2) EXPECT_EQ(renderer_.stats().resampled, 0) << frame;
        renderer_.end();
        for (int i = 0; i < 12 && frame >= 2; ++i) {
            Affine w = turned(i);
            // The device map of the quad: world y up, the picture's rows down.
            const Texture::TurnedCopy* copy = atlas->findTurnedCopy(Color3B::white(), part(i), w.a, -w.b, -w.c, w.d);
            ASSERT_NE(copy, nullptr) << "part " << i << ", frame " << frame;
        }
    }
}

TEST(TurnedCopies, FourAPartAndTheLeastRecentlyUsedGoFirstWhenTheTexturesBudgetIsFull) {
    RefPtr<Texture> atlas = Texture::createEmpty(64, 64);
    auto keep = [&](int part, double degrees, int w, int h) {
        double r = degrees * M_PI / 180;
        atlas->keepTurnedCopy({Color3B::white(), Rect(static_cast<float>(16 * part), 0, 16, 16), std::cos(r),
                               std::sin(r), -std::sin(r), std::cos(r), 0, 0, 0, 0,
                               cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)});
    };
    auto kept = [&](int part, double degrees) {
        double r = degrees * M_PI / 180;
        return atlas->findTurnedCopy(Color3B::white(), Rect(static_cast<float>(16 * part), 0, 16, 16), std::cos(r),
                                     std::sin(r), -std::sin(r), std::cos(r)) != nullptr;
    };
    // Four parts at two turns each: all eight kept.
    for (int part = 0; part < 4; ++part) {
        keep(part, 10, 20, 20);
        keep(part, 30, 20, 20);
    }
    for (int part = 0; part < 4; ++part) EXPECT_TRUE(kept(part, 10) && kept(part, 30)) << part;
    // A fifth turn of part 0 drops part 0's oldest, no other part's.
    keep(0, 50, 20, 20);
    keep(0, 70, 20, 20);
    keep(0, 90, 20, 20);
    EXPECT_FALSE(kept(0, 10));
    EXPECT_TRUE(kept(0, 30) && kept(0, 90));
    for (int part = 1; part < 4; ++part) EXPECT_TRUE(kept(part, 10)) << part;

    // Past four of the largest turned copies' pixels (6.4 Mpx) a texture, the least
    // recently used copy goes, whichever part it shows.
    atlas->dropCopies();
    keep(1, 45, 2000, 1500);
    keep(2, 45, 2000, 1500);
    bool slow = false;
    double r = 45 * M_PI / 180;
    atlas->turnedCopy(Color3B::white(), Rect(16, 0, 16, 16), std::cos(r), std::sin(r), -std::sin(r), std::cos(r), &slow);
    keep(3, 45, 1000, 1000);
    EXPECT_TRUE(kept(1, 45));
    EXPECT_FALSE(kept(2, 45));
    EXPECT_TRUE(kept(3, 45));
}

TEST_F(Frame, APictureSwayingSidewaysIsCopiedAheadOfItsSway) {
    // A tree swaying like the main screen's: its upright tilts 0.065 degrees a frame, its
    // base stays level. A copy serves a quarter of a degree either side of its tilt, and is
    // made a little ahead, so one serves about 7 frames.
    RefPtr<Texture> tree = solid(20, 30, 0xff208040u);
    std::vector<double> copies;
    for (int frame = 0; frame < 40; ++frame) {
        float tilt = degreesToRadians(0.065f * frame);
        Affine w = Affine::translation(20.3f, 8.6f) * Affine{1, 0, std::sin(tilt), std::cos(tilt), 0, 0};
        renderer_.begin(surface_);
        renderer_.drawQuad(quad(tree.get(), w));
        renderer_.end();
        const Texture::TurnedCopy* copy =
            tree->findTurnedCopy(Color3B::white(), Rect(0, 0, 20, 30), w.a, -w.b, -w.c, w.d);
        if (frame < 2) continue;
        ASSERT_NE(copy, nullptr) << frame;
        if (copies.empty() || copies.back() != copy->c) copies.push_back(copy->c);
    }
    // 38 frames of 0.065 degrees: 2.5 degrees, a copy every 0.49.
    EXPECT_LE(copies.size(), 6u);
}

}  // namespace
