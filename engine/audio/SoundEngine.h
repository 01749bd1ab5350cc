// The game's sound: one background music track and any number of effects.
//
// Names are asset names, resolved in the asset root. A name that is not found is silent: one
// log line names it, an effect still gets a fresh id (stopping it later does nothing), and the
// game goes on. Without a backend every call is silent.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/SoundBackend.h"

namespace engine {

class SoundEngine {
public:
    static SoundEngine& shared();

    // Takes the backend; nullptr makes the engine silent. Every play hands the current volume on.
    void setBackend(std::unique_ptr<SoundBackend> backend);
    SoundBackend* backend() const { return backend_.get(); }

    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // 0..1, clamped.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }
    // True between a play of a file that was found and a stop; pausing does not change it.
    bool isBackgroundMusicPlaying() const { return musicPlaying_; }

    // Returns the effect's id: unsigned, unique, never 0.
    unsigned playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& name);

private:
    // Empty (and one log line) when the name is not found.
    std::string resolve(const std::string& name) const;

    std::unique_ptr<SoundBackend> backend_;
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPlaying_ = false;
};

}  // namespace engine
