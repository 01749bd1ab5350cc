// The key-value store: bools, integers and strings under string keys, kept in memory and written
// to one property-list file in the writable folder on flush().
//
// The file is loaded on first use. A missing file means a fresh install (every key reads as its
// default). A file that cannot be parsed (or is no regular file) is renamed with a ".corrupt" suffix, so nothing the
// child made is silently overwritten, and the store starts from defaults. Writes go through
// FileUtils::writeFileAtomically, so a crash during flush leaves the previous file whole.
#pragma once

#include <functional>
#include <string>

#include "engine/data/ListenerList.h"
#include "engine/data/Value.h"

namespace engine {

struct StoreEvent {
    std::string op;  // "set" or "flush"
    std::string key;  // empty for flush
    Value value;      // the value set; null for flush
};

class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.plist";

    // The store of the game, in FileUtils' writable folder.
    static KeyValueStore& shared();

    // A store kept in the file at `path` (tests, tools).
    explicit KeyValueStore(std::string path);

    // Points the store at another file and forgets what was in memory; the file is read on the
    // next access. The shared store follows the writable folder this way when it changes.
    void setFilePath(std::string path);
    const std::string& filePath() const { return path_; }

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = {});
    bool contains(const std::string& key);

    // True once after the file was found unreadable and kept aside (and the store started
    // from defaults), false after that and for a store whose file was fine or missing. The
    // game's slot code takes it to rebuild the saved cars from their files.
    bool takeUnreadableFileNotice();

    // True once after the store started with no file at all: a fresh install, or a file
    // deleted while the game's other files stayed (the slot code then looks for saved cars).
    bool takeMissingFileNotice();

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // Writes every key to the file. Returns false (the file keeps its old contents) when the
    // write fails; the values stay in memory for the next flush.
    bool flush();

    int addListener(std::function<void(const StoreEvent&)> listener);
    void removeListener(int handle);

private:
    KeyValueStore() = default;
    void load();
    void set(const std::string& key, Value value);

    std::string path_;
    bool loaded_ = false;
    bool unreadableFileNotice_ = false;
    bool missingFileNotice_ = false;
    ValueMap values_;
    ListenerList<StoreEvent> listeners_;
};

}  // namespace engine
