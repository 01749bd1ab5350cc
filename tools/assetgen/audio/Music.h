// The pieces and instrument sounds played through the General MIDI soundfont.
#pragma once

#include "audio/Midi.h"

namespace audiogen {

// The main background tune: cheerful, 32 bars at 132 beats a minute (about 58 s), played
// `passes` times in a row. The last bar leads back into the first, so one pass loops.
MidiSong carMusic(int passes);
double carMusicLoopSeconds();

// The night tune: calm, 16 bars at half the main tune's tempo (the same 58 s loop), made to sit
// under the main tune, which keeps playing at night; loops like carMusic.
MidiSong nightMusic(int passes);
double nightMusicLoopSeconds();

// Short instrument sounds.
MidiSong playJingle();      // glockenspiel run up to a high C
MidiSong panelTap();        // one soft marimba note
MidiSong sparkleRun();      // celesta and glockenspiel twinkles
MidiSong titleChime();      // bright chord under the spoken title
// Little bells ringing, `passes` copies of a kStickerLoopBeats pattern.
MidiSong bellLoop(int passes);
constexpr double kStickerLoopBeats = 8.0;  // at 120 beats a minute: 4 s
constexpr double kStickerLoopBpm = 120.0;

}  // namespace audiogen
