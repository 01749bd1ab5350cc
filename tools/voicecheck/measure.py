#!/usr/bin/env python3
"""How well a speech recogniser understands the game's voice prompts.

    tools/voicecheck/measure.py <asset folder> [--music-db DB ...] [--shape "SOX EFFECTS"]

For each prompt it counts the words of the prompt that pocketsphinx (US English model) hears in:
  plain  the festival voice speaking the text, unshaped;
  game   the prompt's MP3 in the asset folder;
  and each of those over the day music at the level the game plays it (0 dB: both files as
  generated, summed) and at every further --music-db offset (for example -10 for the music
  ducked under a voice line).
--setup (festival Scheme, run after the voice is chosen) and --shape (sox effects) make a third
column, "shaped", to try a voice before it goes into the generator; --alone skips the music.

A prompt's words are counted once each (a word said twice counts twice only if heard twice).
Needs the Debian packages pocketsphinx, pocketsphinx-en-us, festival, festvox-us-slt-hts, sox and
libsox-fmt-mp3. This is a measuring tool for people, not a test: recognition figures move with
the recogniser's version.
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# The prompts and their files, as the generator writes them.
PROMPTS = [
    ("LET'S DRAW NICE CAR.mp3", "Let's draw nice car!"),
    ("LET'S DESIGN A WONDERFUL CAR.mp3", "Let's design a wonderful car!"),
    ("LET'S MAKE A NICE CAR .mp3", "Let's make a nice car!"),
    ("YOU CAN COLOR YOUR CAR .mp3", "You can color your car!"),
    ("TIME TO COLOR YOUR CAR .mp3", "Time to color your car!"),
    ("AW THAT'S CUTE .mp3", "Aw, that's cute!"),
    ("BEAUTIFUL.mp3", "Beautiful!"),
    ("HMM GOOD WORK.mp3", "Hmmm, good work!"),
    ("HMM IT'S FUN.mp3", "Hmmm, it's fun!"),
    ("LOVELY .mp3", "Lovely!"),
    ("NICE COLOR .mp3", "Nice color!"),
    ("GREAT COLOR COMBINATION.mp3", "Great color combination!"),
    ("VERY CREATIVE.mp3", "Very creative!"),
    ("THAT'S PERFECT .mp3", "That's perfect!"),
    ("WOW GOOD CHOICE .mp3", "Wow, good choice!"),
    ("WOW THAT'S LOVELY.mp3", "Wow, that's lovely!"),
    ("SUPER COOL.mp3", "Super cool!"),
    ("LET'S START THE LONG DRIVE .mp3", "Let's start the long drive!"),
    ("LET'S GO ON A DRIVE .mp3", "Let's go on a drive!"),
]
MUSIC = "CAR MUSIC_NEw.mp3"
MODEL = "/usr/share/pocketsphinx/model/en-us"
# Where the music is when a prompt starts: a few places, so one lucky quiet bar does not decide.
MUSIC_OFFSETS = [3.0, 17.0, 31.0]


def words(text):
    return re.findall(r"[a-z']+", text.lower().replace("hmmm", "hmm"))


def run(argv, **kw):
    return subprocess.run(argv, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, **kw)


def to16k(src, dst, effects=()):
    # A little silence each side, as round a prompt in the game: the recogniser sets its levels
    # from the first frames, and the game's files start on the first word.
    run(["sox", "-D", src, "-r", "16000", "-c", "1", "-b", "16", dst, *effects, "pad", "0.3", "0.3"])


def level(src, dst):
    # The recogniser hears a loud file differently from a quiet one, so every sound it hears is
    # brought to one peak level first (a mix as a whole, keeping voice and music as they are).
    run(["sox", src, dst, "gain", "-n", "-6"])


def recognise(wav):
    out = run(["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
               "-lm", os.path.join(MODEL, "en-us.lm.bin"), "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
               "-logfn", "/dev/null"]).stdout
    return " ".join(line.strip() for line in out.splitlines() if line.strip())


def found(text, heard):
    want = collections.Counter(words(text))
    got = collections.Counter(words(heard))
    return sum(min(n, got[w]) for w, n in want.items())


def over_music(voice16, music16, offset, music_db, dst):
    # The music from `offset`, as long as the voice plus a little, summed with the voice.
    length = float(run(["soxi", "-D", voice16]).stdout) + 0.3
    part = dst + ".music.wav"
    run(["sox", music16, part, "trim", str(offset), str(length), "vol", str(music_db), "dB"])
    run(["sox", "-m", voice16, part, dst + ".sum.wav"])
    level(dst + ".sum.wav", dst)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("assets")
    ap.add_argument("--music-db", type=float, action="append", default=[])
    ap.add_argument("--shape", default="")
    ap.add_argument("--setup", default="", help="festival Scheme run after the voice is chosen, for the shaped column")
    ap.add_argument("--alone", action="store_true", help="only the voices alone, no music")
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    offsets_db = [] if a.alone else [0.0] + a.music_db
    shaped = bool(a.shape or a.setup)

    with tempfile.TemporaryDirectory() as tmp:
        music16 = os.path.join(tmp, "music.wav")
        to16k(os.path.join(a.assets, MUSIC), music16)
        script = os.path.join(tmp, "say.scm")
        with open(script, "w") as f:
            f.write("(voice_cmu_us_slt_arctic_hts)\n")
            for i, (_, text) in enumerate(PROMPTS):
                f.write('(utt.save.wave (utt.synth (Utterance Text "%s")) "%s/plain%d.wav" \'riff)\n' % (text, tmp, i))
            if shaped:
                f.write(a.setup + "\n")
                for i, (_, text) in enumerate(PROMPTS):
                    f.write('(utt.save.wave (utt.synth (Utterance Text "%s")) "%s/setup%d.wav" \'riff)\n' % (text, tmp, i))
        run(["festival", "-b", script])

        columns = ["plain", "game"] + (["shaped"] if shaped else [])
        # First every sound to recognise (voice alone and over the music), then recognise them
        # side by side: loading the model costs more than hearing a prompt.
        jobs = []  # (prompt index, column, music dB or None, wav)
        for i, (name, text) in enumerate(PROMPTS):
            sources = {"plain": os.path.join(tmp, "plain%d.wav" % i), "game": os.path.join(a.assets, name)}
            for col in columns:
                v16 = os.path.join(tmp, "%s%d.16k.wav" % (col, i))
                if col == "shaped":
                    to16k(os.path.join(tmp, "setup%d.wav" % i), v16, a.shape.split())
                else:
                    to16k(sources[col], v16)
                alone = v16 + ".level.wav"
                level(v16, alone)
                jobs.append((i, col, None, alone))
                for db in offsets_db:
                    for k, off in enumerate(MUSIC_OFFSETS):
                        mix = os.path.join(tmp, "%s%d.m%g.%d.wav" % (col, i, db, k))
                        over_music(v16, music16, off, db, mix)
                        jobs.append((i, col, db, mix))
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            heard = list(pool.map(lambda j: recognise(j[3]), jobs))

        totals = collections.Counter()
        rows = collections.defaultdict(list)
        for (i, col, db, _), h in zip(jobs, heard):
            n = found(PROMPTS[i][1], h)
            totals[(col, db)] += n
            if db is None:
                rows[i].append("%s=%d" % (col, n) + (" [%s]" % h if a.verbose else ""))
        total_words = sum(len(words(text)) for _, text in PROMPTS)
        for i, (_, text) in enumerate(PROMPTS):
            print("%-32s %s" % (text, " ".join(rows[i])))
        print("words in the prompts: %d" % total_words)
        for col in columns:
            line = "%-7s alone %2d/%d" % (col, totals[(col, None)], total_words)
            for db in offsets_db:
                line += "   music %+.0f dB %4.1f/%d" % (db, totals[(col, db)] / len(MUSIC_OFFSETS), total_words)
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
