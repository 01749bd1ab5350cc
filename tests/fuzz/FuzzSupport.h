// What every fuzz target shares: a private folder for inputs that readers take as files, the
// engine's log kept off stderr (millions of runs would spend their time printing), and the
// release pool drained after each input as the end of a frame would.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"

namespace fuzzsupport {

inline std::string_view bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process, set as the asset root and the writable folder, emptied at exit.
inline const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        engine::setLogToStderr(false);
        auto p = std::filesystem::temp_directory_path() / ("tavrolux-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        engine::FileUtils::shared().setAssetRoot(p.string());
        engine::FileUtils::shared().setWritablePath(p.string() + "/");
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return p;
    }();
    return path;
}

// Writes the input as `name` in the folder and returns its full path.
inline std::string writeInput(const std::string& name, std::string_view input) {
    std::string path = (folder() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));
    return path;
}

inline void endOfFrame() { engine::ReleasePool::shared().drain(); }

}  // namespace fuzzsupport
