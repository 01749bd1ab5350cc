// Pictures loaded by file name and shared by every sprite that shows them.
//
// The cache holds one reference to each texture; sprites hold their own, so dropping a texture
// from the cache never takes a picture away from a sprite that shows it.
//
// Screens: a screen's set-up starts with beginScreen() and ends with endScreen(). Then the
// cache drops every texture the new screen neither asked for nor keep()s, and keeps the rest
// for it: a replay or the next level decodes only what it did not share with the screen
// before. Pictures outside the asset root (the writable folder's car and album pictures) are
// never kept from one screen to the next.
//
// A cached picture file is checked on every reuse: when the file's size, modification time,
// inode or device changed it is read again; outside the asset root the CRC-32 of its bytes is
// compared too, so a rewrite in place at the same size and time shows its new pixels.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The texture of an asset name (or a full path), loaded on first use through
    // FileUtils::fullPathForFilename, read again when the file changed since. nullptr, and one
    // log line naming the file, when it cannot be found or decoded; a failed name is tried
    // again on the next call.
    Texture* addImage(const std::string& name);
    // Keeps `texture` under `key`, replacing what was there (render textures, generated
    // pictures). A null texture removes the key.
    void addTexture(const std::string& key, Texture* texture);
    Texture* textureForKey(const std::string& key) const;

    // The size in pixels of the picture addImage(name) gives, without decoding it when it is
    // not cached: what the file's header declares. (0, 0), and one log line, when the file
    // cannot be found or read.
    Size pictureSize(const std::string& name);

    // The screen being built may ask for this name later (a picture it loads when it is about
    // to show): a cached texture of it stays for the screen.
    void keep(const std::string& name);
    // The start of a screen's set-up: every kept texture starts with no derived copies, so the
    // new screen draws as from freshly decoded pictures; pictures outside the asset root are
    // dropped. A screen begun and never ended is ended first.
    void beginScreen();
    // The end of a screen's set-up: drops the textures it neither asked for nor kept. Nothing
    // without a screen begun.
    void endScreen();

    void removeTextureForKey(const std::string& key);
    // Drops the texture of `key` when nobody but the cache holds it.
    void releaseUnused(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Forgets the derived copies of every cached texture (Texture::dropCopies).
    void dropDerivedCopies(bool onlyTurned = false);

    size_t size() const { return textures_.size(); }
    // The names (and keys) cached, in order.
    std::vector<std::string> names() const;
    // How many picture files the cache has read and decoded since the process started.
    unsigned long loads() const { return loads_; }

private:
    // What a picture file was when it was read.
    struct FileStamp {
        long long size = -1, mtimeNs = 0;
        unsigned long long inode = 0, device = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        RefPtr<Texture> texture;
        mutable bool used = true;  // asked for or kept by the screen being built or shown
        bool fromFile = false;  // else a texture given by addTexture
        bool outsideAssets = false;
        std::string path;
        FileStamp stamp;
        unsigned crc = 0;  // of the bytes decoded; checked only outside the asset root
    };

    bool loadInto(const std::string& name, Entry& entry);
    bool isFresh(const Entry& entry) const;
    static bool stampOf(const std::string& path, FileStamp& stamp);

    std::map<std::string, Entry> textures_;
    bool screenOpen_ = false;
    unsigned long loads_ = 0;
};

}  // namespace engine
