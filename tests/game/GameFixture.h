// A game on the headless director: generated assets, a fresh writable folder and store, sound
// and host calls recorded, the virtual clock advanced frame by frame. Touches are given in
// logical points and sent through the director's view conversion like a host's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/shell/Globals.h"
#include "Classes/shell/Random.h"
#include "engine/audio/RecordingSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run in parallel out of each other's
        // folders.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tavrolux-game-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                    std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::FileUtils::shared().setAssetRoot(TAVROLUX_ASSET_ROOT);
        engine::FileUtils::shared().setWritablePath(dataDir_.string());
        engine::KeyValueStore::shared().setFilePath((dataDir_ / engine::KeyValueStore::kFileName).string());
        auto backend = std::make_unique<engine::RecordingSoundBackend>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr null.
        sound_ = backend.get();
        engine::SoundEngine::shared().setBackend(std::move(backend));
        host_ = std::make_unique<engine::RecordingHost>();
        ResetGlobals();
        // A fixed seed makes each test draw the same random sequence on every run.
        SeedGameRandom(7);
        engine::Director::shared().setFrameSize(1024, 768);
        engine::Director::shared().setDesignResolutionSize(1024, 768);
        engine::Director::shared().startAnimation();
    }

    void TearDown() override {
        engine::Director::shared().end();
        engine::TextureCache::shared().removeAllTextures();
        // The callbacks go while the host still exists, so none can reach a destroyed one.
        engine::HostBridge::shared().removeCallbacks();
        host_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // A new process: the store is read from its file again.
    void restartStore() {
        engine::KeyValueStore::shared().setFilePath((dataDir_ / engine::KeyValueStore::kFileName).string());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().mainLoop(1.0 / 60.0);
    }
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, and anything under half a frame
    // gives none.
    void wait(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    static engine::TouchPoint view(int id, float x, float y) {
        engine::Size frame = engine::Director::shared().getFrameSize();
        engine::Size design = engine::Director::shared().getDesignResolutionSize();
        // Logical y counts up from the bottom, view y down from the top: at 768 high, y 540
        // becomes 228.
        return {id, x * frame.width / design.width, (design.height - y) * frame.height / design.height};
    }
    // Each touch call also runs one frame, so a down and an up together take 1/30 s of a test's
    // timing.
    void down(float x, float y, int id = 0) { engine::Director::shared().handleTouchesBegin({view(id, x, y)}); frames(1); }
    void move(float x, float y, int id = 0) { engine::Director::shared().handleTouchesMove({view(id, x, y)}); frames(1); }
    void up(float x, float y, int id = 0) { engine::Director::shared().handleTouchesEnd({view(id, x, y)}); frames(1); }

    bool played(const std::string& name) const {
        for (const auto& effect : sound_->playedEffects()) {
            if (effect == name) return true;
        }
        return false;
    }

    // Every pixel of an ARGB32 surface, row after row from the top.
    static std::vector<uint32_t> pixelsOf(cairo_surface_t* s) {
        // Cairo may hold back drawing until the flush, so it must come before the pixels are read.
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        std::vector<uint32_t> out(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            // Copied row by row because the stride may be wider than the four bytes per pixel.
            std::memcpy(&out[static_cast<size_t>(y) * w], cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s),
                        static_cast<size_t>(w) * 4);
        }
        return out;
    }

    std::filesystem::path dataDir_;
    // Not owned: valid only while the sound engine keeps this backend.
    engine::RecordingSoundBackend* sound_ = nullptr;
    std::unique_ptr<engine::RecordingHost> host_;
};
