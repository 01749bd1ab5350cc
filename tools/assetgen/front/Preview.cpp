/*
 * Assembles PNG files from an asset folder into 1024 x 768 mock-ups of the game's screens and
 * saves the chosen one. writePreview paints a black canvas, wraps it in a Stage and runs the
 * screen function that the table holds under the given name. Screen functions place sprites from
 * back to front with Stage::put, in layout coordinates whose y grows upwards, and several draw a
 * whole other screen first and lay a popup over it. Loaded pictures are cached in the Stage, so
 * they last for one preview. A picture that fails to load is left out while the rest is still
 * drawn.
 */
#include "front/Preview.h"

#include "front/Paint.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace assetgen::front {

namespace {

// Puts pictures of the asset root onto a 1024 x 768 screen the way the game's nodes do.
class Stage {
public:
    // The context is borrowed, not referenced, so its canvas must outlive the Stage.
    Stage(const std::string& root, cairo_t* cr) : root_(root), cr_(cr) {}
    ~Stage() {
        // Failed loads are cached as null, which cairo_surface_destroy ignores.
        for (auto& [name, s] : cache_) cairo_surface_destroy(s);
    }

    // A sprite `name` at layout (x, y) with anchor (ax, ay), scale (sx, sy), rotation in
    // degrees clockwise. `inner` draws children in the sprite's own space (origin lower left
    // of its content, y up), before the transform is dropped.
    void put(const std::string& name, double x, double y, double sx = 1, double sy = 1, double rot = 0,
             double ax = 0.5, double ay = 0.5, const std::function<void(double w, double h)>& inner = {}) {
        cairo_surface_t* s = load(name);
        // A picture that did not load counts as 0 x 0, so its children are still drawn, placed
        // around the anchor point.
        double w = s ? cairo_image_surface_get_width(s) : 0, h = s ? cairo_image_surface_get_height(s) : 0;
        cairo_save(cr_);
        // Turns layout y into cairo's downward y: 700 becomes 68 from the top.
        cairo_translate(cr_, x, 768 - y);
        cairo_rotate(cr_, rot * kPi / 180);
        cairo_scale(cr_, sx, sy);
        // Cairo applies the last transform to the drawing first: the anchor moves to the origin,
        // then the sprite is scaled, rotated about it and carried to its place. ay counts from the
        // bottom, so a 200 x 100 sprite with anchor (0, 0) shifts by (0, -100) and stands on its
        // point.
        cairo_translate(cr_, -ax * w, -(1 - ay) * h);
        if (s) {
            cairo_set_source_surface(cr_, s, 0, 0);
            cairo_paint(cr_);
        }
        if (inner) {
            // Children: layout in the parent's content, y up from its bottom edge.
            cairo_translate(cr_, 0, h);
            // Cancels the 768 that a nested put or label adds when it flips y. In a parent 100
            // high, a child at y = 30 lands at 100 - 768 + 738 = 70 from the top, which is 30
            // above the bottom edge.
            cairo_translate(cr_, 0, -768);
            inner(w, h);
        }
        cairo_restore(cr_);
    }
    double width(const std::string& name) {
        cairo_surface_t* s = load(name);
        return s ? cairo_image_surface_get_width(s) : 0;
    }
    double height(const std::string& name) {
        cairo_surface_t* s = load(name);
        return s ? cairo_image_surface_get_height(s) : 0;
    }
    // A horizontal menu row centred at (x, y): items laid side by side with `padding` between
    // their scaled widths, as the engine's menu alignment does.
    void row(const std::vector<std::pair<std::string, std::pair<double, double>>>& items, double x, double y,
             double padding) {
        // Starts one padding short because the loop adds one per item. Widths 100 and 50 with
        // padding 20 give -20 + 120 + 70 = 170.
        double total = -padding;
        for (auto& [n, sc] : items) total += width(n) * sc.first + padding;
        double cx = x - total / 2;
        // cx follows the left edge of the next item, while put wants its centre, hence the half
        // width.
        for (auto& [n, sc] : items) {
            double w = width(n) * sc.first;
            put(n, cx + w / 2, y, sc.first, sc.second);
            cx += w + padding;
        }
    }
    void label(const std::string& text, double x, double y, double px, const Rgb& colour, bool leftAligned = false) {
        double w = textWidth(cr_, text, "Comfortaa Bold", px);
        // drawText centres by ink, so left alignment moves the centre right by half the ink width.
        // The same y flip as in put lets labels work inside `inner` too.
        drawText(cr_, text, "Comfortaa Bold", px, leftAligned ? x + w / 2 : x, 768 - y, colour, 0);
    }
    cairo_t* cr() const { return cr_; }

private:
    // The returned surface stays owned by the cache; callers must not destroy it.
    cairo_surface_t* load(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        std::string path = (std::filesystem::path(root_) / name).string();
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // On failure cairo returns an error surface, not null, so the status must be checked and
        // the surface still released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        }
        // Failures are stored as well, so a missing file is tried on disk only once per Stage.
        cache_[name] = s;
        return s;
    }
    std::string root_;
    cairo_t* cr_;
    std::map<std::string, cairo_surface_t*> cache_;
};

// Vertical scale for button sprites, which are drawn a quarter taller than their files.
constexpr double kBtnY = 1.25;

// The main screen; `scrolled` shows the end of the title scroll (landscape moved one screen left).
void mainScreen(Stage& st, bool scrolled) {
    cairo_t* cr = st.cr();
    cairo_save(cr);
    // The screen layer has x scale 0.97 about the centre.
    cairo_translate(cr, 512, 0);
    // Scaling about x = 512 narrows the screen evenly: x = 0 lands at 15.36 and x = 1024 at
    // 1008.64.
    cairo_scale(cr, 0.97, 1);
    cairo_translate(cr, -512, 0);
    // The inner save confines the scroll to the landscape, so the buttons drawn after its restore
    // do not move with it.
    cairo_save(cr);
    double scroll = scrolled ? -1024 : 0;
    cairo_translate(cr, scroll, 0);
    st.put("Mainscreen_bg-ipad.png", 1024, 384, 1.04, 1);
    const double clouds[4] = {173, 641, 1200, 1800};
    // When scrolled, clouds move 200 to the right against the landscape's 1024 to the left, a net
    // shift of -824.
    for (int i = 0; i < 4; ++i) st.put("cloud0" + std::to_string(i + 1) + ".png", clouds[i] + (scrolled ? 200 : 0), 702);
    st.put("pavan-chakki.png", 1400, 512, 1, 1, scrolled ? 30 : 0);
    // Cancels the scroll for the car and its parts, which stay at the same place on screen in both
    // views. The trees come later and so pass in front of it.
    double carShift = -scroll;
    st.put("mainscreen_sadow.png", 343 + carShift, 204);
    st.put("mainscreen_car.png", 286 + carShift, 368);
    st.put("mainscreen_tyre-B.png", 185 + carShift, 260);
    st.put("mainscreen_tyre-F.png", 510 + carShift, 256);
    st.put("mainscreen_glow.png", 630 + carShift, 358);
    st.put("tree01.png", 109, 130);
    st.put("tree02.png", 862, 130);
    st.put("tree03.png", 1400, 130);
    cairo_restore(cr);
    st.put("English.png", scrolled ? 391 : 379, 600);
    st.put("mainscreen_playbtn.png", scrolled ? 620 : 560, 430, 1, kBtnY);
    st.put("multi-lang.png", 847, 669);
    // Anchored at the middle of its top edge, so it hangs from that point and tilts 12 degrees
    // anticlockwise around it.
    st.put("Car_library-button.png", 939, 579, 1, kBtnY, -12, 0.5, 1);
    // Settings panel, open.
    st.put("sb_sound-on.png", 68 + 105, 720);
    st.put("sb_share.png", 68 + 210, 720);
    st.put("sb_setting.png", 68, 720);
    cairo_restore(cr);
}

void languagePopup(Stage& st) {
    mainScreen(st, false);
    // The box is a child of the veil and inherits its 1.2 horizontal stretch. Being turned by 90
    // degrees, it is stretched along its own height.
    st.put("Complete_PopupBg.png", 512, 384, 1.2, 1, 0, 0.5, 0.5, [&](double w, double h) {
        st.put("PopUp_Box.png", w / 2, h / 2, 1, 1, 90);
    });
    st.put("PopUp_Close.png", 880, 691, 1, 1.2);
    const double xs[4] = {269, 440, 605, 765}, ys[3] = {594, 393, 201};
    // Fills rows of four from the top, so the last row holds three. Picture 6 goes to column 2,
    // row 1, at (605, 393).
    for (int i = 0; i < 11; ++i) st.put("Language_" + std::to_string(i) + ".png", xs[i % 4], ys[i / 4], 0.6, 0.72);
}

void carSelection(Stage& st) {
    cairo_t* cr = st.cr();
    cairo_save(cr);
    cairo_translate(cr, 512, 0);
    cairo_scale(cr, 0.95, 1);
    cairo_translate(cr, -512, 0);
    // The extra width nearly undoes the layer's narrowing: 1.05 * 0.95 = 0.9975.
    st.put("carselection_i_pad.png", 512, 384, 1.05, 1);
    double w = st.width("carselection_next.png");
    // Both arrows are placed by the width of the "next" picture, so that one's inner edge is
    // always 415 from the centre. With w = 100 the centres are at 47 and 977.
    st.put("carselection_priview.png", 512 - 415 - w / 2, 384, 1, kBtnY);
    st.put("carselection_next.png", 512 + 415 + w / 2, 384, 1, kBtnY);
    const double slots[6][2] = {{212, 540}, {512, 540}, {812, 540}, {212, 250}, {512, 250}, {812, 250}};
    for (int k = 0; k < 6; ++k) {
        st.put("cs_paper.png", slots[k][0], slots[k][1], 1, 1, 0, 0.5, 0.5, [&](double cw, double ch) {
            // The first picture sits lower than the others, since y counts up from the paper's
            // bottom edge.
            st.put("cs_" + std::to_string(k + 1) + ".png", cw / 2, k == 0 ? ch / 3 : ch / 2);
        });
    }
    st.put("Setting_previous.png", 150, 709, 1, kBtnY);
    st.put("sb_multi-lang.png", 60, 709, 1, kBtnY);
    cairo_restore(cr);
}

void galleryFrames(Stage& st) {
    st.put("carselection_i_pad.png", 512, 384);
    const double slots[6][2] = {{212, 550}, {512, 550}, {812, 550}, {212, 250}, {512, 250}, {812, 250}};
    // Five frames fill the slots in order, and the lower right one stays empty.
    for (int k = 0; k < 5; ++k) {
        st.put("CarPhoto_frame.png", slots[k][0], slots[k][1], 1, 1, 0, 0.5, 0.5, [&](double fw, double fh) {
            // A car standing where an album picture puts it: 210.8 x 134.6 centred 43 below
            // the album centre, wheels ending 123.6 below it.
            st.put("Loading_Car_" + std::to_string(k + 1) + ".png", fw / 2, fh / 1.4 - 123.6 + 60, 0.9, 0.9);
            st.put("Setting_close.png", fw / 2, fh / 15, 1, kBtnY);
        });
    }
    st.put("sb_home.png", 70, 710, 1, kBtnY);
    st.put("Setting_close.png", 854, 710, 1, kBtnY);
    st.put("Help_btn.png", 954, 708, 0.62, 0.62 * kBtnY);
    st.put("carselection_next.png", 973, 396, 1, kBtnY);
}

void galleryDelete(Stage& st) {
    galleryFrames(st);
    st.put("Complete_PopupBg.png", 512, 384);
    st.put("MSG_Popup_BG.png", 512, 384);
    // The question as the game wraps it: inside the stitched border, above the buttons.
    st.label("Are you sure", 512, 481, 55, hex(0x000000));
    st.label("you want to", 512, 419, 55, hex(0x000000));
    st.label("delete?", 512, 357, 55, hex(0x000000));
    st.put("Confirm_Right.png", 312, 184, 1, kBtnY);
    st.put("Confirm_Wrong.png", 712, 184, 1, kBtnY);
}

// The design board with the GO button grown to 0.6 from its lower left corner, its label
// inside, and the confirm popup over it.
void designConfirm(Stage& st, bool popup) {
    st.put("Ph1_i_pad.png", 512, 384);
    st.put("Car_Board_Exact.png", 508, 412);
    st.put("Ph1_go-button.png", 0, 80, 0.6, 0.6, 0, 0, 0, [&](double w, double h) {
        cairo_save(st.cr());
        // The label inherits the button's scale, so its 80 pixel type appears at 48.
        st.label("GO", w / 2.5, h / 2.7, 80, hex(0xffffff));
        cairo_restore(st.cr());
    });
    if (!popup) return;
    st.put("Complete_PopupBg.png", 512, 384);
    st.put("Confirm_Right.png", 312, 384, 1, kBtnY);
    st.put("Confirm_Wrong.png", 712, 384, 1, kBtnY);
}

void loading(Stage& st) {
    st.put("loading_Bg_i_pad.png", 512, 384);
    st.put("Loading_Car_3.png", 512, 415);
    // Left-aligned, so 426 is where the ink of the first letter starts, not the middle of the
    // text.
    st.label("Loading . . .", 426, 324, 50, hex(0x0000ff), true);
}

void levelScreen(Stage& st, bool night) {
    cairo_t* cr = st.cr();
    // The level's own scenery comes from another generator; a plain sky stands in when absent.
    cairo_set_source_rgb(cr, night ? 0.1 : 0.55, night ? 0.12 : 0.82, night ? 0.3 : 1.0);
    cairo_paint(cr);
    st.put(night ? "Lv1_BG_Night_Back_1.png" : "Lv1_BG_Day_Back_1.png", 512, 384);
    // Centred at half its own height, so the road rests on the bottom edge whatever its size.
    st.put("Lv1_BG_Day_Road_1.png", 512, st.height("Lv1_BG_Day_Road_1.png") / 2);
    // A vertical anchor of 0 stands the two driving buttons on the bottom edge of the screen.
    st.put("Common_BTN_Next.png", 890, 0, 1, 1, 0, 0.5, 0);
    st.put("Common_BTN_Back.png", 134, 0, 1, 1, 0, 0.5, 0);
    st.put("Common_BTN_Flip.png", 85, 435, 1, kBtnY);
    st.put("Common_BTN_Horn.png", 962, 435, 1, kBtnY);
    st.put(night ? "btn_Seasons_1.png" : "btn_Seasons_2.png", 962, 690, 1, kBtnY);
    st.put("Car_photo_btn.png", 860, 690, 1, kBtnY);
    st.put("button_common.png", 86, 700, 1, kBtnY, 0, 0.5, 0.5, [&](double w, double h) {
        // Drawn inside the button's space, so the icon gets the same vertical stretch.
        st.put("button_pause.png", w / 2, h / 2);
    });
}

void levelHelp(Stage& st) {
    levelScreen(st, false);
    st.put("Complete_PopupBg.png", 512, 384, 1.5, 1.5);
    // (cx, cy) is the centre of the caption and (ax, ay) that of the arrow, both in screen layout
    // coordinates.
    struct Arrow { const char* caption; double cx, cy, ax, ay, sx, rot; bool mirrored; };
    // Captions where the game sets them in English: each on its side of its arrow, clear of it.
    const Arrow arrows[7] = {{"Pause", 184, 606, 185, 684, 0.4, 10, true},   {"Flip", 299, 438, 190, 436, 0.3, 0, true},
                             {"Backward", 222, 316, 222, 239, 0.3, -20, true}, {"Forward", 766, 318, 765, 242, 0.3, 20, false},
                             {"Horn", 732, 431, 857, 434, 0.3, 0, false},      {"Share", 616, 684, 761, 687, 0.3, -20, false},
                             {"Day / Night", 861, 549, 905, 638, 0.3, -30, false}};
    for (const auto& a : arrows) {
        // A negative x scale mirrors the arrow about its centre without moving it. The mirroring
        // happens before the rotation, so rot still turns clockwise on screen.
        st.put("Help_arrow.png", a.ax, a.ay, a.mirrored ? -a.sx : a.sx, 1, a.rot);
        st.label(a.caption, a.cx, a.cy, 50, hex(0xffffff));
    }
}

void levelPause(Stage& st) {
    levelScreen(st, false);
    // The veil is made 840 high, so centred at 384 it runs from -36 to 804 and covers both edges.
    st.put("PopUp_Bg.png", 512, 384, 1, 1, 0, 0.5, 0.5, [&](double w, double h) {
        st.put("pausescreen_frame.png", w / 2, h / 2, 1, 1, 0, 0.5, 0.5, [&](double fw, double) {
            // Two levels of nesting put the row in the frame's own space: centred across it and
            // 100 above its bottom edge.
            st.row({{"Setting_level.png", {1, kBtnY}}, {"pausescreen_restart.png", {1, kBtnY}},
                    {"pausescreen_play.png", {1, kBtnY}}},
                   fw / 2, 100, 60);
        });
    });
}

void levelComplete(Stage& st) {
    levelScreen(st, false);
    st.put("gameover_popup.png", 512, 384, 1, 1, 0, 0.5, 0.5, [&](double pw, double ph) {
        st.put("Loading_Car_1.png", pw / 2, ph / 1.7 - 123.6 + 60, 0.9, 0.9);
        // Spacing uses the scaled widths, so the larger first button pushes the others along
        // instead of overlapping them.
        st.row({{"Setting_level.png", {1.5, 1.5}}, {"gameover_next.png", {0.95, 0.95}}, {"gameover_restart.png", {0.95, 0.95}}},
               pw / 2, 60, 110);
    });
}

// Built once, on the first call. Each key is both the name that writePreview accepts and part of
// the output file name, so a new screen needs only an entry here.
const std::map<std::string, std::function<void(Stage&)>>& previews() {
    static const std::map<std::string, std::function<void(Stage&)>> table = {
        {"main-start", [](Stage& s) { mainScreen(s, false); }},
        {"main-scrolled", [](Stage& s) { mainScreen(s, true); }},
        {"language", languagePopup},
        {"car-selection", carSelection},
        {"gallery", galleryFrames},
        {"gallery-delete", galleryDelete},
        {"loading", loading},
        {"design-go", [](Stage& s) { designConfirm(s, false); }},
        {"design-confirm", [](Stage& s) { designConfirm(s, true); }},
        {"level-night", [](Stage& s) { levelScreen(s, true); }},
        {"level-help", levelHelp},
        {"level-pause", levelPause},
        {"level-complete", levelComplete},
    };
    return table;
}

}  // namespace

// Names come out in alphabetical order, because the map sorts its keys.
std::vector<std::string> previewNames() {
    std::vector<std::string> names;
    for (const auto& [name, f] : previews()) names.push_back(name);
    return names;
}

// The name must be one that previewNames returns; at() throws std::out_of_range for anything else.
bool writePreview(const std::string& name, const std::string& root, const std::string& folder) {
    Canvas canvas(1024, 768);
    // Whatever a screen leaves uncovered stays black, such as the strips beside a narrowed layer.
    canvas.fillOpaque(hex(0x000000));
    {
        // The inner scope releases the cached pictures before saving, while the canvas they were
        // drawn on still exists.
        Stage stage(root, canvas.cr());
        previews().at(name)(stage);
    }
    std::error_code ec;
    // The error_code form keeps a filesystem error from throwing; the return value comes from
    // savePng alone.
    std::filesystem::create_directories(folder, ec);
    return canvas.savePng(folder, "front-preview-" + name + ".png");
}

}  // namespace assetgen::front
