// The first driving level: the shared level scene with the first layout and its own popups.
#pragma once

#include "Classes/levels/DrivingLevel.h"

namespace engine {
class Scene;
}

class Level_2 : public DrivingLevel {
public:
    static engine::Scene* scene();
    static Level_2* create();
    Level_2();

    std::string className() const override { return "Level_2"; }
};
