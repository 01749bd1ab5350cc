/*
 * Passes a host's calls on to the shared director, and background and foreground events to the
 * application. A host calls start first, which runs the stored starter, and then frame repeatedly.
 * The driver's own state is the starter and drawn_, which keeps frameSurface from handing out a
 * surface before a frame has been drawn.
 */
#include "platform/common/DirectorDriver.h"

#include "engine/base/Application.h"
#include "engine/scene/Director.h"
#include "platform/common/SceneDump.h"

namespace platform {

using engine::Director;

DirectorDriver::DirectorDriver(Starter starter) : starter_(std::move(starter)) {}

DirectorDriver::~DirectorDriver() { Director::shared().end(); }

void DirectorDriver::start(int widthPixels, int heightPixels) {
    // The frame size is set before the starter runs, so the application already finds it at
    // launch.
    Director::shared().setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
    if (starter_) starter_(widthPixels, heightPixels);
}

void DirectorDriver::frame(double dt) {
    Director& director = Director::shared();
    long before = director.getFrameCount();
    director.mainLoop(dt);
    // A pass of the main loop may draw nothing, so the frame count decides: 0 to 1 sets drawn_, 0
    // to 0 leaves it false. Once true it stays true.
    drawn_ = drawn_ || director.getFrameCount() != before;
}

void DirectorDriver::resize(int widthPixels, int heightPixels) {
    Director::shared().setFrameSize(static_cast<float>(widthPixels), static_cast<float>(heightPixels));
}

void DirectorDriver::touchesBegan(const std::vector<TouchPoint>& touches) { Director::shared().handleTouchesBegin(touches); }
void DirectorDriver::touchesMoved(const std::vector<TouchPoint>& touches) { Director::shared().handleTouchesMove(touches); }
void DirectorDriver::touchesEnded(const std::vector<TouchPoint>& touches) { Director::shared().handleTouchesEnd(touches); }
void DirectorDriver::touchesCancelled(const std::vector<TouchPoint>& touches) {
    Director::shared().handleTouchesCancel(touches);
}
void DirectorDriver::backKey() { Director::shared().handleBackKey(); }
void DirectorDriver::keyDown(engine::Key key) { Director::shared().handleKeyDown(key); }
void DirectorDriver::keyUp(engine::Key key) { Director::shared().handleKeyUp(key); }
void DirectorDriver::focusLost() { Director::shared().handleFocusLost(); }
void DirectorDriver::setMultiTouch(bool on) { Director::shared().setMultipleTouchEnabled(on); }

void DirectorDriver::enterBackground() {
    // Until an application exists the event is dropped.
    if (engine::Application* app = engine::Application::shared()) app->onEnterBackground();
}

void DirectorDriver::enterForeground() {
    if (engine::Application* app = engine::Application::shared()) app->onEnterForeground();
}

// A null scene gives an empty name, which is how shownScreen reports that nothing runs yet.
std::string DirectorDriver::screenClass(const engine::Scene* scene) {
    if (!scene) return {};
    const auto& children = scene->getChildren();
    return children.empty() ? scene->className() : children.front()->className();
}

std::string DirectorDriver::shownScreen() {
    return screenClass(Director::shared().getRunningScene());
}

// The address is meant for comparison, not for access to the scene.
const void* DirectorDriver::shownSceneIdentity() { return Director::shared().getRunningScene(); }

cairo_surface_t* DirectorDriver::frameSurface() { return drawn_ ? Director::shared().getFrameSurface() : nullptr; }

nlohmann::ordered_json DirectorDriver::dumpScene() { return dumpNode(Director::shared().getRunningScene()); }

}  // namespace platform
