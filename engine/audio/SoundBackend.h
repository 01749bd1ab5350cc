// What plays sound: the desktop host's mixer, the headless recorder, or nothing. The sound
// engine resolves names and hands out effect ids; a backend only plays files.
#pragma once

#include <string>

namespace engine {

// A sound file as the game named it and where it was found.
struct SoundFile {
    std::string name;  // as the game wrote it, e.g. "other button.mp3"
    std::string path;  // full path in the asset root
    bool voice = false;  // a spoken line: the music is lowered while it plays
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Volumes are 0..1.
    virtual void playMusic(const SoundFile& file, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // `id` is unique for the life of the process; stopEffect may name an id that has already
    // finished or was never played, which does nothing.
    virtual void playEffect(unsigned id, const SoundFile& file, bool loop, float volume) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Loads a file ahead of its first play; a backend may ignore it.
    virtual void preloadEffect(const SoundFile& file) {}
};

}  // namespace engine
