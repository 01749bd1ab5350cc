// The application object: launch, and the trips to the background and back.
#pragma once

#include "engine/base/Application.h"

class GameApplication : public engine::Application {
public:
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};
