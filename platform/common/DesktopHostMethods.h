// The desktop host's answers to the game's host methods. Analytics go to a local log file and
// never to the network; the share sheet copies the shared picture to the pictures folder;
// banner and cross-promotion do nothing but say so in the log.
#pragma once

#include <functional>
#include <string>

#include "engine/host/HostBridge.h"

namespace platform {

struct DesktopHostHooks {
    std::function<void(bool on)> setMultiTouch;
    // The main screen's back key with nothing open: the host decides whether to leave.
    std::function<void()> askToLeave;
    // Runs `task` on the main loop before the next frame (callbacks never arrive mid-call).
    std::function<void(std::function<void()> task)> post;
    // Where shared pictures go; empty: picturesFolder().
    std::string picturesFolder;
};

void registerDesktopHostMethods(engine::HostBridge& bridge, DesktopHostHooks hooks);

}  // namespace platform
