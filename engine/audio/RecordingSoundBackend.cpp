/*
 * Each call first updates the small state kept beside the log, then goes through record(), which
 * appends a SoundCall and notifies the listeners. A listener that reads the backend therefore
 * finds the state already changed by the call it is told about. Tests can read the log, the state
 * or both.
 */
#include "engine/audio/RecordingSoundBackend.h"

namespace engine {

void RecordingSoundBackend::record(SoundCall call) {
    calls_.push_back(call);
    listeners_.notify(calls_.back());
}

void RecordingSoundBackend::playMusic(const SoundFile& file, bool loop, float volume) {
    musicName_ = file.name;
    musicPaused_ = false;
    record({"music-play", file.name, std::nullopt, loop, volume, {}});
}

void RecordingSoundBackend::stopMusic() {
    // The empty name is what makes musicAudible() false.
    musicName_.clear();
    musicPaused_ = false;
    record({"music-stop", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::pauseMusic() {
    musicPaused_ = true;
    record({"music-pause", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::resumeMusic() {
    musicPaused_ = false;
    record({"music-resume", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    record({"music-volume", {}, {}, {}, volume, {}});
}

void RecordingSoundBackend::playEffect(unsigned id, const SoundFile& file, bool loop, float volume) {
    // Only loops are tracked, since nothing here tells when a one-shot ends.
    if (loop) loops_.insert(id);
    // An ordinary effect leaves the voice field empty rather than false.
    record({"play", file.name, id, loop, volume, file.voice ? std::optional<bool>(true) : std::optional<bool>()});
}

void RecordingSoundBackend::stopEffect(unsigned id) {
    // An id that is not a running loop changes nothing here, but the call is still recorded.
    loops_.erase(id);
    record({"stop", {}, id, {}, {}, {}});
}

void RecordingSoundBackend::stopAllEffects() {
    loops_.clear();
    record({"stop-all", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::pauseAllEffects() {
    effectsPaused_ = true;
    record({"pause-all", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::resumeAllEffects() {
    effectsPaused_ = false;
    record({"resume-all", {}, {}, {}, {}, {}});
}

void RecordingSoundBackend::setEffectsVolume(float volume) { record({"effects-volume", {}, {}, {}, volume, {}}); }

std::vector<std::string> RecordingSoundBackend::playedEffects() const {
    std::vector<std::string> names;
    for (const SoundCall& call : calls_)
        if (call.op == "play" && call.name) names.push_back(*call.name);
    return names;
}

}  // namespace engine
