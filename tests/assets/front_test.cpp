// Checks of the front screens' pictures in the built asset root: the sizes the game's layout
// depends on, equal sizes of pictures swapped on one sprite, opaque full-screen backgrounds and
// translucent veils, and the few content rules the code relies on (round spinning parts, the
// help arrow's direction, the GO label's space).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture of the asset root, read with cairo (premultiplied ARGB32).
class Png {
public:
    explicit Png(const std::string& name) : name_(name) {
        std::string path = (std::filesystem::path(TAVROLUX_ASSET_ROOT) / name).string();
        surface_ = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
        }
    }
    ~Png() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
    int height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }
    uint32_t pixel(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        return p;
    }
    int alpha(int x, int y) const { return pixel(x, y) >> 24; }
    // Brightness 0..255 of an opaque pixel.
    int luma(int x, int y) const {
        uint32_t p = pixel(x, y);
        return (((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10;
    }
    bool samePixels(const Png& other) const {
        if (width() != other.width() || height() != other.height()) return false;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y) != other.pixel(x, y)) return false;
        return true;
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    cairo_surface_t* surface_ = nullptr;
};

#define LOAD(var, file)            \
    Png var(file);                 \
    ASSERT_TRUE(var.ok()) << "cannot read " << (file)

const std::vector<std::string> kFlags = {"Chinese.png", "French.png",  "German.png", "Spanish.png",
                                         "Russian.png", "Korian.png",  "Japanese.png", "Dutch.png",
                                         "Arabic.png",  "Hindi.png",   "English.png"};

std::vector<std::string> languageButtons() {
    std::vector<std::string> names;
    for (int i = 0; i <= 10; ++i) names.push_back("Language_" + std::to_string(i) + ".png");
    return names;
}

TEST(FrontPictures, FullScreenPicturesHaveTheExactScreenSize) {
    // Pictures the game stretches or tiles by arithmetic on their size.
    const struct { const char* name; int w, h; } cases[] = {
        {"splash.png", 1024, 768},           {"loading_Bg_i_pad.png", 1024, 768},
        {"carselection_i_pad.png", 1024, 768}, {"Complete_PopupBg.png", 1024, 768},
        {"Mainscreen_bg-ipad.png", 2048, 768},  // scrolls one screen at x scale 1.04: at least 2000
        {"PopUp_Box.png", 614, 613},            // shown turned, its corner under the close button
    };
    for (const auto& c : cases) {
        LOAD(png, c.name);
        EXPECT_EQ(png.width(), c.w) << c.name;
        EXPECT_EQ(png.height(), c.h) << c.name;
    }
    LOAD(pause, "PopUp_Bg.png");  // catches every tap of the paused screen at scale 1
    EXPECT_GE(pause.width(), 1024);
    EXPECT_GE(pause.height(), 768);
}

TEST(FrontPictures, ButtonsFitTheirPlacesOnScreen) {
    // Largest sizes (in picture pixels) that keep each control on screen and clear of its
    // neighbours at the scale it is shown.
    const struct { const char* name; double maxW, maxH; } cases[] = {
        {"Language_0.png", 266, 266},      // (0.6, 0.72) on a grid 160 x 192 apart
        {"Common_BTN_Next.png", 268, 366}, {"Common_BTN_Back.png", 268, 366},
        {"Common_BTN_Flip.png", 170, 1e9}, {"Common_BTN_Horn.png", 124, 1e9},
        {"btn_Seasons_1.png", 124, 124.8}, {"Car_photo_btn.png", 1e9, 124.8},
        {"button_common.png", 172, 108.8}, {"Setting_level.png", 120, 95},
        {"Loading_Car_1.png", 1e9, 122},   {"Ph1_go-button.png", 333, 206},
        {"multi-lang.png", 1e9, 158},      {"sb_setting.png", 1e9, 96},
        {"sb_home.png", 1e9, 92.8},        {"Setting_close.png", 1e9, 92.8},
        {"Help_btn.png", 225, 154},        {"CarPhoto_frame.png", 230, 300},
        {"cs_paper.png", 230, 290},        // slots 300 x 290 apart, clear of the page arrows
        {"Setting_previous.png", 1e9, 94}, {"sb_multi-lang.png", 1e9, 94},
        {"Confirm_Right.png", 399, 1e9},   {"Confirm_Wrong.png", 399, 1e9},
    };
    for (const auto& c : cases) {
        LOAD(png, c.name);
        EXPECT_LE(png.width(), c.maxW) << c.name;
        EXPECT_LE(png.height(), c.maxH) << c.name;
    }
    // Pairs that share a gap.
    LOAD(photo, "Car_photo_btn.png");
    LOAD(seasons, "btn_Seasons_2.png");
    EXPECT_LE((photo.width() + seasons.width()) / 2.0, 102);
    LOAD(home, "Setting_previous.png");
    LOAD(lang, "sb_multi-lang.png");
    EXPECT_LE((home.width() + lang.width()) / 2.0, 90);
    LOAD(toggle, "Setting_remove.png");
    LOAD(help, "Help_btn.png");
    EXPECT_LE((toggle.width() + 0.62 * help.width()) / 2.0, 100);
    // The hanging sign swings 20 degrees about its top centre at (939, 579) and must stay on
    // a screen whose right edge is 85 points away.
    LOAD(sign, "Car_library-button.png");
    const double swing = 20 * 3.14159265358979 / 180;
    EXPECT_LE(sign.width() / 2.0 * std::cos(swing) + 1.25 * sign.height() * std::sin(swing), 85);
    // Both page arrows are 92 wide: only then do car selection and gallery place them alike.
    LOAD(next, "carselection_next.png");
    EXPECT_EQ(next.width(), 92);
    // The message board holds a 400 x 300 text box.
    LOAD(board, "MSG_Popup_BG.png");
    EXPECT_GE(board.width(), 460);
    EXPECT_GE(board.height(), 360);
    // The pause frame holds its three buttons with 60 between them; the level-complete popup
    // its two with 240, and is tall enough to keep the car above them.
    LOAD(frame, "pausescreen_frame.png");
    LOAD(level, "Setting_level.png");
    LOAD(restart, "pausescreen_restart.png");
    LOAD(play, "pausescreen_play.png");
    EXPECT_LE(level.width() + restart.width() + play.width() + 120, frame.width());
    LOAD(done, "gameover_popup.png");
    LOAD(again, "gameover_restart.png");
    EXPECT_LE(1.5 * level.width() + 0.95 * again.width() + 240, done.width());
    EXPECT_GE(done.height(), 440);
    // Shown at x scale 0.3, the help arrow must end before the control it points at.
    LOAD(arrow, "Help_arrow.png");
    EXPECT_GE(arrow.width(), 300);
    EXPECT_LE(arrow.width(), 367);
}

TEST(FrontPictures, PicturesSwappedOnOneSpriteShareOneSize) {
    const std::vector<std::vector<std::string>> groups = {
        {"btn_Seasons_1.png", "btn_Seasons_2.png"},
        {"Setting_remove.png", "Setting_close.png"},
        {"sb_sound-on.png", "sb_sound-off.png"},
        {"carselection_priview.png", "carselection_next.png"},
        {"Loading_Car_1.png", "Loading_Car_2.png", "Loading_Car_3.png", "Loading_Car_4.png", "Loading_Car_5.png"},
        kFlags,
        languageButtons(),
    };
    for (const auto& group : groups) {
        LOAD(first, group[0]);
        for (const auto& name : group) {
            LOAD(png, name);
            EXPECT_EQ(png.width(), first.width()) << name << " against " << group[0];
            EXPECT_EQ(png.height(), first.height()) << name << " against " << group[0];
        }
    }
}

TEST(FrontPictures, EveryLanguageHasItsOwnFlagAndButton) {
    // A copy-paste slip in the language table would give two languages the same picture.
    for (const auto& names : {kFlags, languageButtons()}) {
        for (size_t i = 0; i < names.size(); ++i) {
            LOAD(a, names[i]);
            for (size_t j = i + 1; j < names.size(); ++j) {
                LOAD(b, names[j]);
                EXPECT_FALSE(a.samePixels(b)) << names[i] << " and " << names[j] << " are identical";
            }
        }
    }
}

TEST(FrontPictures, LanguageButtonsShowAFlagAboveTheLanguagesName) {
    // Each button carries its flag in the upper half and the name, in dark letters, in the
    // band below it: a button without its name would leave parents guessing between flags.
    for (const auto& name : languageButtons()) {
        LOAD(png, name);
        int w = png.width(), h = png.height();
        int letters = 0;
        for (int y = h * 62 / 100; y < h * 86 / 100; ++y)
            for (int x = w / 8; x < w * 7 / 8; ++x)
                letters += png.alpha(x, y) == 255 && png.luma(x, y) < 90;
        EXPECT_GT(letters, 300) << name << " shows no name";
        // The flag's colours: many saturated or dark pixels in the upper band.
        int flag = 0;
        for (int y = h * 18 / 100; y < h * 50 / 100; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                uint32_t p = png.pixel(x, y);
                int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                flag += std::max({r, g, b}) - std::min({r, g, b}) > 80 || std::max({r, g, b}) < 60;
            }
        EXPECT_GT(flag, 400) << name << " shows no flag";
    }
}

TEST(FrontPictures, FullScreenBackgroundsAreOpaque) {
    for (const char* name : {"splash.png", "Mainscreen_bg-ipad.png", "loading_Bg_i_pad.png", "carselection_i_pad.png"}) {
        LOAD(png, name);
        int clear = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                if (png.alpha(x, y) != 255) ++clear;
        EXPECT_EQ(clear, 0) << name << " has see-through pixels";
    }
}

TEST(FrontPictures, VeilsDarkenButNeverHideTheScreen) {
    for (const char* name : {"Complete_PopupBg.png", "PopUp_Bg.png"}) {
        LOAD(png, name);
        int lo = 255, hi = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                lo = std::min(lo, png.alpha(x, y));
                hi = std::max(hi, png.alpha(x, y));
            }
        EXPECT_GE(lo, 64) << name << ": somewhere too faint to read as a veil";
        EXPECT_LE(hi, 230) << name << ": somewhere nearly opaque";
    }
}

TEST(FrontPictures, ButtonsAndSpritesAreTransparentAroundTheirShape) {
    const char* names[] = {
        "mainscreen_playbtn.png", "multi-lang.png", "sb_setting.png", "sb_sound-on.png", "sb_sound-off.png",
        "sb_share.png", "carselection_priview.png", "carselection_next.png", "Setting_previous.png",
        "sb_multi-lang.png", "Setting_close.png", "Setting_remove.png", "sb_home.png", "Help_btn.png",
        "Confirm_Right.png", "Confirm_Wrong.png", "Setting_level.png", "PopUp_Close.png", "Common_BTN_Next.png",
        "Common_BTN_Back.png", "Common_BTN_Flip.png", "Common_BTN_Horn.png", "btn_Seasons_1.png",
        "btn_Seasons_2.png", "Car_photo_btn.png", "button_common.png", "pausescreen_restart.png",
        "pausescreen_play.png", "gameover_restart.png", "mainscreen_tyre-B.png", "mainscreen_tyre-F.png",
        "pavan-chakki.png", "Language_0.png", "English.png", "CarPhoto_frame.png", "gameover_popup.png",
        "pausescreen_frame.png", "MSG_Popup_BG.png", "Loading_Car_1.png", "cloud01.png", "tree01.png",
        "cs_paper.png",
    };
    for (const char* name : names) {
        LOAD(png, name);
        int w = png.width(), h = png.height();
        EXPECT_EQ(png.alpha(0, 0) + png.alpha(w - 1, 0) + png.alpha(0, h - 1) + png.alpha(w - 1, h - 1), 0)
            << name << " has painted corners";
        bool anyOpaque = false;
        for (int y = h / 3; y < 2 * h / 3 && !anyOpaque; ++y)
            for (int x = w / 3; x < 2 * w / 3; ++x)
                if (png.alpha(x, y) == 255) { anyOpaque = true; break; }
        EXPECT_TRUE(anyOpaque) << name << " shows nothing in its middle";
    }
}

TEST(FrontPictures, SpinningPartsAreRoundAndCentred) {
    // Tyres and windmill sails turn about the picture centre: their ink must balance there,
    // and a tyre must reach the same distance in every direction.
    for (const char* name : {"mainscreen_tyre-B.png", "mainscreen_tyre-F.png", "pavan-chakki.png"}) {
        LOAD(png, name);
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                double a = png.alpha(x, y);
                sum += a, sx += a * (x + 0.5), sy += a * (y + 0.5);
            }
        ASSERT_GT(sum, 0) << name;
        EXPECT_NEAR(sx / sum, png.width() / 2.0, 1.5) << name;
        EXPECT_NEAR(sy / sum, png.height() / 2.0, 1.5) << name;
    }
    for (const char* name : {"mainscreen_tyre-B.png", "mainscreen_tyre-F.png", "pavan-chakki.png"}) {
        LOAD(png, name);
        int inked = 0;
        for (int i = 0; i < png.width(); ++i)
            inked += png.alpha(i, 0) + png.alpha(i, png.height() - 1) + png.alpha(0, i) + png.alpha(png.width() - 1, i);
        EXPECT_EQ(inked, 0) << name << " is cut by its picture's edge, so it wobbles as it turns";
    }
    // Both tyre bottoms meet the road at y 204: centres at 260 and 256.
    const struct { const char* name; int centreY; } tyres[] = {{"mainscreen_tyre-B.png", 260}, {"mainscreen_tyre-F.png", 256}};
    for (const auto& t : tyres) {
        LOAD(png, t.name);
        int c = png.width() / 2;
        int bottom = png.height() - 1;
        while (bottom > c && png.alpha(c, bottom) < 128) --bottom;
        EXPECT_NEAR(t.centreY - (bottom + 1 - c), 204, 2) << t.name;
    }
    for (const char* name : {"mainscreen_tyre-B.png", "mainscreen_tyre-F.png"}) {
        LOAD(png, name);
        int c = png.width() / 2;
        auto reach = [&](int dx, int dy) {
            int r = 0;
            while (c + (r + 1) * dx >= 0 && c + (r + 1) * dx < png.width() && c + (r + 1) * dy >= 0 &&
                   c + (r + 1) * dy < png.height() && png.alpha(c + (r + 1) * dx, c + (r + 1) * dy) > 127)
                ++r;
            return r;
        };
        int right = reach(1, 0);
        EXPECT_NEAR(reach(-1, 0), right, 1) << name;
        EXPECT_NEAR(reach(0, 1), right, 1) << name;
        EXPECT_NEAR(reach(0, -1), right, 1) << name;
    }
}

TEST(FrontPictures, HelpArrowPointsRight) {
    // Unmirrored, the arrow points at controls to its right: the broad head is in the right
    // half and narrows to the tip at the right end.
    LOAD(png, "Help_arrow.png");
    auto span = [&](int x) {
        int n = 0;
        for (int y = 0; y < png.height(); ++y) n += png.alpha(x, y) > 127;
        return n;
    };
    int w = png.width();
    int widest = 0, widestX = 0;
    for (int x = 0; x < w; ++x)
        if (span(x) > widest) widest = span(x), widestX = x;
    EXPECT_GT(widestX, w / 2);
    EXPECT_GT(widest, 1.6 * span(w / 4)) << "the head should be much broader than the tail";
    EXPECT_LT(span(w - 8), widest / 3);
    EXPECT_GT(span(w - 8), 0) << "the tip should reach the right end";
}

TEST(FrontPictures, GoButtonLeavesAPlainPlateForItsLabel) {
    // "GO" (size 80, white) is centred at (w / 2.5, h / 2.7) from the lower left: the plate
    // must be there, opaque and free of dark drawing, for about the label's size.
    LOAD(png, "Ph1_go-button.png");
    int cx = static_cast<int>(png.width() / 2.5), cy = png.height() - static_cast<int>(png.height() / 2.7);
    int dark = 0, clear = 0;
    for (int y = cy - 28; y <= cy + 28; ++y)
        for (int x = cx - 55; x <= cx + 55; ++x) {
            if (png.alpha(x, y) < 255) ++clear;
            else if (png.luma(x, y) < 60) ++dark;
        }
    EXPECT_EQ(clear, 0);
    EXPECT_EQ(dark, 0);
}

TEST(FrontPictures, MainScreenCarHasWheelWellsWhereTheTyresTurn) {
    // The tyres are placed at (-101, -108) and (+224, -112) from the car's centre (y up); the
    // body is opaque just above each and shows a dark wheel well behind it.
    LOAD(png, "mainscreen_car.png");
    const struct { int dx, dy; } arches[] = {{-101, -108}, {224, -112}};
    for (const auto& a : arches) {
        int x = png.width() / 2 + a.dx, y = png.height() / 2 - a.dy;
        ASSERT_LT(y, png.height() + 60);
        int wellY = std::min(png.height() - 1, y - 20);
        EXPECT_EQ(png.alpha(x, wellY), 255) << "no wheel well at " << a.dx;
        EXPECT_LT(png.luma(x, wellY), 80) << "no dark wheel well at " << a.dx;
        EXPECT_EQ(png.alpha(x, y - 75), 255) << "no body above the wheel at " << a.dx;
    }
}

}  // namespace
