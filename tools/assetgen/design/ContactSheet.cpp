/*
 * Groups picture names into sheets of at most 36, then renders a sheet by loading each PNG from
 * disk and placing it in a grid cell with a caption. Planning touches no files, but the pictures
 * must have been written before a sheet is rendered, or their cells are marked missing.
 */
#include "design/ContactSheet.h"

#include "common/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace assetgen::design {

namespace {
constexpr int kCell = 220, kLabel = 30, kColumns = 6, kPerSheet = 36;
}

// The map sorts by sheet name, so order separately records first appearance. Numbering restarts at
// 1 for each group: 40 names give sheet 1 with 36 and sheet 2 with 4. An empty list gives no
// sheets.
std::vector<ContactSheet> planContactSheets(const PictureList& pictures) {
    std::map<std::string, std::vector<std::string>> bySheet;
    std::vector<std::string> order;
    for (const Picture& p : pictures) {
        if (!bySheet.count(p.sheet)) order.push_back(p.sheet);
        bySheet[p.sheet].push_back(p.name);
    }
    std::vector<ContactSheet> sheets;
    for (const std::string& s : order) {
        const auto& names = bySheet[s];
        for (size_t first = 0, n = 1; first < names.size(); first += kPerSheet, ++n) {
            ContactSheet sheet;
            sheet.file = "design-" + s + "-" + std::to_string(n) + ".png";
            sheet.names.assign(names.begin() + first, names.begin() + std::min(names.size(), first + kPerSheet));
            sheets.push_back(sheet);
        }
    }
    return sheets;
}

bool writeContactSheet(const ContactSheet& sheet, const std::string& root, const std::string& folder) {
    // Rounds up so that a part-filled row gets its space: 7 names give (7 + 5) / 6 = 2 rows.
    int rows = (static_cast<int>(sheet.names.size()) + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kCell, rows * (kCell + kLabel));
    cairo_t* cr = canvas.cr();
    canvas.fillOpaque(hex(0xffffff));
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans 9");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    for (size_t i = 0; i < sheet.names.size(); ++i) {
        int cx = static_cast<int>(i % kColumns) * kCell;
        int cy = static_cast<int>(i / kColumns) * (kCell + kLabel);
        // Checkerboard shows transparency.
        for (int y = 0; y < kCell; y += 20)
            for (int x = 0; x < kCell; x += 20) {
                bool dark = ((x + y) / 20) % 2;
                cairo_rectangle(cr, cx + x, cy + y, 20, 20);
                cairo_set_source_rgb(cr, dark ? 0.8 : 0.93, dark ? 0.8 : 0.93, dark ? 0.8 : 0.93);
                cairo_fill(cr);
            }
        std::string path = root + "/" + sheet.names[i];
        cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
        // On a failed load cairo returns an error surface rather than null, so the status is what
        // tells. The sheet is still written, with the name marked.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // Fits the picture into 212 x 212, enlarging at most twice: 726 x 468 is scaled by
            // about 0.29, while 104 x 76 would allow 2.04 and stops at 2.
            double s = std::min(2.0, std::min(double(kCell - 8) / w, double(kCell - 8) / h));  // small ones enlarged
            cairo_save(cr);
            cairo_translate(cr, cx + (kCell - w * s) / 2, cy + (kCell - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string label = sheet.names[i] + "  " + std::to_string(w) + "x" + std::to_string(h);
            pango_layout_set_text(layout, label.c_str(), -1);
        } else {
            pango_layout_set_text(layout, (sheet.names[i] + " MISSING").c_str(), -1);
        }
        cairo_surface_destroy(img);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, cx + 4, cy + kCell + 4);
        pango_layout_set_width(layout, (kCell - 8) * PANGO_SCALE);
        // Ellipsizing works against the width set above; cutting the middle keeps the size or the
        // missing mark at the end readable.
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    return canvas.savePng(folder, sheet.file);
}

}  // namespace assetgen::design
