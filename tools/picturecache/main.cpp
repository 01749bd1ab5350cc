// Writes the derived copy (engine/render/PictureCache.h) of every PNG and JPEG picture in an
// asset root into its picture-cache/ folder, so the game reads pictures without decoding
// them. Copies that already match their picture are kept; copies of pictures that are gone
// are removed. Pictures are decoded by the game's own decoder, so a copy holds exactly the
// pixels the picture file gives.
//
//   picturecache ASSET_ROOT
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PictureCache.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
namespace pc = engine::picturecache;

namespace {

bool readWhole(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    out = all.str();
    return true;
}

bool isPicture(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// False when the picture cannot be read or written; a picture that cannot be decoded simply
// gets no copy (the game decodes it, and logs, as before).
bool update(const fs::path& picture) {
    std::string source;
    if (!readWhole(picture, source)) {
        std::fprintf(stderr, "picturecache: cannot read %s\n", picture.c_str());
        return false;
    }
    fs::path target = pc::pathFor(picture.string());
    std::string existing;
    if (readWhole(target, existing) && pc::matches(existing, source)) return true;
    cairo_surface_t* surface = engine::Texture::decodeSurface(source, picture.string());
    if (!surface) {
        std::error_code ignored;
        fs::remove(target, ignored);
        return true;
    }
    bool opaque = false, white = false;
    engine::Texture::analyse(surface, opaque, white);
    std::string copy = pc::encode(surface, opaque, white, source);
    cairo_surface_destroy(surface);
    fs::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
        if (!out) {
            std::fprintf(stderr, "picturecache: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "picturecache: cannot rename %s: %s\n", temporary.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ASSET_ROOT\n", argv[0]);
        return 2;
    }
    fs::path root = argv[1];
    std::vector<fs::path> pictures;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        if (entry.is_regular_file() && isPicture(entry.path())) pictures.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "picturecache: cannot list %s: %s\n", root.c_str(), error.message().c_str());
        return 1;
    }
    fs::create_directories(root / "picture-cache", error);
    for (const auto& entry : fs::directory_iterator(root / "picture-cache", error)) {
        fs::path name = entry.path().filename();
        if (name.extension() != ".px" || !fs::exists(root / name.stem())) fs::remove(entry.path(), error);
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < pictures.size();) {
                if (!update(pictures[i])) failed = true;
            }
        });
    }
    for (auto& t : threads) t.join();
    return failed ? 1 : 0;
}
