// Voice prompts: an invitation, reminders to colour and words of encouragement. They share one
// lock, so a prompt never talks over another: while it holds, further prompts are skipped.
#include <array>
#include <string>

#include "Classes/design/Phase_1.h"
#include "Classes/shell/Random.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"

namespace {

constexpr std::array<const char*, 3> kInvitations{
    "LET'S DRAW NICE CAR.mp3", "LET'S DESIGN A WONDERFUL CAR.mp3", "LET'S MAKE A NICE CAR .mp3"};
constexpr std::array<const char*, 2> kColourReminders{"YOU CAN COLOR YOUR CAR .mp3",
                                                      "TIME TO COLOR YOUR CAR .mp3"};
// Index 4 says nothing; index 6 is the colour praise, chosen below.
constexpr std::array<const char*, 12> kEncouragements{
    "AW THAT'S CUTE .mp3", "BEAUTIFUL.mp3",     "HMM GOOD WORK.mp3",       "HMM IT'S FUN.mp3",
    "",                    "LOVELY .mp3",       "",                        "VERY CREATIVE.mp3",
    "THAT'S PERFECT .mp3", "WOW GOOD CHOICE .mp3", "WOW THAT'S LOVELY.mp3", "SUPER COOL.mp3"};
constexpr std::array<const char*, 2> kColourPraise{"NICE COLOR .mp3", "GREAT COLOR COMBINATION.mp3"};

}  // namespace

// Takes the lock for `holdSeconds` (also when `sound` is empty), stops the last prompt and
// plays the new one.
void Phase_1::Play_Prompt(float holdSeconds, const std::string& sound) {
    scheduleOnce([this](float) { Reset_Vocal(); }, holdSeconds, "Reset_Vocal");
    Vocal_Busy = true;
    engine::SoundEngine::shared().stopEffect(Vocal_Id);
    if (!sound.empty()) Vocal_Id = engine::SoundEngine::shared().playEffect(sound);
}

void Phase_1::First_Vocal() {
    engine::log("Phase 1 Start 4");
    if (!Vocal_Busy) Play_Prompt(3.0f, kInvitations[GameRandom() % 3]);
    engine::log("Phase 1 Start 5");
}

void Phase_1::Color_Vocal() {
    if (Vocal_Busy) return;
    Play_Prompt(2.0f, kColourReminders[GameRandom() & 1u]);
}

void Phase_1::SOund_Appriciation() {
    if (Vocal_Busy) return;
    uint32_t r = GameRandom() % 12;
    std::string sound = kEncouragements[r];
    if (r == 6 && (Current_Tool == 1 || Current_Tool == 2)) sound = kColourPraise[GameRandom() & 1u];
    Play_Prompt(3.0f, sound);
}

void Phase_1::Reset_Vocal() { Vocal_Busy = false; }
