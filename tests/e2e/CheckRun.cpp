// Checks what an end-to-end run showed against the expectations its script states in comment
// lines, one a line:
//
//   # expect: pixel SHOT X Y RRGGBB [TOLERANCE]  the shot has that colour, each channel within
//                                                 TOLERANCE (default 24), at X, Y (from its top
//                                                 left) or a pixel or two from it: a thin line
//                                                 drawn half a pixel elsewhere still counts
//   # expect: scenes CLASS...                     the screens shown, in this order, and no other
//   # expect: sound NAME                          a sound or music of that file name was played
//   # expect: node DUMP KEY=VALUE...              the dump holds a node with all these values
//                                                 (text as dumped; numbers within 0.5)
//   # expect: file NAME                           the game wrote NAME into its data folder
//
// and, for every run, that no log line says something was "not found" or "cannot" be done.
// Usage: e2e_check SCRIPT WORK   (WORK holds trace.jsonl, shots/ and data/). Prints every
// expectation that fails and ends with 1; 0 when all hold.
// With --pixel SHOT X Y it prints that pixel as RRGGBB instead (to write probes).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace {

using nlohmann::json;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct Run {
    std::filesystem::path work;
    std::vector<json> trace;
    int failures = 0;

    void fail(const std::string& why) {
        std::fprintf(stderr, "e2e_check: %s\n", why.c_str());
        ++failures;
    }
};

bool readPixel(const std::filesystem::path& shot, int x, int y, engine::Color4B& out, std::string& error) {
    // Decoded once a shot: probes look at many pixels of a few shots.
    static std::map<std::string, engine::RefPtr<engine::Image>> decoded;
    engine::RefPtr<engine::Image>& image = decoded[shot.string()];
    if (!image) image = engine::RefPtr<engine::Image>(engine::Image::createFromFile(shot.string()));
    if (!image) {
        error = "cannot read the shot " + shot.string();
        return false;
    }
    if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) {
        error = shot.filename().string() + " has no pixel " + std::to_string(x) + ", " + std::to_string(y);
        return false;
    }
    out = image->pixel(x, y);
    return true;
}

void checkPixel(Run& run, const std::vector<std::string>& w) {
    if (w.size() < 5) return run.fail("pixel needs SHOT X Y RRGGBB");
    const int x = std::stoi(w[2]), y = std::stoi(w[3]);
    const unsigned want = std::stoul(w[4], nullptr, 16);
    const int tolerance = w.size() > 5 ? std::stoi(w[5]) : 24;
    auto close = [&](const engine::Color4B& c) {
        return std::abs(c.r - int(want >> 16 & 0xff)) <= tolerance && std::abs(c.g - int(want >> 8 & 0xff)) <= tolerance &&
               std::abs(c.b - int(want & 0xff)) <= tolerance;
    };
    engine::Color4B at;
    std::string error;
    if (!readPixel(run.work / "shots" / w[1], x, y, at, error)) return run.fail(error);
    constexpr int kReach = 2;  // pixels
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            engine::Color4B c;
            if (readPixel(run.work / "shots" / w[1], x + dx, y + dy, c, error) && close(c)) return;
        }
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s at %d, %d is %02x%02x%02x, not %s (tolerance %d)", w[1].c_str(), x, y, at.r,
                  at.g, at.b, w[4].c_str(), tolerance);
    run.fail(text);
}

void checkScenes(Run& run, const std::vector<std::string>& w) {
    std::vector<std::string> want(w.begin() + 1, w.end()), got;
    for (const json& e : run.trace)
        if (e.value("kind", "") == "scene") got.push_back(e.value("class", ""));
    if (got != want) {
        std::string shown;
        for (const auto& s : got) shown += " " + s;
        run.fail("the screens shown were" + (shown.empty() ? std::string(" none") : shown));
    }
}

void checkSound(Run& run, const std::vector<std::string>& w) {
    std::string name;
    for (size_t i = 1; i < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];  // names may hold blanks
    for (const json& e : run.trace) {
        if (e.value("kind", "") != "sound") continue;
        std::string op = e.value("op", "");
        if ((op == "play" || op == "music-play") && e["name"].is_string() && e["name"] == name) return;
    }
    run.fail("the sound " + name + " was never played");
}

bool nodeHas(const json& node, const std::string& key, const std::string& value) {
    if (!node.contains(key)) return false;
    const json& v = node[key];
    if (v.is_string()) return v.get<std::string>() == value;
    if (v.is_number()) {
        try {
            return std::abs(v.get<double>() - std::stod(value)) <= 0.5;
        } catch (...) {
            return false;
        }
    }
    return v.dump() == value;
}

bool findNode(const json& node, const std::vector<std::pair<std::string, std::string>>& wanted) {
    bool all = std::all_of(wanted.begin(), wanted.end(), [&](const auto& kv) { return nodeHas(node, kv.first, kv.second); });
    if (all) return true;
    if (node.contains("children"))
        for (const json& child : node["children"])
            if (findNode(child, wanted)) return true;
    return false;
}

void checkNode(Run& run, const std::vector<std::string>& w) {
    if (w.size() < 3) return run.fail("node needs DUMP KEY=VALUE...");
    std::ifstream in(run.work / "shots" / w[1]);
    json dump = json::parse(in, nullptr, false);
    if (dump.is_discarded()) return run.fail("the dump " + w[1] + " is not JSON");
    std::vector<std::pair<std::string, std::string>> wanted;
    std::string all;
    for (size_t i = 2; i < w.size(); ++i) {
        size_t eq = w[i].find('=');
        if (eq == std::string::npos) return run.fail("node needs KEY=VALUE, not " + w[i]);
        wanted.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
        all += " " + w[i];
    }
    if (!findNode(dump, wanted)) run.fail(w[1] + " has no node with" + all);
}

void checkFile(Run& run, const std::vector<std::string>& w) {
    if (w.size() != 2) return run.fail("file needs NAME");
    bool written = std::any_of(run.trace.begin(), run.trace.end(), [&](const json& e) {
        return e.value("kind", "") == "file" && e.value("name", "") == w[1];
    });
    if (!written) run.fail("the game never wrote " + w[1]);
    else if (!std::filesystem::is_regular_file(run.work / "data" / w[1])) run.fail(w[1] + " is not in the data folder");
}

void checkLog(Run& run) {
    for (const json& e : run.trace) {
        if (e.value("kind", "") != "log") continue;
        std::string text = lower(e.value("text", ""));
        if (text.find("not found") != std::string::npos || text.find("cannot") != std::string::npos)
            run.fail("the log says: " + e.value("text", ""));
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    if (argc == 5 && std::string(argv[1]) == "--pixel") {
        engine::Color4B c;
        std::string error;
        if (!readPixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), c, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%02x%02x%02x\n", c.r, c.g, c.b);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_check SCRIPT WORK | e2e_check --pixel SHOT X Y\n");
        return 2;
    }
    Run run;
    run.work = argv[2];
    std::ifstream traceFile(run.work / "trace.jsonl");
    for (std::string line; std::getline(traceFile, line);) {
        json e = json::parse(line, nullptr, false);
        if (e.is_discarded()) {
            run.fail("a trace line is not JSON: " + line);
            continue;
        }
        run.trace.push_back(std::move(e));
    }
    checkLog(run);
    std::ifstream script(argv[1]);
    int expectations = 0;
    for (std::string line; std::getline(script, line);) {
        const std::string tag = "# expect:";
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, tag.size(), tag) != 0) continue;
        std::vector<std::string> w = words(line.substr(at + tag.size()));
        if (w.empty()) continue;
        ++expectations;
        if (w[0] == "pixel") checkPixel(run, w);
        else if (w[0] == "scenes") checkScenes(run, w);
        else if (w[0] == "sound") checkSound(run, w);
        else if (w[0] == "node") checkNode(run, w);
        else if (w[0] == "file") checkFile(run, w);
        else run.fail("unknown expectation: " + w[0]);
    }
    if (expectations == 0) run.fail(std::string(argv[1]) + " states no expectations");
    engine::ReleasePool::shared().drain();
    if (run.failures) return 1;
    std::printf("%d expectations hold\n", expectations);
    return 0;
}
