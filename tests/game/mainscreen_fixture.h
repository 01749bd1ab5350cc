// The main screen on the headless director, after the first launch's slot keys: built
// directly (as the splash would), touched in the screen's own points, logs kept.
#pragma once

#include <string>
#include <vector>

#include "Classes/screens/Main_Screen.h"
#include "GameFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

class MainScreenFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        for (int n = 0; n < 20; ++n) {
            store.setBool("Dorsk_Car_" + std::to_string(n), false);
            store.setInt("Saved_Car_Stack_" + std::to_string(n), -1);
        }
        store.setBool("First_Time_Car_Launch", true);
        logSink_ = engine::addLogSink([this](std::string_view line) { logs.emplace_back(line); });
    }
    void TearDown() override {
        engine::removeLogSink(logSink_);
        GameFixture::TearDown();
    }

    void open() {
        engine::Scene* scene = Main_Screen::scene();
        screen = static_cast<Main_Screen*>(scene->getChildren().front());
        engine::Director::shared().runWithScene(scene);
        frames(1);
    }

    // A saved car listed first in the order.
    void saveCar(int slot) {
        engine::KeyValueStore::shared().setBool("Dorsk_Car_" + std::to_string(slot), true);
        engine::KeyValueStore::shared().setInt("Saved_Car_Stack_0", slot);
    }

    // A touch down and up at a point of the screen's own space.
    void tapScreen(engine::Vec2 point) {
        engine::Vec2 world = screen->convertToWorldSpace(point);
        down(world.x, world.y);
        up(world.x, world.y);
    }
    static engine::Vec2 mid(const engine::Rect& r) { return {r.midX(), r.midY()}; }
    // A tap on the middle of a node's box (its parent's space, converted to the world).
    void tapNode(engine::Node* node) {
        engine::Vec2 world = node->getParent()->convertToWorldSpace(mid(node->boundingBox()));
        down(world.x, world.y);
        up(world.x, world.y);
    }

    int timesPlayed(const std::string& name) const {
        int n = 0;
        for (const auto& effect : sound_->playedEffects()) n += effect == name ? 1 : 0;
        return n;
    }
    bool logged(const std::string& text) const {
        for (const auto& line : logs) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string shownClass() const {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene->getChildren().empty() ? "" : scene->getChildren().front()->className();
    }

    Main_Screen* screen = nullptr;
    std::vector<std::string> logs;

private:
    int logSink_ = 0;
};
