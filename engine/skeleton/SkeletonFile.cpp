/*
 * Builds one shared, read-only bundle from a skeleton's JSON, its atlas text and the atlas's page
 * pictures. Both texts are read before either is parsed, and a failure in any of these steps ends
 * the load with nullptr, so a returned bundle has parsed data and a parsed atlas. Pictures come
 * last, and a missing one does not fail the load.
 */
#include "engine/skeleton/SkeletonFile.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Hands back the resolved path as well as the text, because the atlas's folder is needed later to
// find its pages.
std::optional<std::string> readAsset(const std::string& name, std::string& path) {
    FileUtils& files = FileUtils::shared();
    path = files.fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return files.readFile(path);
}

}  // namespace

std::shared_ptr<const SkeletonFiles> loadSkeletonFiles(const std::string& jsonName, const std::string& atlasName,
                                                       float scale) {
    std::string jsonPath, atlasPath, error;
    auto jsonText = readAsset(jsonName, jsonPath);
    if (!jsonText) {
        log("Skeleton file not found: %s", jsonName.c_str());
        return nullptr;
    }
    auto atlasText = readAsset(atlasName, atlasPath);
    if (!atlasText) {
        log("Skeleton atlas not found: %s", atlasName.c_str());
        return nullptr;
    }
    auto data = parseSkeletonJson(*jsonText, scale, error);
    if (!data) {
        log("Skeleton file broken (%s): %s", error.c_str(), jsonName.c_str());
        return nullptr;
    }
    auto atlas = parseAtlas(*atlasText, error);
    if (!atlas) {
        log("Skeleton atlas broken (%s): %s", error.c_str(), atlasName.c_str());
        return nullptr;
    }
    auto files = std::make_shared<SkeletonFiles>();
    files->data = std::move(*data);
    files->atlas = std::move(*atlas);
    std::string folder;
    size_t slash = atlasPath.find_last_of('/');
    // The slash is kept, so "art/hero.atlas" gives "art/", ready to be put before a page name.
    if (slash != std::string::npos) folder = atlasPath.substr(0, slash + 1);
    for (const AtlasPage& page : files->atlas.pages) {
        std::string path = FileUtils::shared().fullPathForFilename(folder + page.file);
        if (path.empty()) path = FileUtils::shared().fullPathForFilename(page.file);
        Texture* t = path.empty() ? nullptr : TextureCache::shared().addImage(path);
        if (!t && path.empty()) log("Skeleton page picture not found: %s", page.file.c_str());
        // Null is stored too, so that entry i stays atlas page i.
        files->pages.emplace_back(t);
    }
    return files;
}

}  // namespace engine
