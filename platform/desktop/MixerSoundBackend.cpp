/*
 * Plays the engine's sounds through SDL2_mixer, with one piece of music at a time and effects on a
 * growing set of channels. open() starts the audio device before it makes the object, so the
 * destructor can close everything without asking what was started. Effects are loaded once and
 * shared by all their plays; idOnChannel_ has one entry per channel and links the engine's ids to
 * them.
 */
#include "platform/desktop/MixerSoundBackend.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"

namespace platform {

namespace {

constexpr int kInitialChannels = 32;

// Scales 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerSoundBackend> MixerSoundBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("No sound: %s", SDL_GetError());
        return nullptr;
    }
    // A missing MP3 decoder does not stop the device from opening: other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) engine::log("Sound: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("No sound device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerSoundBackend> backend(new MixerSoundBackend());
    Mix_AllocateChannels(kInitialChannels);
    backend->idOnChannel_.assign(kInitialChannels, 0);
    return backend;
}

MixerSoundBackend::~MixerSoundBackend() {
    // Playback stops first, then the data is freed, then the device closes; a chunk must not be
    // freed after the mixer has closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSoundBackend::playMusic(const engine::SoundFile& file, bool loop, float volume) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // Assigned even when loading fails, so music_ becomes null and the freed piece is not freed
    // again later.
    music_ = Mix_LoadMUS(file.path.c_str());
    if (!music_) {
        engine::log("Music %s cannot be played: %s", file.name.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(volume));
    // For music, 1 plays the piece once. Mix_PlayChannel() counts repeats instead, which is why
    // playEffect() passes 0 for a single play.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) engine::log("Music %s: %s", file.name.c_str(), Mix_GetError());
}

void MixerSoundBackend::stopMusic() { Mix_HaltMusic(); }

void MixerSoundBackend::pauseMusic() { Mix_PauseMusic(); }

void MixerSoundBackend::resumeMusic() { Mix_ResumeMusic(); }

void MixerSoundBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

Mix_Chunk* MixerSoundBackend::chunk(const engine::SoundFile& file) {
    auto it = chunks_.find(file.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* loaded = Mix_LoadWAV(file.path.c_str());
    if (!loaded) engine::log("Sound %s cannot be played: %s", file.name.c_str(), Mix_GetError());
    chunks_.emplace(file.path, loaded);  // a failed load is remembered too: one log line per file
    return loaded;
}

void MixerSoundBackend::playEffect(unsigned id, const engine::SoundFile& file, bool loop, float volume) {
    Mix_Chunk* sound = chunk(file);
    if (!sound) return;
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: open more rather than drop the sound.
        int count = static_cast<int>(idOnChannel_.size()) * 2;
        // Doubles the channels, 32 to 64 to 128, and leaves those now playing alone. idOnChannel_
        // grows with them, so a channel number is always a valid index.
        Mix_AllocateChannels(count);
        idOnChannel_.resize(static_cast<std::size_t>(count), 0);
        channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    }
    if (channel < 0) {
        engine::log("Sound %s: %s", file.name.c_str(), Mix_GetError());
        return;
    }
    Mix_Volume(channel, mixerVolume(volume));
    // Replaces the id of the effect that used this channel before, so a late stop for that one
    // cannot silence the new sound.
    idOnChannel_[static_cast<std::size_t>(channel)] = id;
}

void MixerSoundBackend::stopEffect(unsigned id) {
    // An effect that ended by itself keeps its entry until its channel is used again; halting the
    // idle channel then changes nothing.
    for (std::size_t channel = 0; channel < idOnChannel_.size(); ++channel) {
        if (idOnChannel_[channel] != id) continue;
        idOnChannel_[channel] = 0;
        Mix_HaltChannel(static_cast<int>(channel));
    }
}

void MixerSoundBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(idOnChannel_.begin(), idOnChannel_.end(), 0u);
}

void MixerSoundBackend::pauseAllEffects() {
    // Effects started later play: pausing holds what sounds now, as the game expects.
    Mix_Pause(-1);
}

void MixerSoundBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

// Sets the channels that exist now, idle ones included. The next playEffect() sets its own volume
// on the channel it gets.
void MixerSoundBackend::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

// Only the cache entry matters: the first play then needs no reading or decoding.
void MixerSoundBackend::preloadEffect(const engine::SoundFile& file) { chunk(file); }

}  // namespace platform
