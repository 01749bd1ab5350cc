/*
 * Serves textures by name from a map, going to disk for a name it does not hold or whose file has
 * changed. addImage is the main way in: it finds the entry, has isFresh compare it with the file,
 * and lets loadInto build a new one when needed. The `used` flags tie lookups to screens:
 * beginScreen clears them, requests set them again, and endScreen drops the entries left unset. A
 * request made before beginScreen therefore does not save a texture from the endScreen that
 * follows.
 */
#include "engine/render/TextureCache.h"

#include <sys/stat.h>

#include <optional>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/render/PictureCache.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

// On failure `stamp` is left as it was, so a default one keeps size -1, which no file on disk has.
bool TextureCache::stampOf(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    stamp.size = static_cast<long long>(info.st_size);
    stamp.mtimeNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    return true;
}

bool TextureCache::isFresh(const Entry& entry) const {
    if (!entry.fromFile) return true;
    FileStamp now;
    // The cheap stat comes first and settles most changes; a file that has vanished counts as
    // changed too.
    if (!stampOf(entry.path, now) || !(now == entry.stamp)) return false;
    if (!entry.outsideAssets) return true;
    // A saved picture may be rewritten in place within one tick of the clock at the same
    // size: only its bytes tell.
    std::optional<std::string> bytes = FileUtils::shared().readFile(entry.path);
    return bytes && picturecache::sourceCrc(*bytes) == entry.crc;
}

// Fills `entry` only when everything succeeded; on failure the caller's entry is untouched.
bool TextureCache::loadInto(const std::string& name, Entry& entry) {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: picture file '%s' not found", name.c_str());
        return false;
    }
    // Stamped before reading: a file replaced while it is read then looks changed at its next
    // use, and is read again.
    FileStamp stamp;
    // The result may be ignored: a failed stat leaves size -1, so the next isFresh finds a
    // difference and the file is read again.
    stampOf(path, stamp);
    const std::string& root = FileUtils::shared().assetRoot();
    // With no asset root set, every file counts as outside and gets the checksum treatment.
    bool outsideAssets = root.empty() || path.compare(0, root.size(), root) != 0;
    Texture* texture = nullptr;
    unsigned crc = 0;
    if (outsideAssets) {
        std::optional<std::string> bytes = FileUtils::shared().readFile(path);
        if (!bytes) {
            log("TextureCache: cannot read picture file '%s'", path.c_str());
            return false;
        }
        crc = picturecache::sourceCrc(*bytes);
        // Decoded from the very bytes the checksum was taken of, so `crc` describes these pixels
        // even if the file changes meanwhile.
        texture = Texture::createFromData(*bytes, path);
    } else {
        texture = Texture::createFromFile(path);
    }
    if (!texture) return false;  // Texture has logged the file and why
    ++loads_;
    entry.texture = RefPtr<Texture>(texture);
    entry.fromFile = true;
    entry.outsideAssets = outsideAssets;
    entry.path = path;
    entry.stamp = stamp;
    entry.crc = crc;
    entry.used = true;
    return true;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) {
        Entry& entry = found->second;
        entry.used = true;
        if (isFresh(entry)) return entry.texture.get();
        // Changed on disk: sprites showing the old picture keep it; new ones get the file's.
        Entry fresh;
        if (!loadInto(name, fresh)) {
            // The old picture is not served in place of a file that no longer loads; with the
            // entry gone, the next call starts from a plain miss.
            textures_.erase(found);
            return nullptr;
        }
        entry = std::move(fresh);
        return entry.texture.get();
    }
    Entry entry;
    if (!loadInto(name, entry)) return nullptr;
    // Keyed by the name as asked for, not by the resolved path: two names for one file make two
    // entries.
    return textures_.emplace(name, std::move(entry)).first->second.texture.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) {
        textures_.erase(key);
        return;
    }
    // `fromFile` stays false, so isFresh never looks at the disk for this entry, and `used` starts
    // true, so it survives the endScreen of a screen being built.
    Entry entry;
    entry.texture = RefPtr<Texture>(texture);
    textures_[key] = std::move(entry);
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) return nullptr;
    // Counts as a request of the current screen, though unlike addImage it does not check the
    // file.
    found->second.used = true;
    return found->second.texture.get();
}

Size TextureCache::pictureSize(const std::string& name) {
    auto found = textures_.find(name);
    // Leaves `used` alone: asking for a size does not keep the texture for the screen.
    if (found != textures_.end() && isFresh(found->second)) return found->second.texture->contentSize();
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: picture file '%s' not found", name.c_str());
        return {0, 0};
    }
    int width = 0, height = 0;
    if (picturecache::headerSize(path, width, height)) {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    // A header this reader does not know (a JPEG with a very long block before its frame):
    // the decoder knows better, and the picture is then cached for its first use.
    Texture* texture = addImage(name);
    return texture != nullptr ? texture->contentSize() : Size(0, 0);
}

void TextureCache::keep(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) found->second.used = true;
}

void TextureCache::beginScreen() {
    if (screenOpen_) endScreen();
    screenOpen_ = true;
    // Dropped before the flags are cleared, so a picture from outside the asset root must be
    // loaded anew by each screen that shows it.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.outsideAssets; });
    for (auto& [name, entry] : textures_) {
        entry.used = false;
        entry.texture->dropCopies();
    }
}

void TextureCache::endScreen() {
    if (!screenOpen_) return;
    screenOpen_ = false;
    // With A and B cached, a screen that asks for B and C ends with B and C: A's flag was cleared
    // in beginScreen and never set again.
    std::erase_if(textures_, [](const auto& entry) { return !entry.second.used; });
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::releaseUnused(const std::string& key) {
    auto found = textures_.find(key);
    // A count of 1 is the cache's own reference, so no sprite or other holder remains.
    if (found != textures_.end() && found->second.texture->referenceCount() == 1) textures_.erase(found);
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second.texture->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    // The screen is no longer open, so a late endScreen does not sweep what is loaded after this.
    screenOpen_ = false;
}

void TextureCache::dropDerivedCopies(bool onlyTurned) {
    for (auto& entry : textures_) entry.second.texture->dropCopies(onlyTurned);
}

std::vector<std::string> TextureCache::names() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& entry : textures_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
