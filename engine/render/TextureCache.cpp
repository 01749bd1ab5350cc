/*
 * Keeps one counted reference per key in a map, so a picture is loaded from its file once and
 * later requests for the same name get the same Texture back as a plain pointer. Generated
 * textures enter the same map by key, and the removal methods only give up the map's reference.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: picture file '%s' not found", name.c_str());
        return nullptr;
    }
    Texture* texture = Texture::createFromFile(path);
    if (!texture) return nullptr;  // Texture has logged the file and why
    // The key is the name as asked for, not the resolved path, so two names that lead to one file
    // load and keep two textures.
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) {
        textures_.erase(key);
        return;
    }
    textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::dropDerivedCopies(bool onlyTurned) {
    for (auto& entry : textures_) entry.second->dropCopies(onlyTurned);
}

}  // namespace engine
