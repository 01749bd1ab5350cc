/*
 * Groups pictures by sheet name, cuts each group into pages and draws a page as a grid of labelled
 * thumbnails. Planning uses only names, but writing loads each PNG from the root, so the pictures
 * must be saved there before writeContactSheet runs. A picture that fails to load is marked in its
 * label and doesn't stop the page.
 */
#include "front/ContactSheet.h"

#include "front/Paint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace assetgen::front {

namespace {
constexpr int kColumns = 5;
constexpr int kPerSheet = 20;
constexpr int kCellW = 280, kCellH = 240, kThumbW = 260, kThumbH = 200;
}  // namespace

std::vector<ContactSheet> planContactSheets(const PictureList& pictures) {
    // The map sorts its keys, so this list keeps the groups in the sequence in which they first
    // appear.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& p : pictures) {
        if (!groups.count(p.sheet)) order.push_back(p.sheet);
        groups[p.sheet].push_back(p.name);
    }
    std::vector<ContactSheet> sheets;
    for (const auto& g : order) {
        const auto& names = groups[g];
        // Forty-five names give pages of 20, 20 and 5; the min below ends the last page at the end
        // of the list.
        for (size_t i = 0, page = 1; i < names.size(); i += kPerSheet, ++page) {
            ContactSheet s;
            s.file = "front-" + g + "-" + std::to_string(page) + ".png";
            s.names.assign(names.begin() + i, names.begin() + std::min(names.size(), i + kPerSheet));
            sheets.push_back(std::move(s));
        }
    }
    return sheets;
}

bool writeContactSheet(const ContactSheet& sheet, const std::string& root, const std::string& folder) {
    // Rounds up so that a partly filled row gets its space: 7 names make (7 + 4) / 5 = 2 rows.
    int rows = (static_cast<int>(sheet.names.size()) + kColumns - 1) / kColumns;
    Canvas canvas(kColumns * kCellW, rows * kCellH);
    cairo_t* cr = canvas.cr();
    canvas.fillOpaque(hex(0x40405a));
    for (size_t i = 0; i < sheet.names.size(); ++i) {
        double x = (i % kColumns) * kCellW + (kCellW - kThumbW) / 2.0;
        double y = (i / kColumns) * kCellH + 8;
        // Checkerboard under the thumbnail.
        for (int cy = 0; cy < kThumbH; cy += 16)
            for (int cx = 0; cx < kThumbW; cx += 16) {
                bool dark = ((cx + cy) / 16) % 2;
                cairo_set_source_rgb(cr, dark ? 0.75 : 0.9, dark ? 0.75 : 0.9, dark ? 0.78 : 0.93);
                cairo_rectangle(cr, x + cx, y + cy, 16, 16);
                cairo_fill(cr);
            }
        std::string path = (std::filesystem::path(root) / sheet.names[i]).string();
        // Cairo returns a surface object even on failure, so the status decides and the destroy
        // below serves both branches.
        cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
        std::string label = sheet.names[i];
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            // The smaller ratio fits both sides, and the cap of 1 keeps small pictures at their
            // own size. A 1024 x 768 picture is scaled by 260 / 1024 and shown at 260 x 195.
            double k = std::min(1.0, std::min(kThumbW / double(w), kThumbH / double(h)));
            cairo_save(cr);
            cairo_translate(cr, x + (kThumbW - w * k) / 2, y + (kThumbH - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            label += "  " + std::to_string(w) + "x" + std::to_string(h);
        } else {
            label += "  (unreadable)";
        }
        cairo_surface_destroy(img);
        drawText(cr, label, "DejaVu Sans", 12, x + kThumbW / 2.0, y + kThumbH + 14, hex(0xffffff), 0);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return canvas.savePng(folder, sheet.file);
}

}  // namespace assetgen::front
