/*
 * Keeps a process-wide pointer to the application constructed last and makes sure that run()
 * enters onLaunch at most once for each object.
 */
#include "engine/base/Application.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::shared() { return g_application; }

bool Application::run() {
    if (launched_) return true;
    // Set before the call, so a run() made from inside onLaunch returns true instead of launching
    // again.
    launched_ = true;
    return onLaunch();
}

}  // namespace engine
