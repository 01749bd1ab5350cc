#include "audio/VoiceBank.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/Tools.h"

namespace audiogen {

namespace {

// The HTS voice, speaking a little slower than its own pace: the vocoder stretches the speech
// cleanly, where stretching it afterwards (sox tempo) smears the consonants a recogniser and a
// child listen for. The voice must be chosen once before its parameters exist to be changed.
constexpr const char* kVoiceSetup =
    "(voice_cmu_us_slt_arctic_hts)\n"
    "(set! cmu_us_slt_arctic_hts::hts_engine_params\n"
    "      (append cmu_us_slt_arctic_hts::hts_engine_params (list (list \"-r\" 0.93))))\n"
    "(voice_cmu_us_slt_arctic_hts)\n";

// A Scheme string literal.
std::string schemeString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

bool VoiceBank::render(const std::vector<std::string>& texts, const std::string& dir, unsigned processes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<std::string> unique = texts;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    unsigned batches = std::max(1u, std::min<unsigned>(processes, static_cast<unsigned>(unique.size())));

    std::vector<std::string> scripts(batches);
    for (unsigned b = 0; b < batches; ++b) scripts[b] = kVoiceSetup;
    for (size_t i = 0; i < unique.size(); ++i) {
        std::string wav = dir + "/line" + std::to_string(i) + ".wav";
        scripts[i % batches] += "(utt.save.wave (utt.synth (Utterance Text " + schemeString(unique[i]) + ")) " + schemeString(wav) + " 'riff)\n";
        files_[unique[i]] = wav;
    }
    std::vector<char> ok(batches, 0);
    std::vector<std::thread> runs;
    for (unsigned b = 0; b < batches; ++b) {
        runs.emplace_back([&, b] {
            std::string script = dir + "/batch" + std::to_string(b) + ".scm";
            std::ofstream(script) << scripts[b];
            ok[b] = runTool({"festival", "-b", script}, dir + "/festival.log");
        });
    }
    for (std::thread& t : runs) t.join();
    for (const auto& [text, wav] : files_) {
        if (!std::filesystem::exists(wav)) {
            error = "festival did not speak \"" + text + "\" (see " + dir + "/festival.log)";
            return false;
        }
    }
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        error = "festival failed (see " + dir + "/festival.log)";
        return false;
    }
    return true;
}

const std::string* VoiceBank::find(std::string_view text) const {
    auto it = files_.find(text);
    return it == files_.end() ? nullptr : &it->second;
}

}  // namespace audiogen
