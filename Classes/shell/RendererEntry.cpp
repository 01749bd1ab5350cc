#include "Classes/shell/RendererEntry.h"

#include <map>
#include <memory>

#include "Classes/shell/GameApplication.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace {

std::map<std::string, std::string>& options() {
    static std::map<std::string, std::string> values;
    return values;
}

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

void SetGameOption(const std::string& name, const std::string& value) { options()[name] = value; }

std::string GameOption(const std::string& name, const std::string& fallback) {
    auto it = options().find(name);
    return it == options().end() ? fallback : it->second;
}

void RendererEntry(int widthPixels, int heightPixels) {
    if (!application()) {
        engine::Director::shared().setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
        application() = std::make_unique<GameApplication>();
        application()->run();
        return;
    }
    // The surface was made anew: the CPU renderer keeps no device state, so only the
    // objects that listen for it have anything to rebuild.
    engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
}
