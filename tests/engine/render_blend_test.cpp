// Pixel tests of the compositor: blend modes, tint, opacity, flips, sub-rectangles, clipping,
// placement and the cached copies that must look like what they replace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Straight RGBA as a test states colours; stored premultiplied as cairo keeps them.
uint32_t premultiplied(Color4B c) {
    auto mul = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
    return (uint32_t(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

struct Pixel {
    int r, g, b, a;  // premultiplied, as stored
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

Pixel unpack(uint32_t v) {
    return {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff), int(v >> 24)};
}

bool closeTo(Pixel p, Pixel q, int tolerance) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

// A picture of w x h pixels given row by row from the top, straight RGBA.
RefPtr<Texture> makeTexture(int w, int h, const std::vector<Color4B>& pixels) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) row[x] = premultiplied(pixels[y * w + x]);
    }
    cairo_surface_mark_dirty(s);
    RefPtr<Texture> t = Texture::createWithSurface(s);
    cairo_surface_destroy(s);
    return t;
}

RefPtr<Texture> solidTexture(int w, int h, Color4B c) {
    return makeTexture(w, h, std::vector<Color4B>(w * h, c));
}

// A small target with a renderer drawing into it. Pixel coordinates: origin top left.
class Canvas : public ::testing::Test {
protected:
    void open(int w, int h, Color4B background = {0, 0, 0, 0}) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        renderer_.begin(surface_);
        renderer_.clear(background);
    }
    // Ends drawing and drops the target, for the next case of a table.
    void close() {
        while (renderer_.isDrawing()) renderer_.end();
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = nullptr;
        renderer_.resetStats();
    }
    void TearDown() override {
        close();
        ReleasePool::shared().drain();
    }
    Pixel at(int x, int y) {
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        return unpack(reinterpret_cast<uint32_t*>(data + y * stride)[x]);
    }
    // Draws the whole texture with its lower-left corner at world (x, y).
    QuadDraw quad(const Texture* t, float x, float y) {
        QuadDraw q;
        q.texture = t;
        q.source = Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh()));
        q.toWorld = Affine::translation(x, y);
        return q;
    }

    cairo_surface_t* surface_ = nullptr;
    Renderer renderer_;
};

using RendererBlend = Canvas;

struct BlendCase {
    const char* name;
    BlendMode mode;
    Color4B destination;  // straight
    Color4B source;       // straight
    float opacity;
    Pixel expected;       // premultiplied
};

TEST_F(RendererBlend, ModesCombineSourceAndDestinationByTheirFactors) {
    const BlendCase cases[] = {
        // Over: src + dst * (1 - src alpha).
        {"opaque over", BlendMode::Over, {0, 0, 255, 255}, {255, 0, 0, 255}, 1, {255, 0, 0, 255}},
        {"half over blue", BlendMode::Over, {0, 0, 255, 255}, {255, 0, 0, 128}, 1, {128, 0, 127, 255}},
        {"over transparent", BlendMode::Over, {0, 0, 0, 0}, {0, 255, 0, 128}, 1, {0, 128, 0, 128}},
        {"transparent source keeps", BlendMode::Over, {10, 20, 30, 255}, {255, 255, 255, 0}, 1, {10, 20, 30, 255}},
        // Erase: dst * (1 - src alpha); the source colour does not matter.
        {"opaque erase clears", BlendMode::Erase, {200, 100, 50, 255}, {0, 0, 0, 255}, 1, {0, 0, 0, 0}},
        {"half erase halves", BlendMode::Erase, {200, 100, 50, 255}, {255, 0, 0, 128}, 1, {100, 50, 25, 127}},
        {"clear stamp erases nothing", BlendMode::Erase, {200, 100, 50, 255}, {0, 0, 0, 0}, 1, {200, 100, 50, 255}},
        {"half opacity erase", BlendMode::Erase, {200, 100, 50, 255}, {0, 0, 0, 255}, 0.5f, {100, 50, 25, 127}},
        // Additive: src + dst, saturating.
        {"add", BlendMode::Additive, {100, 0, 50, 255}, {100, 50, 0, 255}, 1, {200, 50, 50, 255}},
        {"add saturates", BlendMode::Additive, {200, 200, 200, 255}, {100, 100, 100, 255}, 1, {255, 255, 255, 255}},
        {"add half opacity", BlendMode::Additive, {0, 0, 0, 255}, {200, 100, 0, 255}, 0.5f, {100, 50, 0, 255}},
        // Opacity multiplies the premultiplied source.
        {"half opacity over", BlendMode::Over, {0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f, {128, 128, 128, 128}},
        {"zero opacity draws nothing", BlendMode::Over, {1, 2, 3, 255}, {255, 255, 255, 255}, 0, {1, 2, 3, 255}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(4, 4, c.destination);
        RefPtr<Texture> t = solidTexture(2, 2, c.source);
        QuadDraw q = quad(t.get(), 1, 1);
        q.blend = c.mode;
        q.opacity = c.opacity;
        renderer_.drawQuad(q);
        EXPECT_TRUE(closeTo(at(1, 1), c.expected, 1)) << at(1, 1) << " expected " << c.expected;
        EXPECT_TRUE(closeTo(at(2, 2), c.expected, 1)) << at(2, 2);
        Pixel untouched = unpack(premultiplied(c.destination));
        EXPECT_TRUE(closeTo(at(0, 0), untouched, 1)) << "outside the quad " << at(0, 0);
        EXPECT_TRUE(closeTo(at(3, 3), untouched, 1)) << "outside the quad " << at(3, 3);
        close();
    }
}

TEST_F(RendererBlend, TintMultipliesSoWhiteBecomesTheTintExactly) {
    struct TintCase {
        Color4B picture;
        Color3B tint;
        Pixel expected;
    };
    const TintCase cases[] = {
        {{255, 255, 255, 255}, {79, 121, 10}, {79, 121, 10, 255}},
        {{255, 255, 255, 255}, {0, 0, 0}, {0, 0, 0, 255}},
        {{128, 128, 128, 255}, {200, 100, 0}, {100, 50, 0, 255}},  // grey darkens in proportion
        {{255, 255, 255, 128}, {255, 0, 0}, {128, 0, 0, 128}},     // alpha is kept
    };
    for (const TintCase& c : cases) {
        open(2, 2);
        RefPtr<Texture> t = solidTexture(2, 2, c.picture);
        QuadDraw q = quad(t.get(), 0, 0);
        q.tint = c.tint;
        renderer_.drawQuad(q);
        EXPECT_TRUE(closeTo(at(0, 0), c.expected, 1)) << at(0, 0) << " expected " << c.expected;
        close();
    }
}

TEST_F(RendererBlend, TintedCopyFollowsChangedPixels) {
    open(1, 1);
    RefPtr<Texture> t = solidTexture(1, 1, {255, 255, 255, 255});
    QuadDraw q = quad(t.get(), 0, 0);
    q.tint = {10, 200, 30};
    renderer_.drawQuad(q);
    EXPECT_EQ(at(0, 0), (Pixel{10, 200, 30, 255}));

    // The picture turns grey (a render texture drawn into); the same tint must follow.
    cairo_surface_flush(t->surface());
    *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(t->surface())) = 0xff808080u;
    cairo_surface_mark_dirty(t->surface());
    t->markDirty();
    renderer_.clear({0, 0, 0, 0});
    renderer_.drawQuad(q);
    EXPECT_TRUE(closeTo(at(0, 0), {5, 100, 15, 255}, 1)) << at(0, 0);
}

TEST_F(RendererBlend, ManyTintsOfOnePictureEachComeOutRight) {
    // More colours than the renderer keeps tinted copies of (colour panels show 35 tints of
    // one picture, particles many more): old copies make room, none is mixed up.
    open(1, 1);
    RefPtr<Texture> t = solidTexture(1, 1, {255, 255, 255, 255});
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            QuadDraw q = quad(t.get(), 0, 0);
            q.tint = {uint8_t(i * 2), uint8_t(255 - i), uint8_t(i % 7 * 30)};
            renderer_.drawQuad(q);
            ASSERT_EQ(at(0, 0), (Pixel{q.tint.r, q.tint.g, q.tint.b, 255})) << "round " << round << " tint " << i;
        }
}

// A 2 x 2 picture with four colours: red top left, green top right, blue bottom left,
// white bottom right.
RefPtr<Texture> quadrants() {
    return makeTexture(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
}
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

TEST_F(RendererBlend, FlipsMirrorThePictureInPlace) {
    struct FlipCase {
        bool flipX, flipY;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    };
    const FlipCase cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    RefPtr<Texture> t = quadrants();
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        open(4, 4);
        // World (1, 1) is the lower-left corner: pixels x 1..2, rows 1..2 of a 4-row target.
        QuadDraw q = quad(t.get(), 1, 1);
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        renderer_.drawQuad(q);
        EXPECT_EQ(at(1, 1), c.topLeft);
        EXPECT_EQ(at(2, 1), c.topRight);
        EXPECT_EQ(at(1, 2), c.bottomLeft);
        EXPECT_EQ(at(2, 2), c.bottomRight);
        EXPECT_EQ(at(0, 0), kClear);
        EXPECT_EQ(at(3, 3), kClear);
        close();
    }
}

TEST_F(RendererBlend, SubRectangleDrawsOnlyThatPartAtTheQuadOrigin) {
    // 4 x 2 atlas: left half red, right half the four-colour pattern.
    RefPtr<Texture> t = makeTexture(4, 2, {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255},
                                           {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    open(4, 4);
    QuadDraw q;
    q.texture = t.get();
    q.source = Rect(2, 0, 2, 2);
    q.toWorld = Affine::translation(0, 0);
    renderer_.drawQuad(q);
    EXPECT_EQ(at(0, 2), kRed);
    EXPECT_EQ(at(1, 2), kGreen);
    EXPECT_EQ(at(0, 3), kBlue);
    EXPECT_EQ(at(1, 3), kWhite);
    EXPECT_EQ(at(2, 2), kClear);  // nothing of the atlas beyond the rectangle
    EXPECT_EQ(at(0, 1), kClear);

    // A flipped sub-rectangle still shows only its own pixels.
    renderer_.clear({0, 0, 0, 0});
    q.flipX = true;
    renderer_.drawQuad(q);
    EXPECT_EQ(at(0, 2), kGreen);
    EXPECT_EQ(at(1, 2), kRed);
    EXPECT_EQ(at(2, 2), kClear);
}

TEST_F(RendererBlend, WorldPointsMapToPixelsWithYUp) {
    open(8, 6);
    RefPtr<Texture> t = solidTexture(1, 1, {255, 255, 255, 255});
    // World (3, 0) is the bottom row; a 1 x 1 quad there fills pixel (3, 5).
    renderer_.drawQuad(quad(t.get(), 3, 0));
    EXPECT_EQ(at(3, 5), kWhite);
    // A fractional position lands on the nearest whole pixel, undiluted.
    renderer_.drawQuad(quad(t.get(), 5.4f, 4.6f));
    EXPECT_EQ(at(5, 0), kWhite);
    EXPECT_EQ(at(6, 0), kClear);
    EXPECT_EQ(at(5, 1), kClear);
    EXPECT_EQ(renderer_.stats().resampled, 0);
}

TEST_F(RendererBlend, RotatedQuadFollowsItsTransform) {
    open(6, 6);
    RefPtr<Texture> t = quadrants();
    // Scale 2 and a quarter turn clockwise on screen: local x goes to world -y.
    QuadDraw q = quad(t.get(), 0, 0);
    q.toWorld = Affine{0, -2, 2, 0, 1, 5};
    renderer_.drawQuad(q);
    // A clockwise quarter turn: blue (bottom left) comes to the top left, red to the top
    // right, green to the bottom right, white to the bottom left; each 2 x 2 pixels.
    EXPECT_TRUE(closeTo(at(1, 1), kBlue, 2)) << at(1, 1);
    EXPECT_TRUE(closeTo(at(4, 1), kRed, 2)) << at(4, 1);
    EXPECT_TRUE(closeTo(at(1, 4), kWhite, 2)) << at(1, 4);
    EXPECT_TRUE(closeTo(at(4, 4), kGreen, 2)) << at(4, 4);
    EXPECT_EQ(at(0, 0), kClear);
    EXPECT_EQ(at(5, 5), kClear);
    EXPECT_EQ(renderer_.stats().resampled, 1);
}

TEST_F(RendererBlend, ResampledQuadsBlendTintAndFadeLikeBlits) {
    // The inside of a turned quad goes through the renderer's own resampling loop; its
    // colours must match what the blit path gives for the same modes.
    struct Case {
        const char* name;
        BlendMode mode;
        Color4B destination, source;
        Color3B tint;
        float opacity;
        Pixel expected;
    };
    const Case cases[] = {
        {"tinted over", BlendMode::Over, {0, 0, 255, 255}, {255, 255, 255, 255}, {79, 121, 10}, 1, {79, 121, 10, 255}},
        {"faded tint", BlendMode::Over, {0, 0, 0, 0}, {255, 255, 255, 255}, {200, 100, 50}, 0.5f, {100, 50, 25, 128}},
        {"translucent over", BlendMode::Over, {0, 0, 255, 255}, {255, 0, 0, 128}, {255, 255, 255}, 1, {128, 0, 127, 255}},
        {"erase", BlendMode::Erase, {200, 100, 50, 255}, {9, 9, 9, 128}, {255, 0, 0}, 1, {100, 50, 25, 127}},
        {"add", BlendMode::Additive, {100, 0, 50, 255}, {100, 50, 0, 255}, {255, 255, 255}, 1, {200, 50, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(64, 64, c.destination);
        RefPtr<Texture> t = solidTexture(32, 32, c.source);
        float angle = degreesToRadians(30);
        QuadDraw q = quad(t.get(), 0, 0);
        // Turned about the quad's centre, placed at the middle of the target.
        q.toWorld = Affine::translation(32, 32) *
                    Affine{std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle), 0, 0} *
                    Affine::translation(-16, -16);
        q.tint = c.tint;
        q.opacity = c.opacity;
        q.blend = c.mode;
        renderer_.drawQuad(q);
        EXPECT_EQ(renderer_.stats().resampled, 1);
        for (auto [x, y] : {std::pair{32, 32}, {26, 38}, {38, 27}})
            EXPECT_TRUE(closeTo(at(x, y), c.expected, 1)) << at(x, y) << " expected " << c.expected;
        Pixel untouched = unpack(premultiplied(c.destination));
        EXPECT_TRUE(closeTo(at(2, 2), untouched, 0)) << at(2, 2);
        close();
    }
}

TEST_F(RendererBlend, ResamplingAgreesWithCairosBilinearInside) {
    // The renderer's own resampling against cairo's, away from the outline (where the two
    // antialias differently): a tilt like the swaying trees, a tilt with a stretch, turns.
    std::vector<Color4B> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            pixels.push_back({uint8_t(x * 10), uint8_t(y * 15), uint8_t((x * y) % 256), uint8_t(255 - x * 4 - y * 3)});
    RefPtr<Texture> t = makeTexture(24, 16, pixels);
    const float tilt = std::tan(degreesToRadians(4));
    const float c30 = std::cos(degreesToRadians(30)), s30 = std::sin(degreesToRadians(30));
    struct Case {
        const char* name;
        Affine transform;  // local points -> world
        bool flipX;
    } cases[] = {
        {"tilt", Affine{1, 0, tilt, 1, 10.2f, 8.7f}, false},
        {"tilt and stretch", Affine{1.3f, 0, -tilt, 0.9f, 9.6f, 9.1f}, false},
        {"flipped tilt", Affine{1, 0, tilt, 1.2f, 10.5f, 8.2f}, true},
        {"turn", Affine{c30, -s30, s30, c30, 12.4f, 20.1f}, false},
        {"turn and scale", Affine{1.6f * c30, 1.6f * s30, -1.6f * s30, 1.6f * c30, 30.3f, 5.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(64, 48);
        QuadDraw q = quad(t.get(), 0, 0);
        q.toWorld = c.transform;
        q.flipX = c.flipX;
        renderer_.drawQuad(q);
        EXPECT_EQ(renderer_.stats().resampled, 1);

        // The same picture through cairo: texture pixel -> local (y up, flip) -> world -> pixel.
        cairo_surface_t* ref = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
        cairo_t* cr = cairo_create(ref);
        Affine local{c.flipX ? -1.0f : 1.0f, 0, 0, -1, c.flipX ? 24.0f : 0.0f, 16};
        Affine toPixel = Affine{1, 0, 0, -1, 0, 48} * c.transform * local;
        cairo_matrix_t m = {toPixel.a, toPixel.b, toPixel.c, toPixel.d, toPixel.tx, toPixel.ty};
        cairo_set_matrix(cr, &m);
        cairo_set_source_surface(cr, t->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, 24, 16);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(ref);

        Affine toTexel = toPixel.inverted();
        int compared = 0, worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                Vec2 uv = toTexel.apply({x + 0.5f, y + 0.5f});
                if (uv.x < 2 || uv.x > 22 || uv.y < 2 || uv.y > 14) continue;  // near the outline
                auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ref) + y * cairo_image_surface_get_stride(ref));
                Pixel want = unpack(row[x]), got = at(x, y);
                worst = std::max({worst, std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b),
                                  std::abs(want.a - got.a)});
                ++compared;
            }
        EXPECT_GT(compared, 100);
        EXPECT_LE(worst, 4);
        cairo_surface_destroy(ref);
        close();
    }
}

TEST_F(RendererBlend, TurnedAndScaledQuadsStayInsideTheirBox) {
    // A sub-rectangle at the picture's bottom-right corner, at many angles, scales and flips:
    // nothing lands outside the quad's box (and, under the address sanitizer, no read
    // leaves the picture).
    std::vector<Color4B> pixels(7 * 5, Color4B{255, 255, 255, 255});
    RefPtr<Texture> t = makeTexture(7, 5, pixels);
    const Color4B sentinel{1, 2, 3, 255};
    for (float degrees : {0.0f, 13.0f, 45.0f, 90.0f, 137.0f, 180.0f, 270.0f, 333.0f})
        for (float scale : {0.37f, 1.0f, 2.6f})
            for (int flips = 0; flips < 4; ++flips) {
                SCOPED_TRACE(::testing::Message() << degrees << " deg, scale " << scale << ", flips " << flips);
                open(48, 48, sentinel);
                QuadDraw q;
                q.texture = t.get();
                q.source = Rect(3, 2, 4, 3);
                q.flipX = flips & 1;
                q.flipY = flips & 2;
                float r = degreesToRadians(degrees), c = std::cos(r) * scale, s = std::sin(r) * scale;
                q.toWorld = Affine::translation(24.3f, 23.8f) * Affine{c, -s, s, c, 0, 0} * Affine::translation(-2, -1.5f);
                renderer_.drawQuad(q);
                Rect box = transformRect(q.toWorld, Rect(0, 0, 4, 3));
                int inked = 0;
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 48; ++x) {
                        if (at(x, y) == unpack(premultiplied(sentinel))) continue;
                        ++inked;
                        float wx = x + 0.5f, wy = 48 - (y + 0.5f);  // the pixel centre in world points
                        EXPECT_TRUE(wx > box.minX() - 1 && wx < box.maxX() + 1 && wy > box.minY() - 1 &&
                                    wy < box.maxY() + 1)
                            << "pixel " << x << "," << y << " outside the quad";
                    }
                EXPECT_GT(inked, 0);
                close();
            }
}

TEST_F(RendererBlend, ClipLimitsDrawingAndNestsByIntersection) {
    open(8, 8);
    RefPtr<Texture> t = solidTexture(8, 8, {255, 255, 255, 255});
    renderer_.pushClip(Rect(2, 2, 4, 4));  // pixels x 2..5, rows 2..5
    renderer_.pushClip(Rect(4, 0, 4, 8));  // x 4..7: intersection is x 4..5
    renderer_.drawQuad(quad(t.get(), 0, 0));
    EXPECT_EQ(at(4, 2), kWhite);
    EXPECT_EQ(at(5, 5), kWhite);
    EXPECT_EQ(at(3, 3), kClear);
    EXPECT_EQ(at(6, 3), kClear);
    EXPECT_EQ(at(4, 1), kClear);
    EXPECT_EQ(at(4, 6), kClear);

    renderer_.popClip();
    renderer_.clear({0, 0, 0, 0});
    renderer_.drawQuad(quad(t.get(), 0, 0));
    EXPECT_EQ(at(2, 2), kWhite);
    EXPECT_EQ(at(1, 1), kClear);

    renderer_.popClip();
    renderer_.drawQuad(quad(t.get(), 0, 0));
    EXPECT_EQ(at(0, 0), kWhite);
    EXPECT_EQ(at(7, 7), kWhite);
}

TEST_F(RendererBlend, QuadsOutsideTheClipAreSkipped) {
    open(8, 8);
    RefPtr<Texture> t = solidTexture(4, 4, {255, 255, 255, 255});
    renderer_.pushClip(Rect(0, 0, 4, 4));
    renderer_.drawQuad(quad(t.get(), 10000, 10000));  // parked far away
    renderer_.drawQuad(quad(t.get(), 5, 5));          // on the target, outside the clip
    EXPECT_EQ(renderer_.stats().culled, 2);
    EXPECT_EQ(renderer_.stats().quads, 0);
    renderer_.popClip();
}

TEST_F(RendererBlend, DegenerateTransformsDrawNothingAndLeaveTheRendererWorking) {
    // A scale animation reaching 0, a speck, a needle, a broken matrix. A degenerate matrix
    // would put cairo's context into a lasting error state; a speck would overflow the
    // fixed-point texel steps.
    const float nan = std::nanf("");
    const Affine transforms[] = {
        {0, 0, 0, 1, 1, 1},          {1e-7f, 0, 0, 1e-7f, 1, 1}, {1e-6f, 0, 0, 1e6f, 1, 1},
        {1e-6f, 1e-6f, -1e-6f, 1e-6f, 1, 1}, {nan, 0, 0, 1, 1, 1},
    };
    RefPtr<Texture> t = solidTexture(2, 2, {255, 255, 255, 255});
    for (const Affine& m : transforms) {
        open(4, 4);
        QuadDraw hidden = quad(t.get(), 1, 1);
        hidden.toWorld = m;
        renderer_.drawQuad(hidden);
        renderer_.drawQuads({hidden});
        renderer_.fillRect(Rect(0, 0, 4, 4), m, {255, 0, 0, 255});
        renderer_.drawQuad(quad(t.get(), 1, 1));
        EXPECT_EQ(at(1, 1), kWhite) << "the renderer still draws";
        EXPECT_EQ(at(0, 0).g, 0) << "nothing green-or-white outside the good quad";
        close();
    }
}

TEST_F(RendererBlend, ScaledCopyLooksLikeTheDirectlyScaledDraw) {
    // A sprite at the button stretch (1, 1.25): the first draw resamples, the next ones come
    // from the pre-scaled copy. Both must cover the same pixels with nearly the same colours.
    std::vector<Color4B> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.push_back({uint8_t(x * 16), uint8_t(y * 16), 128, uint8_t(128 + x * 8)});
    RefPtr<Texture> t = makeTexture(16, 16, pixels);
    QuadDraw q = quad(t.get(), 0, 0);
    q.toWorld = Affine{1, 0, 0, 1.25f, 2, 2};

    open(24, 24);
    renderer_.drawQuad(q);
    std::vector<Pixel> direct;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) direct.push_back(at(x, y));
    EXPECT_EQ(renderer_.stats().resampled, 1);

    for (int frame = 0; frame < 3; ++frame) {
        renderer_.clear({0, 0, 0, 0});
        renderer_.drawQuad(q);
    }
    EXPECT_EQ(renderer_.stats().blits, 3) << "later frames use the pre-scaled copy";
    EXPECT_EQ(renderer_.stats().resampled, 1);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            Pixel a = direct[y * 24 + x], b = at(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                              std::abs(a.a - b.a)});
        }
    EXPECT_LE(worst, 24);
    // Covered area: 16 x 20 pixels from x 2, rows 24 - 2 - 20 = 2 .. 21.
    EXPECT_EQ(at(1, 10).a, 0);
    EXPECT_GT(at(2, 10).a, 0);
    EXPECT_GT(at(17, 2).a, 0);
    EXPECT_GT(at(17, 21).a, 0);
    EXPECT_EQ(at(18, 10).a, 0);
    EXPECT_EQ(at(10, 1).a, 0);
    EXPECT_EQ(at(10, 22).a, 0);
}

TEST_F(RendererBlend, ScaledTilesMeetWithoutGapOrOverlap) {
    // A screen at y scale 0.84 draws its background pieces edge to edge; translucent pieces
    // show a gap as clear pixels and an overlap as doubled alpha.
    RefPtr<Texture> t = solidTexture(10, 10, {255, 255, 255, 128});
    open(64, 16);
    for (int frame = 0; frame < 3; ++frame) {  // the first frames resample, then copies blit
        renderer_.clear({0, 0, 0, 0});
        for (int i = 0; i < 6; ++i) {
            QuadDraw q = quad(t.get(), 0, 0);
            q.toWorld = Affine::scaling(0.84f, 0.84f) * Affine::translation(10.0f * i + 0.3f, 3);
            renderer_.drawQuad(q);
        }
        SCOPED_TRACE(frame);
        int row = 16 - 7;  // world y 3 * 0.84 .. 13 * 0.84 covers this row
        for (int x = 1; x < 50; ++x) EXPECT_NEAR(at(x, row).a, 128, 1) << "x " << x;
    }
    EXPECT_GT(renderer_.stats().blits, 0);
}

TEST_F(RendererBlend, ManyScaledPartsOfOnePictureKeepTheirOwnLook) {
    // An atlas: twelve regions of one picture, each drawn at the same scale every frame.
    // More regions than copies are kept; every frame must still show each region.
    std::vector<Color4B> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 48; ++x) pixels.push_back({uint8_t(x / 4 * 20), uint8_t(y * 30), 100, 255});
    RefPtr<Texture> atlas = makeTexture(48, 8, pixels);
    open(96, 16);
    std::vector<Pixel> first;
    for (int frame = 0; frame < 4; ++frame) {
        renderer_.clear({0, 0, 0, 0});
        for (int i = 0; i < 12; ++i) {
            QuadDraw q;
            q.texture = atlas.get();
            q.source = Rect(4.0f * i, 0, 4, 8);
            q.toWorld = Affine::translation(8.0f * i, 0) * Affine::scaling(1.5f, 1.5f);
            renderer_.drawQuad(q);
        }
        std::vector<Pixel> now;
        for (int i = 0; i < 12; ++i) now.push_back(at(8 * i + 3, 10));
        if (frame == 0) first = now;
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(now[i].r, i * 20) << "frame " << frame << " region " << i;
            EXPECT_TRUE(closeTo(now[i], first[i], 2)) << "frame " << frame << " region " << i;
        }
    }
}

TEST_F(RendererBlend, FillRectBlendsStraightColour) {
    open(4, 4, {0, 0, 255, 255});
    renderer_.fillRect(Rect(0, 0, 2, 4), Affine::identity(), {255, 0, 0, 255});
    renderer_.fillRect(Rect(2, 0, 2, 4), Affine::identity(), {0, 0, 0, 128});
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_TRUE(closeTo(at(3, 3), {0, 0, 127, 255}, 1)) << at(3, 3);
}

TEST_F(RendererBlend, NestedTargetReturnsToTheOuterOne) {
    open(2, 2);
    cairo_surface_t* inner = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 3);
    RefPtr<Texture> t = solidTexture(1, 1, {255, 255, 255, 255});
    renderer_.begin(inner);
    EXPECT_EQ(renderer_.targetHeight(), 3);
    renderer_.drawQuad(quad(t.get(), 0, 0));
    renderer_.end();
    EXPECT_EQ(renderer_.targetHeight(), 2);
    renderer_.drawQuad(quad(t.get(), 1, 1));
    EXPECT_EQ(at(1, 0), kWhite);
    EXPECT_EQ(at(0, 1), kClear);
    cairo_surface_flush(inner);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(inner) +
                                            2 * cairo_image_surface_get_stride(inner));
    EXPECT_EQ(row[0], 0xffffffffu);  // the bottom-left pixel of the inner target
    cairo_surface_destroy(inner);
}

TEST_F(RendererBlend, ParticleQuadsTintWhitePicturesThroughTheirAlpha) {
    open(4, 4, {0, 0, 0, 255});
    RefPtr<Texture> t = solidTexture(2, 2, {255, 255, 255, 255});
    ASSERT_TRUE(t->isWhite());
    std::vector<QuadDraw> quads;
    for (int i = 0; i < 2; ++i) {
        QuadDraw q = quad(t.get(), 2.0f * i, 0);
        q.tint = i == 0 ? Color3B{200, 0, 0} : Color3B{0, 0, 100};
        q.blend = BlendMode::Additive;
        quads.push_back(q);
    }
    renderer_.drawQuads(quads);
    renderer_.drawQuads(quads);
    EXPECT_TRUE(closeTo(at(0, 3), {255, 0, 0, 255}, 1)) << at(0, 3);
    EXPECT_TRUE(closeTo(at(3, 3), {0, 0, 200, 255}, 1)) << at(3, 3);
    EXPECT_EQ(at(0, 0), (Pixel{0, 0, 0, 255}));
}

}  // namespace
