// The engine driver of both hosts: the engine's director, the application's background and
// foreground handlers, and a start function (the game's renderer entry, or a test screen).
#pragma once

#include <functional>

#include "platform/common/EngineDriver.h"

namespace engine {
class Scene;
}

namespace platform {

class DirectorDriver : public EngineDriver {
public:
    // Called once with the window size in pixels; it creates and runs the application.
    using Starter = std::function<void(int widthPixels, int heightPixels)>;

    explicit DirectorDriver(Starter starter);
    // Ends the director (every scene released) so nothing outlives the host.
    ~DirectorDriver() override;

    void start(int widthPixels, int heightPixels) override;
    void frame(double dt) override;
    void resize(int widthPixels, int heightPixels) override;
    void touchesBegan(const std::vector<TouchPoint>& touches) override;
    void touchesMoved(const std::vector<TouchPoint>& touches) override;
    void touchesEnded(const std::vector<TouchPoint>& touches) override;
    void touchesCancelled(const std::vector<TouchPoint>& touches) override;
    void backKey() override;
    void keyDown(engine::Key key) override;
    void keyUp(engine::Key key) override;
    void focusLost() override;
    void setMultiTouch(bool on) override;
    void enterBackground() override;
    void enterForeground() override;
    std::string shownScreen() override;
    const void* shownSceneIdentity() override;
    cairo_surface_t* frameSurface() override;
    nlohmann::ordered_json dumpScene() override;

    // The class of a scene's screen: its first child (the screen layer a scene() function
    // adds), or the scene's own class when it has none.
    static std::string screenClass(const engine::Scene* scene);

private:
    Starter starter_;
    bool drawn_ = false;
};

}  // namespace platform
