/*
 * Turns sound names into file paths and passes the game's requests to the backend, keeping the
 * volumes and the voice lines still running. The music's heard volume is derived from whether
 * voices_ is empty. Code that changes voices_ during play notes that state beforehand and then
 * calls voicesChanged(), while update() counts the lines down frame by frame.
 */
#include "engine/audio/SoundEngine.h"

#include <algorithm>
#include <limits>

#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

SoundEngine& SoundEngine::shared() {
    static SoundEngine engine;
    return engine;
}

// The volumes and the id counter outlive the swap; running voice lines do not, so the next track
// starts at the full set volume.
void SoundEngine::setBackend(std::unique_ptr<SoundBackend> backend) {
    backend_ = std::move(backend);
    musicPlaying_ = false;
    voices_.clear();
    effectsPaused_ = false;
}

std::string SoundEngine::resolve(const std::string& name) const {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) log("Sound file not found: %s", name.c_str());
    return path;
}

void SoundEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = resolve(name);
    // A missing file leaves the current track and its flag as they were.
    if (path.empty()) return;
    musicPlaying_ = true;
    if (backend_) backend_->playMusic({name, path}, loop, heardMusicVolume());
}

void SoundEngine::stopBackgroundMusic() {
    musicPlaying_ = false;
    if (backend_) backend_->stopMusic();
}

void SoundEngine::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
}

void SoundEngine::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setMusicVolume(heardMusicVolume());
}

unsigned SoundEngine::playEffect(const std::string& name, bool loop) {
    unsigned id = nextEffectId_++;
    // After the counter wraps round, 0 is skipped.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    std::string path = resolve(name);
    if (path.empty() || !backend_) return id;
    bool voice = voiceRule_ && voiceRule_(name);
    backend_->playEffect(id, {name, path, voice}, loop, effectsVolume_);
    if (voice) {
        auto known = lengths_.find(path);
        if (known == lengths_.end()) {
            // Cached even when it is 0, so an unreadable file is read and logged once per path.
            known = lengths_.emplace(path, soundLengthSeconds(path)).first;
            if (known->second <= 0) log("Voice line %s: its length cannot be read; the music is not lowered", name.c_str());
        }
        if (loop || known->second > 0) {
            bool wasDucked = !voices_.empty();
            // Infinity minus dt stays infinity, so update() never ends a looped line.
            voices_[id] = loop ? std::numeric_limits<double>::infinity() : known->second;
            voicesChanged(wasDucked);
        }
    }
    return id;
}

// Sends a volume only when the first line starts or the last one ends. With the music at 0.5, the
// first line lowers it to about 0.158, a second overlapping line sends nothing, and the end of the
// last restores 0.5.
void SoundEngine::voicesChanged(bool wasDucked) {
    if (wasDucked != !voices_.empty() && backend_) backend_->setMusicVolume(heardMusicVolume());
}

void SoundEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
    bool wasDucked = !voices_.empty();
    voices_.erase(id);
    voicesChanged(wasDucked);
}

void SoundEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
    bool wasDucked = !voices_.empty();
    voices_.clear();
    voicesChanged(wasDucked);
}

void SoundEngine::pauseAllEffects() {
    // Voice lines stay in voices_ while paused, so the music stays lowered.
    effectsPaused_ = true;
    if (backend_) backend_->pauseAllEffects();
}

void SoundEngine::resumeAllEffects() {
    effectsPaused_ = false;
    if (backend_) backend_->resumeAllEffects();
}

void SoundEngine::setVoiceRule(VoiceRule rule) { voiceRule_ = std::move(rule); }

void SoundEngine::update(double dt) {
    if (effectsPaused_ || voices_.empty() || dt <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        it->second -= dt;
        // A hair of slack: a line of exactly n frames ends on its n-th frame.
        it = it->second <= 1e-6 ? voices_.erase(it) : std::next(it);
    }
    // The early return above ensures that a line was running, hence true.
    voicesChanged(true);
}

void SoundEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void SoundEngine::preloadEffect(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty() && backend_) backend_->preloadEffect({name, path});
}

}  // namespace engine
