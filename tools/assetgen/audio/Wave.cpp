/*
 * Converts between WAVE files and float samples. Reading loads the whole file, walks its chunks to
 * find the format and the sample data, then scales each sample by its type; writing builds header
 * and samples in one string and stores it at once. Both go through the little-endian helpers, so
 * the machine's own byte order does not matter.
 */
#include "audio/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audiogen {

namespace {

// The top byte is made unsigned before the shift, because 0x80 or more would not fit a signed int.
// Bytes 44 ac 00 00 give 0xac44 = 44100.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xfffe;

}  // namespace

bool readWav(const std::string& path, Audio& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        uint32_t size = le32(b + pos + 4);
        size_t body = pos + 8;
        // Streaming writers leave the data size open (0 or all ones): take the rest of the file.
        size_t avail = bytes.size() - body;
        // A chunk that claims more than the file holds is cut at the end of the file, which keeps
        // later reads inside `bytes`.
        size_t len = std::min<size_t>(size, avail);
        if (std::memcmp(b + pos, "fmt ", 4) == 0 && len >= 16) {
            format = le16(b + body);
            channels = le16(b + body + 2);
            rate = le32(b + body + 4);
            bits = le16(b + body + 14);
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk.
            if (format == kFormatExtensible && len >= 26) format = le16(b + body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            data = b + body;
            dataSize = (size == 0 || size == 0xffffffffu) ? avail : len;
            // The walk ends here, so a format chunk placed after the data is not seen and the file
            // is refused below.
            break;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        pos = body + len + (len & 1);
    }
    if (!data || channels == 0 || rate == 0) {
        error = path + " has no format or data chunk";
        return false;
    }
    size_t step = bits / 8;
    // Also ensures that `step` is 2, 3 or 4 before it divides the data size.
    if (!((format == kFormatPcm && (bits == 16 || bits == 24 || bits == 32)) || (format == kFormatFloat && bits == 32))) {
        error = path + ": unsupported sample format";
        return false;
    }
    size_t count = dataSize / step;
    // Drops an incomplete last frame: 7 stereo samples become 6.
    count -= count % channels;
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * step;
        float v = 0.0f;
        if (format == kFormatFloat) {
            uint32_t u = le32(p);
            std::memcpy(&v, &u, 4);
        } else if (bits == 16) {
            v = static_cast<int16_t>(le16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes fill the top of the word, and the shift back down carries the sign
            // along: ff ff ff becomes 0xffffff00, then -1.
            int32_t s = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            v = static_cast<float>(s / 8388608.0);
        } else {
            v = static_cast<float>(static_cast<int32_t>(le32(p)) / 2147483648.0);
        }
        out.samples[i] = v;
    }
    return true;
}

bool writeWav16(const std::string& path, const Audio& audio) {
    std::string s;
    uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    s += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header, then the samples.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, kFormatPcm);
    put16(s, static_cast<uint16_t>(audio.channels));
    put32(s, static_cast<uint32_t>(audio.rate));
    put32(s, static_cast<uint32_t>(audio.rate * audio.channels * 2));
    put16(s, static_cast<uint16_t>(audio.channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    s.reserve(s.size() + dataBytes);
    for (float v : audio.samples) {
        // Clamping comes first, since a louder sample would wrap round in 16 bits. 0.5 gives
        // 16383.5 and rounds to 16384; -1 gives -32767.
        long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(s, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return static_cast<bool>(out);
}

}  // namespace audiogen
