/*
 * Merges events from several engine sources into one ordered record. Each listener packs its event
 * into a small JSON object and passes it to event(), which stamps it with the frame and time,
 * keeps it in memory and appends it to the file if one is open. The sound backend and the store
 * are borrowed, either may be null, and both must outlive the trace because its destructor
 * unregisters from them.
 */
#include "platform/headless/Trace.h"

#include <cmath>

#include "engine/audio/RecordingSoundBackend.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/HostBridge.h"

namespace platform {

using json = nlohmann::ordered_json;

namespace {

// Types other than the four listed are written as null.
json valueToJson(const engine::Value& value) {
    switch (value.type()) {
        case engine::Value::Type::Bool: return value.asBool();
        case engine::Value::Type::Integer: return value.asInt64();
        case engine::Value::Type::Real: return value.asDouble();
        case engine::Value::Type::String: return value.asString();
        default: return nullptr;
    }
}

// An absent value becomes an explicit null, so the key is still present in the line.
template <class T>
json orNull(const std::optional<T>& v) {
    return v ? json(*v) : json(nullptr);
}

}  // namespace

Trace::Trace(const std::string& path, FrameSource frames, engine::RecordingSoundBackend* sound,
             engine::KeyValueStore* store)
    : path_(path), frames_(std::move(frames)), sound_(sound), store_(store) {
    // An earlier trace at this path is discarded. A failed open does not stop the run: events
    // still collect in memory and ok() returns false.
    if (!path_.empty()) out_.open(path_, std::ios::out | std::ios::trunc);

    // The listeners capture `this`, so the object must stay at one address and unregister before
    // it dies.
    logSink_ = engine::addLogSink([this](std::string_view line) { event("log", {{"text", std::string(line)}}); });
    fileListener_ = engine::FileUtils::shared().addWriteListener(
        [this](const engine::FileEvent& e) { event("file", {{"op", e.op}, {"name", e.name}}); });
    if (store_) {
        storeListener_ = store_->addListener([this](const engine::StoreEvent& e) {
            event("store", {{"op", e.op}, {"key", e.key.empty() ? json(nullptr) : json(e.key)}, {"value", valueToJson(e.value)}});
        });
    }
    hostListener_ = engine::HostBridge::shared().addListener([this](const engine::HostEvent& e) {
        event("host", {{"class", e.className}, {"method", e.method}, {"arg", orNull(e.arg)}});
    });
    if (sound_) {
        soundListener_ = sound_->addListener([this](const engine::SoundCall& call) { event("sound", soundFields(call)); });
    }
}

Trace::~Trace() {
    engine::removeLogSink(logSink_);
    engine::FileUtils::shared().removeWriteListener(fileListener_);
    // The same null checks as in the constructor: without a store or a sound backend there is no
    // registration to undo.
    if (store_) store_->removeListener(storeListener_);
    engine::HostBridge::shared().removeListener(hostListener_);
    if (sound_) sound_->removeListener(soundListener_);
    out_.flush();
}

json Trace::soundFields(const engine::SoundCall& call) {
    json fields = {{"op", call.op},     {"name", orNull(call.name)},     {"id", orNull(call.id)},
                   {"loop", orNull(call.loop)}, {"volume", orNull(call.volume)}};
    if (call.voice) fields["voice"] = *call.voice;  // only voice lines carry it
    return fields;
}

void Trace::scene(const std::string& className) { event("scene", {{"class", className}}); }

void Trace::event(const std::string& kind, json fields) {
    long frame = frames_ ? frames_() : 0;
    // The ordered JSON type prints keys as they were inserted, so "t", "frame" and "kind" lead
    // each line. Frame 100 gets t = 1.666667.
    json line = json::object();
    // Microseconds are enough to read and keep the lines short; the frame number is exact.
    line["t"] = std::round(static_cast<double>(frame) / 60.0 * 1e6) / 1e6;
    line["frame"] = frame;
    line["kind"] = kind;
    // A field named like one of the three keys above would overwrite it.
    for (auto& [key, value] : fields.items()) line[key] = value;
    events_.push_back(line);
    if (!out_.is_open()) return;
    // Invalid UTF-8 in a log line is replaced rather than making the trace unreadable.
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushed after each line, so the events leading up to a crash are already in the file.
    out_.flush();
}

}  // namespace platform
