/*
 * Turns a particle file name into settings plus a picture. loadParticleFile resolves the name,
 * parses the text as a property list and converts it to an emitter config, then passes the
 * resolved path to loadParticleTexture. That path both locates neighbouring pictures and forms the
 * cache key for an embedded one.
 */
#include "engine/particles/ParticleFile.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PropertyList.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/render/TextureCache.h"

namespace engine {

Texture* loadParticleTexture(const EmitterConfig& config, const std::string& filePath) {
    FileUtils& files = FileUtils::shared();
    if (!config.textureFileName.empty()) {
        // Keeps the trailing slash, so "fx/star.plist" gives "fx/" and the neighbour is tried
        // before the plain asset name. Without a slash the folder stays empty and both candidates
        // are the same.
        std::string folder;
        size_t slash = filePath.find_last_of('/');
        if (slash != std::string::npos) folder = filePath.substr(0, slash + 1);
        for (const std::string& candidate : {folder + config.textureFileName, config.textureFileName}) {
            std::string path = files.fullPathForFilename(candidate);
            if (!path.empty()) {
                if (Texture* t = TextureCache::shared().addImage(path)) return t;
            }
        }
    }
    if (config.textureImageData.empty()) return nullptr;
    // Embedded pictures are cached under the file that carries them, so the ten star systems
    // of a level decode theirs once.
    TextureCache& cache = TextureCache::shared();
    std::string key = filePath + "#" + config.textureFileName;
    if (Texture* cached = cache.textureForKey(key)) return cached;
    cairo_surface_t* surface = decodeEmbeddedImage(config.textureImageData);
    if (!surface) return nullptr;
    Texture* t = Texture::createWithSurface(surface);
    // The texture is made first; this then gives up the reference held here on the decoded
    // surface.
    cairo_surface_destroy(surface);
    cache.addTexture(key, t);
    return t;
}

ParticleFile loadParticleFile(const std::string& name) {
    ParticleFile file;
    FileUtils& files = FileUtils::shared();
    std::string path = files.fullPathForFilename(name);
    std::optional<std::string> text = path.empty() ? std::nullopt : files.readFile(path);
    if (!text) {
        log("Particle file not found: %s", name.c_str());
        return file;
    }
    std::optional<Value> root = parsePropertyList(*text);
    // An empty map counts as broken too, so loaded stays false and the config keeps its defaults.
    if (!root || !root->isMap() || root->asMap().empty()) {
        log("Particle file broken, no particles: %s", name.c_str());
        return file;
    }
    file.loaded = true;
    file.config = emitterConfigFromProperties(propertiesFromValueMap(root->asMap()), path);
    file.texture = loadParticleTexture(file.config, path);
    if (!file.texture) log("Particle file has no usable picture: %s", name.c_str());
    return file;
}

}  // namespace engine
