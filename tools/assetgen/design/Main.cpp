// Writes every picture of the design scene into the asset root, then contact sheets of them.
// Usage: assetgen_design <asset root> <contact sheet folder>
#include "design/ContactSheet.h"
#include "design/Picture.h"
#include "design/ScenePreview.h"

#include "common/Canvas.h"
#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace assetgen;
using namespace assetgen::design;


// Runs in two stages, because the contact sheets read the finished PNGs back from the asset root.
// Without a second argument the sheets and scene previews are skipped. Returns 2 for missing
// arguments, 1 if anything failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <asset root> [contact sheet folder]\n", argv[0]);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::string root = argv[1];
    PictureList pictures;
    addBoardPictures(pictures);
    addPatternPictures(pictures);
    addToolPictures(pictures);
    addStickerPictures(pictures);
    addTyrePictures(pictures);

    std::atomic<int> failures{0};
    // Each job draws on its own Canvas and only reads the list; the failure count is shared, hence
    // atomic.
    runParallel(pictures.size(), [&](size_t i) {
        const Picture& p = pictures[i];
        Canvas canvas(p.width, p.height);
        p.draw(canvas.cr());
        // A cairo context keeps its first error, so one check after drawing covers every call made
        // in it.
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen design: drawing %s failed: %s\n", p.name.c_str(),
                         cairo_status_to_string(cairo_status(canvas.cr())));
            ++failures;
        }
        if (!canvas.savePng(root, p.name)) ++failures;
    });
    if (argc >= 3) {
        auto sheets = planContactSheets(pictures);
        // Sheets and previews share one index range: with 5 sheets, jobs 0 to 4 are sheets and job
        // 5 is preview 0.
        size_t jobs = sheets.size() + kScenePreviews;
        runParallel(jobs, [&](size_t i) {
            bool ok = i < sheets.size() ? writeContactSheet(sheets[i], root, argv[2])
                                        : writeScenePreview(int(i - sheets.size()), root, argv[2]);
            if (!ok) ++failures;
        });
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen design: %zu pictures in %.2f s\n", pictures.size(), seconds);
    return failures == 0 ? 0 : 1;
}
