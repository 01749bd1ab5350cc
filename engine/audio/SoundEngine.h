// The game's sound: one background music track and any number of effects.
//
// Names are asset names, resolved in the asset root. A name that is not found is silent: one
// log line names it, an effect still gets a fresh id (stopping it later does nothing), and the
// game goes on. Without a backend every call is silent.
//
// Voice lines: the game tells the engine which sound names are spoken words. While one plays,
// the music is held 10 dB under the volume the game set, so the words stand clear of the tune;
// it comes back when the last voice line ends (its length is read from the file), is stopped,
// or every effect is stopped. The engine's clock is the director's frame loop (update()).
#pragma once

#include <functional>
#include <map>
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

    // True for the names of spoken lines; an empty rule makes no sound a voice line.
    using VoiceRule = std::function<bool(const std::string& name)>;
    void setVoiceRule(VoiceRule rule);
    bool isVoicePlaying() const { return !voices_.empty(); }
    // -10 dB in amplitude: the music's share of its volume while a voice line plays.
    static constexpr float kVoiceDuck = 0.3162f;
    // Advances the voice lines by dt seconds; paused effects do not advance.
    void update(double dt);

private:
    // Empty (and one log line) when the name is not found.
    std::string resolve(const std::string& name) const;
    // The volume the backend plays the music at: the game's volume, ducked under a voice.
    float heardMusicVolume() const { return voices_.empty() ? musicVolume_ : musicVolume_ * kVoiceDuck; }
    // Hands the heard volume on when a voice line started or ended the duck.
    void voicesChanged(bool wasDucked);

    std::unique_ptr<SoundBackend> backend_;
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPlaying_ = false;
    VoiceRule voiceRule_;
    std::map<unsigned, double> voices_;         // effect id -> seconds left (a looped line: until stopped)
    std::map<std::string, double> lengths_;     // by path, seconds
    bool effectsPaused_ = false;
};

}  // namespace engine
