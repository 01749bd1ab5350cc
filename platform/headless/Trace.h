// The headless trace: every observable event as one JSON object a line, each with "t"
// (virtual seconds), "frame" and "kind" (log, sound, scene, host, store, file).
//
// A Trace listens to the engine's log, file writes, the key-value store, the host bridge and a
// recording sound backend while it is alive; scene events are reported by the runner.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class RecordingSoundBackend;
class KeyValueStore;
struct SoundCall;
}  // namespace engine

namespace platform {

class Trace {
public:
    // The current frame number; t is frame / 60.
    using FrameSource = std::function<long()>;

    // Writes to `path` (nothing when empty) and keeps every event in memory for tests.
    Trace(const std::string& path, FrameSource frames, engine::RecordingSoundBackend* sound,
          engine::KeyValueStore* store);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool ok() const { return path_.empty() || out_.good(); }

    void scene(const std::string& className);
    // Adds "t", "frame" and "kind" to `fields` and writes the line.
    void event(const std::string& kind, nlohmann::ordered_json fields);

    const std::vector<nlohmann::ordered_json>& events() const { return events_; }

    static nlohmann::ordered_json soundFields(const engine::SoundCall& call);

private:
    std::string path_;
    std::ofstream out_;
    FrameSource frames_;
    engine::RecordingSoundBackend* sound_;
    engine::KeyValueStore* store_;
    int logSink_ = 0, fileListener_ = 0, storeListener_ = 0, hostListener_ = 0, soundListener_ = 0;
    std::vector<nlohmann::ordered_json> events_;
};

}  // namespace platform
