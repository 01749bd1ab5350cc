// The application object: launch, and the trips to the background and back.
#pragma once

#include "engine/base/Application.h"

// The very first launch ("First_Time_Car_Launch" false): the twenty saved-car slots free, the
// saved-car order empty, the flag set, the store flushed. True when it did so.
bool InitialiseSlotsOnFirstLaunch();

class GameApplication : public engine::Application {
public:
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};
