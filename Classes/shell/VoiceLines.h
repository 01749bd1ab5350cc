// Which of the game's sounds are spoken lines: the music is lowered under them.
#pragma once

#include <string>

// The game names each voice prompt by its words in capitals ("LET'S DRAW NICE CAR.mp3",
// "WOW GOOD CHOICE .mp3"); every other sound has lower-case letters, digits or underscores in
// its name ("CAR MUSIC_NEw.mp3", "PARTICLE 1.mp3", "Car_Horn.mp3"). The spoken title is the
// one line named otherwise.
bool IsVoiceLine(const std::string& soundName);
