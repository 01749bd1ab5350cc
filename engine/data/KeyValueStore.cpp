#include "engine/data/KeyValueStore.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <cerrno>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/PropertyList.h"

namespace engine {

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store;
    // Follows the writable folder: hosts set it (--data-dir) before the game first reads a key.
    std::string path = FileUtils::shared().writablePath() + kFileName;
    if (path != store.path_) store.setFilePath(path);
    return store;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

void KeyValueStore::setFilePath(std::string path) {
    path_ = std::move(path);
    loaded_ = false;
    unreadableFileNotice_ = false;
    missingFileNotice_ = false;
    values_.clear();
}

void KeyValueStore::load() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    FileUtils& files = FileUtils::shared();
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {  // a fresh install, or a file someone deleted
        missingFileNotice_ = true;
        return;
    }
    // Anything but a regular file (a folder, a FIFO) is read as unreadable: kept aside below.
    std::optional<std::string> text = files.readFile(path_);
    std::optional<Value> root;
    if (text) root = parsePropertyList(*text);
    if (root && (root->isMap() || root->isNull())) {
        values_ = root->asMap();
        return;
    }
    // Unreadable, torn or not a dictionary: keep the bytes for whoever wants to look at them.
    // An older corrupt copy is not overwritten: it may be the one that still holds the cars.
    unreadableFileNotice_ = true;
    std::string aside = path_ + ".corrupt";
    for (int n = 2; files.isFileExist(aside); ++n) aside = path_ + "." + std::to_string(n) + ".corrupt";
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        log("Store file %s cannot be read; kept as %s, starting from defaults", path_.c_str(), aside.c_str());
    else
        log("Store file %s cannot be read (and not moved aside: %s); starting from defaults", path_.c_str(),
            std::strerror(errno));
}

bool KeyValueStore::takeUnreadableFileNotice() {
    load();
    bool notice = unreadableFileNotice_;
    unreadableFileNotice_ = false;
    return notice;
}

bool KeyValueStore::takeMissingFileNotice() {
    load();
    bool notice = missingFileNotice_;
    missingFileNotice_ = false;
    return notice;
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asBool() : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asInt() : defaultValue;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    load();
    const Value* v = values_.find(key);
    return v ? v->asString() : defaultValue;
}

bool KeyValueStore::contains(const std::string& key) {
    load();
    return values_.contains(key);
}

void KeyValueStore::set(const std::string& key, Value value) {
    load();
    values_.set(key, value);
    listeners_.notify(StoreEvent{"set", key, std::move(value)});
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

bool KeyValueStore::flush() {
    load();
    bool ok = savePropertyList(Value(values_), path_);
    listeners_.notify(StoreEvent{"flush", {}, {}});
    return ok;
}

int KeyValueStore::addListener(std::function<void(const StoreEvent&)> listener) {
    return listeners_.add(std::move(listener));
}

void KeyValueStore::removeListener(int handle) { listeners_.remove(handle); }

}  // namespace engine
