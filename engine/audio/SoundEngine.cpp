#include "engine/audio/SoundEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace engine {

SoundEngine& SoundEngine::shared() {
    static SoundEngine engine;
    return engine;
}

void SoundEngine::setBackend(std::unique_ptr<SoundBackend> backend) {
    backend_ = std::move(backend);
    musicPlaying_ = false;
}

std::string SoundEngine::resolve(const std::string& name) const {
    std::string path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) log("Sound file not found: %s", name.c_str());
    return path;
}

void SoundEngine::playBackgroundMusic(const std::string& name, bool loop) {
    std::string path = resolve(name);
    if (path.empty()) return;
    musicPlaying_ = true;
    if (backend_) backend_->playMusic({name, path}, loop, musicVolume_);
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
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

unsigned SoundEngine::playEffect(const std::string& name, bool loop) {
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    std::string path = resolve(name);
    if (!path.empty() && backend_) backend_->playEffect(id, {name, path}, loop, effectsVolume_);
    return id;
}

void SoundEngine::stopEffect(unsigned id) {
    if (backend_) backend_->stopEffect(id);
}

void SoundEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

void SoundEngine::pauseAllEffects() {
    if (backend_) backend_->pauseAllEffects();
}

void SoundEngine::resumeAllEffects() {
    if (backend_) backend_->resumeAllEffects();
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
