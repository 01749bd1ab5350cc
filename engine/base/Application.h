// The application object a host runs: the game derives from it and handles launch and the
// trips to the background. One exists per process; hosts call its handlers.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* shared();

    // Calls onLaunch once and returns what it returned; later calls return true and do
    // nothing.
    bool run();
    bool hasLaunched() const { return launched_; }

    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

private:
    bool launched_ = false;
};

}  // namespace engine
