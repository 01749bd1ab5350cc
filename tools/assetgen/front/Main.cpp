// Writes every picture of the front screens into the asset root, then contact sheets of them.
// Usage: assetgen_front <asset root> [contact sheet folder]
#include "front/ContactSheet.h"
#include "front/Flags.h"
#include "front/Paint.h"
#include "front/Picture.h"
#include "front/Preview.h"

#include "common/Canvas.h"
#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace assetgen;
using namespace assetgen::front;

namespace {

// Pango and fontconfig set up their shared caches on first use; do that once here, before
// the worker threads start laying out text.
void warmUpText() {
    Canvas canvas(8, 8);
    drawText(canvas.cr(), "Aа中あ한अع", "Comfortaa Bold", 8, 4, 4, palette::kWhite, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset root> [contact sheet folder]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::string root = argv[1];
    PictureList pictures;
    addSplashPictures(pictures);
    addMainScreenPictures(pictures);
    addLanguagePictures(pictures);
    addSettingsPictures(pictures);
    addCarSelectionPictures(pictures);
    addGalleryPictures(pictures);
    addPopupPictures(pictures);
    addLoadingPictures(pictures);
    addLevelPictures(pictures);

    // Largest first, so the big backgrounds do not end up last on one core.
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pictures[a].width * pictures[a].height > pictures[b].width * pictures[b].height;
    });

    warmUpText();
    std::atomic<int> failures{0};
    // Each language button writes the language's name in its own script: a font without
    // those glyphs would draw boxes, so that is a build failure, not a picture.
    for (const Language& lang : languages()) {
        if (int n = missingGlyphs(lang.ownName, lang.font, lang.lang)) {
            std::fprintf(stderr, "assetgen front: font \"%s\" lacks %d glyphs of \"%s\"\n", lang.font, n, lang.ownName);
            ++failures;
        }
    }
    runParallel(order.size(), [&](size_t k) {
        const Picture& p = pictures[order[k]];
        Canvas canvas(p.width, p.height);
        p.draw(canvas.cr());
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen front: drawing %s failed: %s\n", p.name.c_str(),
                         cairo_status_to_string(cairo_status(canvas.cr())));
            ++failures;
        }
        if (!canvas.savePng(root, p.name)) ++failures;
    });
    if (argc >= 3) {
        auto sheets = planContactSheets(pictures);
        auto previews = previewNames();
        runParallel(sheets.size() + previews.size(), [&](size_t i) {
            bool ok = i < sheets.size() ? writeContactSheet(sheets[i], root, argv[2])
                                        : writePreview(previews[i - sheets.size()], root, argv[2]);
            if (!ok) ++failures;
        });
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen front: %zu pictures in %.2f s\n", pictures.size(), seconds);
    return failures == 0 ? 0 : 1;
}
