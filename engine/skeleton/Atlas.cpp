/*
 * Reads atlas text line by line into pages and regions, and looks regions up by name. A line
 * without a colon is a name and opens a page or a region; a line with one is a property of
 * whatever was opened last. Unknown keys and values with the wrong count of numbers are skipped,
 * while a property before any page, a text without pages or a region without a size fails the
 * whole parse.
 */
#include "engine/skeleton/Atlas.h"

#include <cstdlib>

namespace engine {

namespace {

// Also drops a trailing carriage return, so text with Windows line ends parses the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "a, b[, c, d]" into up to four integers; returns how many were read.
int readInts(std::string_view value, int out[4]) {
    int count = 0;
    std::string copy(value);
    const char* p = copy.c_str();
    while (count < 4 && *p) {
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        // No digits here, so reading stops: "Linear,Linear" yields 0 numbers, while "120, 140"
        // yields 2.
        if (end == p) break;
        out[count++] = static_cast<int>(v);
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    return count;
}

}  // namespace

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<Atlas> parseAtlas(std::string_view text, std::string& error) {
    Atlas atlas;
    bool expectPage = true;  // at the start and after a blank line, a name is a page
    AtlasRegion* region = nullptr;
    size_t lineNumber = 0;
    bool originalGiven = false;

    // Runs whenever a region may end: at a blank line, at the next name and after the last line. A
    // region that gave no original size is taken as uncut, so its packed size is used.
    auto finishRegion = [&]() {
        if (region && !originalGiven) {
            region->originalWidth = region->width;
            region->originalHeight = region->height;
        }
        region = nullptr;
        originalGiven = false;
    };

    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        // The last line may lack a newline; emptying the text then ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNumber;
        std::string_view line = trim(raw);
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            finishRegion();
            if (expectPage) {
                atlas.pages.push_back({std::string(line), 0, 0});
                expectPage = false;
            } else {
                atlas.regions.push_back({});
                // Points into the vector, so it is valid only until the next push_back, which
                // always comes after finishRegion has cleared it.
                region = &atlas.regions.back();
                region->name = std::string(line);
                // Index of the latest page; the first name in the text is always a page, so it is
                // never negative here.
                region->page = static_cast<int>(atlas.pages.size()) - 1;
            }
            continue;
        }
        if (atlas.pages.empty()) {
            error = "line " + std::to_string(lineNumber) + ": a property before the first page";
            return std::nullopt;
        }
        std::string_view key = trim(line.substr(0, colon));
        std::string_view value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        int n = readInts(value, v);
        // No region is open, so the property belongs to the latest page.
        if (!region) {
            AtlasPage& page = atlas.pages.back();
            if (key == "size" && n == 2) {
                page.width = v[0];
                page.height = v[1];
            }
            continue;  // format, filter, repeat, pma: the compositor has one way to sample
        }
        if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        } else if (key == "xy" && n == 2) {
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size" && n == 2) {
            region->width = v[0];
            region->height = v[1];
        } else if (key == "bounds" && n == 4) {
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "orig" && n == 2) {
            region->originalWidth = v[0];
            region->originalHeight = v[1];
            // Keeps finishRegion from replacing these values with the packed size.
            originalGiven = true;
        } else if (key == "offset" && n == 2) {
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "offsets" && n == 4) {
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->originalWidth = v[2];
            region->originalHeight = v[3];
            originalGiven = true;
        }
    }
    finishRegion();
    if (atlas.pages.empty()) {
        error = "no page";
        return std::nullopt;
    }
    for (const AtlasRegion& r : atlas.regions) {
        // Sizes start at 0, so this also catches regions that had no usable size line.
        if (r.width <= 0 || r.height <= 0) {
            error = "region " + r.name + " has no size";
            return std::nullopt;
        }
    }
    return atlas;
}

}  // namespace engine
