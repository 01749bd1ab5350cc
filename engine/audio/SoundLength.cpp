#include "engine/audio/SoundLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// RIFF/WAVE: the "fmt " chunk's byte rate and the "data" chunk's size.
double wavLength(const std::vector<unsigned char>& b) {
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(&b[at + 4]);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 20 <= b.size()) byteRate = le32(&b[at + 16]);
        if (std::memcmp(&b[at], "data", 4) == 0) {
            // A streamed file may leave the size open; what is there is what plays.
            uint64_t bytes = std::min<uint64_t>(size, b.size() - at - 8);
            return byteRate ? static_cast<double>(bytes) / byteRate : 0.0;
        }
        at += 8 + size + (size & 1u);
    }
    return 0.0;
}

// The samples of one MPEG audio frame and its size in bytes; 0 when `p` is not a frame header.
struct Frame {
    int bytes = 0;
    int samples = 0;
    int rate = 0;
};

Frame mpegFrame(const unsigned char* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return {};
    int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return {};
    static const int kBitrates[2][3][15] = {
        // MPEG 1: layer I, II, III (kbit/s)
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG 2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    Frame f;
    f.rate = rate;
    if (layerIndex == 0) {
        f.samples = 384;
        f.bytes = (12 * bitrate / rate + padding) * 4;
    } else {
        f.samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        f.bytes = f.samples / 8 * bitrate / rate + padding;
    }
    return f;
}

// Walks the frames after an ID3v2 tag; stops at the first byte that is not a frame (a
// trailing ID3v1 tag, or damage).
double mp3Length(const std::vector<unsigned char>& b) {
    size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        at = 10 + (static_cast<size_t>(b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
        if (b[5] & 0x10) at += 10;  // footer
    }
    double seconds = 0.0;
    while (at + 4 <= b.size()) {
        Frame f = mpegFrame(&b[at]);
        if (f.bytes < 4) break;
        seconds += static_cast<double>(f.samples) / f.rate;
        at += static_cast<size_t>(f.bytes);
    }
    return seconds;
}

}  // namespace

double soundLengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0.0;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0)
        return wavLength(bytes);
    return mp3Length(bytes);
}

}  // namespace engine
