// A backend that plays nothing and records every call, in order: the headless host's sound and
// what tests listen to. It also keeps the little state a listener would hear (the music, the
// looping effects still running).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundBackend.h"
#include "engine/data/ListenerList.h"

namespace engine {

// One call. Fields a call does not carry are empty.
struct SoundCall {
    // play, stop, stop-all, pause-all, resume-all, effects-volume,
    // music-play, music-stop, music-pause, music-resume, music-volume
    std::string op;
    std::optional<std::string> name;
    std::optional<unsigned> id;
    std::optional<bool> loop;
    std::optional<float> volume;
    std::optional<bool> voice;  // play: true for a voice line
};

class RecordingSoundBackend : public SoundBackend {
public:
    void playMusic(const SoundFile& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned id, const SoundFile& file, bool loop, float volume) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<SoundCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Names of the effects played once or looped, in order.
    std::vector<std::string> playedEffects() const;

    const std::string& musicName() const { return musicName_; }
    bool musicAudible() const { return !musicName_.empty() && !musicPaused_; }
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }
    // Looped effects started and not stopped since.
    const std::set<unsigned>& runningLoops() const { return loops_; }
    bool effectsPaused() const { return effectsPaused_; }

    int addListener(std::function<void(const SoundCall&)> listener) { return listeners_.add(std::move(listener)); }
    void removeListener(int handle) { listeners_.remove(handle); }

private:
    void record(SoundCall call);

    std::vector<SoundCall> calls_;
    ListenerList<SoundCall> listeners_;
    std::string musicName_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    std::set<unsigned> loops_;
    bool effectsPaused_ = false;
};

}  // namespace engine
