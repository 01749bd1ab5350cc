// Sound through SDL2_mixer: music streamed with Mix_Music, effects as cached chunks on mixer
// channels. Effect ids map to the channel they were started on.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBackend.h"

namespace platform {

class MixerSoundBackend : public engine::SoundBackend {
public:
    // Opens the audio device; nullptr (and a log line) when there is none.
    static std::unique_ptr<MixerSoundBackend> open();
    ~MixerSoundBackend() override;

    void playMusic(const engine::SoundFile& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned id, const engine::SoundFile& file, bool loop, float volume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const engine::SoundFile& file) override;

private:
    MixerSoundBackend() = default;
    Mix_Chunk* chunk(const engine::SoundFile& file);

    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // by path; kept until the device closes
    std::vector<unsigned> idOnChannel_;         // effect id last started on each channel
};

}  // namespace platform
