// The design scene's pictures, as the game relies on them: sizes that positions and texture
// swaps depend on, tinted areas that must be pure white, transparency where pictures lie over
// others, animation frames that match their base picture, and overlays that sit on the car body.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Pixel {
    int r, g, b, a;  // straight (not premultiplied) 0..255
};

class Image {
public:
    explicit Image(const std::string& name) : name_(name) {
        std::string path = std::string(TAVROLUX_ASSET_ROOT) + "/" + name;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                               cairo_image_surface_get_height(s));
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(argb);
            width_ = cairo_image_surface_get_width(argb);
            height_ = cairo_image_surface_get_height(argb);
            int stride = cairo_image_surface_get_stride(argb);
            const unsigned char* data = cairo_image_surface_get_data(argb);
            pixels_.resize(size_t(width_) * height_);
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x)
                    pixels_[size_t(y) * width_ + x] = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            cairo_surface_destroy(argb);
        }
        cairo_surface_destroy(s);
    }
    bool loaded() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    int alpha(int x, int y) const { return pixels_[size_t(y) * width_ + x] >> 24; }
    Pixel at(int x, int y) const {
        uint32_t p = pixels_[size_t(y) * width_ + x];
        int a = p >> 24;
        if (a == 0) return {0, 0, 0, 0};
        auto un = [a](int c) { return (c * 255 + a / 2) / a; };
        return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
    }
    bool samePixels(const Image& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

std::string num(const char* stem, int n, const char* tail = ".png") {
    return stem + std::to_string(n) + tail;
}

// Frame counts of the animated stickers and lights; frame k is Ph1_Panel_Sticker_<n>_<k>.png.
struct Animation {
    int number, frames;
};
const std::vector<Animation> kAnimations = {
    {2, 19},  {9, 10},  {10, 8},  {11, 9},  {12, 10}, {14, 8},  {17, 8},  {18, 8},  {20, 10},
    {23, 8},  {24, 8},  {25, 2},  {26, 2},  {27, 2},  {28, 2},  {29, 2},  {30, 2},  {31, 2},
    {32, 11}, {33, 4},
};

TEST(DesignPictures, HardSizes) {
    struct Case {
        std::string name;
        int w, h;
    };
    std::vector<Case> cases = {{"Car_Board_Exact.png", 726, 468}, {"Car_Board_Exact_Dark.png", 726, 468},
                               {"Ph1_i_pad.png", 1024, 768}};
    for (int i = 1; i <= 14; ++i) cases.push_back({num("Ph1_Tyre_Move_", i), 160, 160});
    for (const Case& c : cases) {
        Image img(c.name);
        ASSERT_TRUE(img.loaded()) << c.name;
        EXPECT_EQ(img.width(), c.w) << c.name;
        EXPECT_EQ(img.height(), c.h) << c.name;
    }
}

// Pictures swapped on one sprite, or laid exactly over another, share one size.
TEST(DesignPictures, SwappedAndLayeredPicturesShareTheirSize) {
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Ph1_Pencile_Top.png", "Ph1_Pencile_Gray.png"},
        {"Car_Board_Exact.png", "Car_Board_Exact_Dark.png"},
    };
    for (int k = 1; k <= 3; ++k) pairs.push_back({num("ph1_BrushSize_", k, "_1.png"), num("ph1_BrushSize_", k, "_2.png")});
    for (const auto& [a, b] : pairs) {
        Image x(a), y(b);
        ASSERT_TRUE(x.loaded() && y.loaded()) << a << " " << b;
        EXPECT_EQ(x.width(), y.width()) << a << " vs " << b;
        EXPECT_EQ(x.height(), y.height()) << a << " vs " << b;
    }
}

// Every frame has the size of frame 1; for stickers 1..24 frame 1 is the base picture itself,
// so a dropped or level-rebuilt sticker does not jump; and each animation really moves.
TEST(DesignPictures, AnimationFramesMatchTheirBaseAndMove) {
    for (const Animation& a : kAnimations) {
        std::string stem = "Ph1_Panel_Sticker_" + std::to_string(a.number);
        Image first(stem + "_1.png");
        ASSERT_TRUE(first.loaded()) << stem;
        if (a.number <= 24) {
            Image base(stem + ".png");
            ASSERT_TRUE(base.loaded()) << stem;
            EXPECT_TRUE(base.samePixels(first)) << stem << ".png differs from its frame 1";
        }
        std::vector<Image> distinct;
        distinct.push_back(first);
        for (int k = 2; k <= a.frames; ++k) {
            Image f(stem + "_" + std::to_string(k) + ".png");
            ASSERT_TRUE(f.loaded()) << stem << " frame " << k;
            EXPECT_EQ(f.width(), first.width()) << stem << " frame " << k;
            EXPECT_EQ(f.height(), first.height()) << stem << " frame " << k;
            bool seen = false;
            for (const Image& d : distinct) seen = seen || d.samePixels(f);
            if (!seen) distinct.push_back(f);
        }
        // A loop may pass the same pose twice (a swing out and back), but most frames are new.
        EXPECT_GE(int(distinct.size()), (a.frames + 1) / 2) << stem << " barely moves";
        Image beyond(stem + "_" + std::to_string(a.frames + 1) + ".png");
        EXPECT_FALSE(beyond.loaded()) << stem << " has more frames than the game shows";
    }
}

// Multiplied by a tint, only pure white gives the table colour exactly.
TEST(DesignPictures, TintedPicturesArePureWhiteWhereVisible) {
    for (const char* name : {"Pencil_Brush.png", "Ph1_Pencile_Gray.png", "Ph1_Brush_color_pick-greyscale.png"}) {
        Image img(name);
        ASSERT_TRUE(img.loaded()) << name;
        int visible = 0, offWhite = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                Pixel p = img.at(x, y);
                if (p.a == 0) continue;
                ++visible;
                if (p.r != 255 || p.g != 255 || p.b != 255) ++offWhite;
            }
        EXPECT_GT(visible, img.width() * img.height() / 8) << name << " shows almost nothing";
        EXPECT_EQ(offWhite, 0) << name;
    }
}

// The stamp is a round disc: opaque in the middle (so erasing clears fully), fading at the rim,
// transparent in the corners.
TEST(DesignPictures, BrushStampIsASoftRoundDisc) {
    Image s("Pencil_Brush.png");
    ASSERT_TRUE(s.loaded());
    int cx = s.width() / 2, cy = s.height() / 2;
    EXPECT_EQ(s.alpha(cx, cy), 255);
    EXPECT_EQ(s.alpha(0, 0), 0);
    EXPECT_EQ(s.alpha(s.width() - 1, s.height() - 1), 0);
    int prev = 256;
    for (int x = cx; x < s.width(); ++x) {
        EXPECT_LE(s.alpha(x, cy), prev) << "alpha rises again at x " << x;
        prev = s.alpha(x, cy);
    }
    EXPECT_LT(s.alpha(s.width() - 2, cy), 64);
    EXPECT_GT(s.alpha(cx + s.width() / 3, cy), 0) << "edge should fade, not stop";
    EXPECT_EQ(s.alpha(cx, cy + s.width() / 4), s.alpha(cx + s.width() / 4, cy)) << "not round";
}

// The saved car drops the board's top 4 rows and left 2 columns; the wheels sit on the bottom
// edge at x 150 and 585, where the body must leave room for them; the body is light.
TEST(DesignPictures, CarBoardKeepsTheBodyInsideTheSavedCrop) {
    Image b("Car_Board_Exact.png");
    ASSERT_TRUE(b.loaded());
    for (int x = 0; x < b.width(); ++x)
        for (int y = 0; y < 4; ++y) ASSERT_EQ(b.alpha(x, y), 0) << "top row pixel " << x << "," << y;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < 2; ++x) ASSERT_EQ(b.alpha(x, y), 0) << "left column pixel " << x << "," << y;
    // Light body in the middle of the door.
    Pixel door = b.at(300, 300);
    EXPECT_EQ(door.a, 255);
    EXPECT_GT(door.r + door.g + door.b, 3 * 225);
    // Body between the wheels reaches down to the wheel line.
    EXPECT_EQ(b.alpha(363, b.height() - 24), 255);
    // Above each tyre centre: no light body paint for 80 px (the arch or its dark well).
    for (int cx : {150, 585}) {
        for (int up = 2; up <= 80; ++up) {
            Pixel p = b.at(cx, b.height() - 1 - up);
            EXPECT_FALSE(p.a > 0 && p.r + p.g + p.b > 3 * 160) << "body over tyre " << cx << " at " << up;
        }
    }
}

// The dark board darkens the same silhouette by half and hides no paint entirely.
TEST(DesignPictures, DarkBoardIsAHalfTransparentCopyOfTheSilhouette) {
    Image body("Car_Board_Exact.png"), dark("Car_Board_Exact_Dark.png");
    ASSERT_TRUE(body.loaded() && dark.loaded());
    int mismatched = 0;
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) {
            Pixel d = dark.at(x, y);
            EXPECT_LE(d.a, 160) << x << "," << y;
            if (d.a > 0) EXPECT_LT(d.r + d.g + d.b, 90) << x << "," << y;
            if ((body.alpha(x, y) == 255) != (d.a >= 100)) ++mismatched;
        }
    EXPECT_LT(mismatched, dark.width() * 4) << "silhouettes differ";
    EXPECT_GE(dark.at(300, 300).a, 100);
}

// Overlay p is drawn at scale (sx, sy) centred at (x, y) on the board; every visible overlay
// pixel must land on the car body, and the picture must fit inside the car board.
TEST(DesignPictures, PatternOverlaysLieOnTheCarBody) {
    struct Place {
        double sx, sy, x, y;
    };
    const Place places[13] = {{1.1, 1, 497, 342},   {0.9, 1, 516, 289},    {1.15, 1, 525, 328}, {1.1, 1, 519, 315},
                              {1, 1, 517, 363},     {0.98, 1, 512, 382},   {0.98, 1, 508, 312}, {1.5, 1.32, 508, 355},
                              {1.3, 1.32, 508, 375}, {1.3, 1, 517, 365},   {1.2, 1.32, 512, 392}, {0.98, 1, 509, 307},
                              {1.2, 1.32, 506, 360}};
    Image body("Car_Board_Exact.png");
    ASSERT_TRUE(body.loaded());
    for (int p = 1; p <= 13; ++p) {
        Image o(num("Ph1_Pattern_", p + 1));
        ASSERT_TRUE(o.loaded()) << p;
        const Place& q = places[p - 1];
        EXPECT_LE(o.width() * q.sx / 2, std::min(q.x - 145, 871 - q.x) + 0.5) << o.name();
        EXPECT_LE(o.height() * q.sy / 2, std::min(q.y - 178, 646 - q.y) + 0.5) << o.name();
        int visible = 0, offBody = 0;
        for (int py = 0; py < o.height(); ++py)
            for (int px = 0; px < o.width(); ++px) {
                if (o.alpha(px, py) < 128) continue;
                ++visible;
                double bx = q.x + (px + 0.5 - o.width() / 2.0) * q.sx;
                double by = q.y + (o.height() / 2.0 - py - 0.5) * q.sy;
                int u = int(bx - 145), v = int(646 - by);
                if (u < 0 || v < 0 || u >= body.width() || v >= body.height() || body.alpha(u, v) == 0) ++offBody;
            }
        EXPECT_GT(visible, 2000) << o.name() << " shows almost nothing";
        EXPECT_LE(offBody, visible / 200) << o.name() << " reaches off the car body";
    }
}

// Panel items, bars and buttons fit the room the game gives them.
TEST(DesignPictures, ItemsFitTheirPlaces) {
    struct Limit {
        std::string name;
        int maxW, maxH;
    };
    std::vector<Limit> limits = {{"Ph1_Pencile_Top.png", 180, 80},      {"Ph1_Pencile_Eraser.png", 140, 80},
                                 {"Ph1_Brush_color_pi.png", 140, 128},   {"Ph1_BrushType_Panel.png", 480, 142},
                                 {"Stricker_Setting_panal.png", 480, 128}, {"PatternHint_Blank.png", 200, 196},
                                 {"Car_Board.png", 754, 496}};
    for (int b = 1; b <= 5; ++b) limits.push_back({num("Ph1_Top_btn_", b), 141, 93});
    for (int b = 1; b <= 5; ++b) limits.push_back({num("Stricker_Setting_", b), 110, 76});
    for (int k = 1; k <= 3; ++k)
        for (const char* s : {"_1.png", "_2.png"}) limits.push_back({num("ph1_BrushSize_", k, s), 138, 118});
    for (int n = 1; n <= 24; ++n) limits.push_back({num("Ph1_Panel_Sticker_", n), 138, n == 1 ? 100 : n == 24 ? 80 : 120});
    for (int n = 25; n <= 32; ++n) limits.push_back({num("Ph1_Panel_Sticker_", n, "_1.png"), 78, 100});
    limits.push_back({"Ph1_Panel_Sticker_33_1.png", 260, 150});
    for (int i = 1; i <= 14; ++i) limits.push_back({num("Ph1_panel_tyre_", i), 172, 100});
    for (int i = 2; i <= 14; ++i) limits.push_back({num("Ph1_Pattern_Hint_", i), 200 - 80, 196});
    for (int i = 1; i <= 14; ++i) limits.push_back({num("cs_", i), 230, 290});
    for (const Limit& l : limits) {
        Image img(l.name);
        ASSERT_TRUE(img.loaded()) << l.name;
        EXPECT_LE(img.width(), l.maxW) << l.name;
        EXPECT_LE(img.height(), l.maxH) << l.name;
    }
    Image frame("PatternHint_Blank.png");
    for (int i = 2; i <= 14; ++i) {
        Image hint(num("Ph1_Pattern_Hint_", i));
        EXPECT_LE(hint.width(), frame.width() - 80) << hint.name() << " would show on the tucked tab";
    }
}

// Sprites lying over the board are transparent around their shape.
TEST(DesignPictures, OverlyingPicturesHaveTransparentCorners) {
    std::vector<std::string> names = {"Car_Board_Exact.png", "Tyre_Hint_circle.png", "PatternHint_Blank.png"};
    for (int n = 1; n <= 24; ++n) names.push_back(num("Ph1_Panel_Sticker_", n));
    for (int n = 25; n <= 33; ++n) names.push_back(num("Ph1_Panel_Sticker_", n, "_1.png"));
    for (int i = 1; i <= 14; ++i) names.push_back(num("Ph1_Tyre_Move_", i));
    for (int i = 1; i <= 14; ++i) names.push_back(num("Ph1_panel_tyre_", i));
    for (const std::string& name : names) {
        Image img(name);
        ASSERT_TRUE(img.loaded()) << name;
        int w = img.width() - 1, h = img.height() - 1;
        EXPECT_EQ(img.alpha(0, 0) + img.alpha(w, 0) + img.alpha(0, h) + img.alpha(w, h), 0) << name;
    }
    for (const char* name : {"Ph1_i_pad.png"}) {
        Image img(name);
        ASSERT_TRUE(img.loaded());
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7) ASSERT_EQ(img.alpha(x, y), 255) << name << " " << x << "," << y;
    }
}

// A sticker or light whose shape reaches its picture's edge has been cut off there (a waving paw,
// a flapping wing); every frame keeps a clear border.
TEST(DesignPictures, StickerFramesAreNotCutAtTheirEdges) {
    std::vector<std::string> names;
    for (int n = 1; n <= 24; ++n) names.push_back(num("Ph1_Panel_Sticker_", n));
    for (const Animation& a : kAnimations)
        for (int k = 1; k <= a.frames; ++k)
            names.push_back("Ph1_Panel_Sticker_" + std::to_string(a.number) + "_" + std::to_string(k) + ".png");
    for (const std::string& name : names) {
        Image img(name);
        ASSERT_TRUE(img.loaded()) << name;
        int worst = 0;
        for (int x = 0; x < img.width(); ++x)
            worst = std::max({worst, img.alpha(x, 0), img.alpha(x, img.height() - 1)});
        for (int y = 0; y < img.height(); ++y)
            worst = std::max({worst, img.alpha(0, y), img.alpha(img.width() - 1, y)});
        EXPECT_LT(worst, 16) << name << " is cut at its edge";
    }
}

// A tyre look is a disc filling its square (radius 80 matches the wheel circle) and panel item n
// shows look n.
TEST(DesignPictures, TyreLooksFillTheirSquareAndPanelItemsShowThem) {
    for (int i = 1; i <= 14; ++i) {
        Image t(num("Ph1_Tyre_Move_", i));
        ASSERT_TRUE(t.loaded());
        for (auto [x, y] : {std::pair{80, 1}, {1, 80}, {158, 80}, {80, 158}, {80, 80}, {24, 24}})
            EXPECT_GT(t.alpha(x, y), 128) << t.name() << " at " << x << "," << y;
        EXPECT_EQ(t.alpha(12, 12), 0) << t.name();
        // The panel item is the same look: compare the average colour of their discs.
        Image item(num("Ph1_panel_tyre_", i));
        ASSERT_TRUE(item.loaded());
        auto mean = [](const Image& img) {
            long r = 0, g = 0, b = 0, n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    Pixel p = img.at(x, y);
                    if (p.a < 255) continue;
                    r += p.r, g += p.g, b += p.b, ++n;
                }
            return std::vector<double>{double(r) / n, double(g) / n, double(b) / n};
        };
        auto a = mean(t), b = mean(item);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 12) << t.name() << " vs " << item.name();
    }
    // The looks are all different.
    for (int i = 1; i <= 14; ++i)
        for (int j = i + 1; j <= 14; ++j)
            EXPECT_FALSE(Image(num("Ph1_Tyre_Move_", i)).samePixels(Image(num("Ph1_Tyre_Move_", j)))) << i << " " << j;
}

// The hint hand hangs from its top centre, which is its fingertip.
TEST(DesignPictures, HintHandPointsUpFromItsTopCentre) {
    Image hand("Tyre_Hint_hand.png");
    ASSERT_TRUE(hand.loaded());
    int cx = hand.width() / 2;
    bool tip = false;
    for (int y = 0; y < 4; ++y) tip = tip || hand.alpha(cx, y) > 128;
    EXPECT_TRUE(tip) << "no fingertip at the top centre";
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(hand.alpha(2, y), 0);
        EXPECT_EQ(hand.alpha(hand.width() - 3, y), 0);
    }
}

// The pencil items stand so far right that only their left 100 px show: the tip and the
// coloured part must be there.
TEST(DesignPictures, PencilPointsLeftWithItsColourInTheShownPart) {
    Image top("Ph1_Pencile_Top.png"), colour("Ph1_Pencile_Gray.png");
    ASSERT_TRUE(top.loaded() && colour.loaded());
    int mid = top.height() / 2;
    int tip = top.width();
    for (int x = 0; x < top.width(); ++x)
        if (top.alpha(x, mid) > 128) { tip = x; break; }
    EXPECT_LT(tip, 10) << "the tip does not reach the left edge";
    int shown = 0, all = 0;
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x) {
            if (colour.alpha(x, y) < 128) continue;
            ++all;
            if (x < 100) ++shown;
        }
    EXPECT_GT(shown, 1500) << "too little colour in the shown part";
    EXPECT_GT(shown * 3, all) << "the colour sits mostly off screen";
}

// Brush size picture 1 paints widest (the lowest button), 3 the thinnest; chosen or not.
TEST(DesignPictures, BrushSizeButtonsShowWidestFirst) {
    for (const char* state : {"_1.png", "_2.png"}) {
        int previous = 1 << 30;
        for (int k = 1; k <= 3; ++k) {
            Image b(num("ph1_BrushSize_", k, state));
            ASSERT_TRUE(b.loaded());
            int dot = 0;  // pixels of the violet size dot
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) {
                    Pixel p = b.at(x, y);
                    if (p.a == 255 && p.b > 180 && p.g < 150 && p.r < 200) ++dot;
                }
            EXPECT_LT(dot, previous) << b.name();
            EXPECT_GT(dot, 200) << b.name();
            previous = dot;
        }
    }
}

// Card 1 is the plain car; cards 2..14 carry their pattern, so each differs from the others.
TEST(DesignPictures, CarCardsShowDistinctPatterns) {
    std::vector<Image> cards;
    for (int i = 1; i <= 14; ++i) {
        cards.emplace_back(num("cs_", i));
        ASSERT_TRUE(cards.back().loaded()) << i;
    }
    for (size_t i = 0; i < cards.size(); ++i)
        for (size_t j = i + 1; j < cards.size(); ++j)
            EXPECT_FALSE(cards[i].samePixels(cards[j])) << cards[i].name() << " = " << cards[j].name();
}

}  // namespace
