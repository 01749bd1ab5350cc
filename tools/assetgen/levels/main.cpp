// Generator of the driving levels' pictures and shape files.
// Usage: assetgen_levels <asset root> [<contact sheet folder>]
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "levels/Pictures.h"

using assetgen::Canvas;

namespace {

// One slot per picture job, at the job's index; w and h are the picture's full size for the label,
// not the size of the scaled surface.
struct Thumb {
    std::string name;
    int w = 0, h = 0;
    cairo_surface_t* surface = nullptr;  // owned, scaled to fit a cell
};

constexpr int kCellW = 256, kCellH = 200, kColumns = 6, kRowsPerSheet = 6;

// The scale is the tighter of the two fits and is capped at 1, so small pictures are not blown up.
// A 512x400 picture gives min(240/512, 160/400) = 0.4 and a 204x160 surface. Clamping to 1 keeps a
// very thin picture from ending up with a zero side. The caller must destroy the returned surface.
cairo_surface_t* thumbnail(const Canvas& c) {
    double s = std::min(1.0, std::min((kCellW - 16.0) / c.width(), (kCellH - 40.0) / c.height()));
    int w = std::max(1, int(c.width() * s)), h = std::max(1, int(c.height() * s));
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(t);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, c.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return t;
}

void writeSheets(const std::vector<Thumb>& thumbs, const std::string& folder) {
    std::filesystem::create_directories(folder);
    int perSheet = kColumns * kRowsPerSheet;
    for (size_t first = 0, sheet = 1; first < thumbs.size(); first += perSheet, ++sheet) {
        size_t count = std::min(thumbs.size() - first, size_t(perSheet));
        // Rounded up, so the last sheet is only as tall as it needs: 14 pictures take (14 + 5) / 6
        // = 3 rows.
        int rows = int((count + kColumns - 1) / kColumns);
        Canvas canvas(kColumns * kCellW, rows * kCellH);
        cairo_t* cr = canvas.cr();
        canvas.fillOpaque(assetgen::hex(0xeeeeee));
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("Sans 9");
        pango_layout_set_font_description(layout, font);
        for (size_t i = 0; i < count; ++i) {
            const Thumb& t = thumbs[first + i];
            int cx = int(i % kColumns) * kCellW, cy = int(i / kColumns) * kCellH;
            // Checker behind each picture so transparency shows.
            for (int y = 0; y < kCellH - 32; y += 12)
                for (int x = 0; x < kCellW - 8; x += 12) {
                    cairo_rectangle(cr, cx + 4 + x, cy + 4 + y, 12, 12);
                    // Both offsets are multiples of 12, so the sum counts squares across and down,
                    // and its parity alternates the greys.
                    double v = ((x + y) / 12) % 2 ? 0.82 : 0.92;
                    cairo_set_source_rgb(cr, v, v, v);
                    cairo_fill(cr);
                }
            int tw = cairo_image_surface_get_width(t.surface), th = cairo_image_surface_get_height(t.surface);
            // Centred in the 164 points above the label strip; a thumbnail is at most 160 high, so
            // it stays clear of the text.
            cairo_set_source_surface(cr, t.surface, cx + (kCellW - tw) / 2, cy + 4 + (kCellH - 36 - th) / 2);
            cairo_paint(cr);
            char label[160];
            std::snprintf(label, sizeof label, "%s  %dx%d", t.name.c_str(), t.w, t.h);
            pango_layout_set_text(layout, label, -1);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
            cairo_move_to(cr, cx + 6, cy + kCellH - 28);
            pango_cairo_show_layout(cr, layout);
        }
        pango_font_description_free(font);
        g_object_unref(layout);
        char name[64];
        std::snprintf(name, sizeof name, "levels-%zu.png", sheet);
        canvas.savePng(folder, name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset root> [<contact sheet folder>]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::string root = argv[1];
    std::filesystem::create_directories(root);
    std::vector<levels::PictureJob> jobs;
    levels::addTerrainJobs(jobs);
    levels::addSceneryJobs(jobs);
    levels::addItemJobs(jobs);

    std::atomic<bool> ok{true};
    for (const auto& files : {levels::roadShapeFiles(), levels::itemShapeFiles()})
        for (const auto& f : files)
            if (!levels::writeShapeFile(root, f.file, f.bodies)) ok = false;

    // Sized before the threads start: each worker writes only the element of the job it took, so
    // the vector needs no lock and must not grow while they run.
    std::vector<Thumb> thumbs(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands every index to exactly one worker; a worker stops once its
        // index is past the end.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::unique_ptr<Canvas> canvas = jobs[i].paint();
            const std::string& file = jobs[i].file;
            // The length test comes first because size() - 4 would wrap around for a shorter name.
            // The match is case-sensitive, and other names are written as PNG.
            bool written = file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0
                               ? levels::writeJpeg(*canvas, root, file, 90)
                               : canvas->savePng(root, file);
            // The flag only ever goes from true to false: one failed write leaves the other jobs
            // running but makes the exit code 1.
            if (!written) ok = false;
            thumbs[i] = {file, canvas->width(), canvas->height(), thumbnail(*canvas)};
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound.
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    // The sheets below read the slots without a lock, so all workers must have finished first.
    for (auto& t : threads) t.join();

    if (argc >= 3) {
        writeSheets(thumbs, argv[2]);
        levels::writeLevelPreviews(root, argv[2]);
    }
    for (Thumb& t : thumbs) cairo_surface_destroy(t.surface);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen levels: %zu pictures and 6 shape files in %.2f s\n", jobs.size(), seconds);
    return ok ? 0 : 1;
}
