// Pictures loaded by file name and shared by every sprite that shows them.
//
// The cache holds one reference to each texture; sprites hold their own, so emptying the
// cache never takes a picture away from a sprite that shows it.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of an asset name (or a full path), loaded on first use through
    // FileUtils::fullPathForFilename. nullptr, and one log line naming the file, when it
    // cannot be found or decoded; a failed name is tried again on the next call.
    Texture* addImage(const std::string& name);
    // Keeps `texture` under `key`, replacing what was there (render textures, generated
    // pictures). A null texture removes the key.
    void addTexture(const std::string& key, Texture* texture);
    Texture* textureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Forgets the derived copies of every cached texture (Texture::dropCopies).
    void dropDerivedCopies(bool onlyTurned = false);

    size_t size() const { return textures_.size(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
