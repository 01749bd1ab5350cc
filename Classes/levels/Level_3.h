// The second driving level: the shared level scene with the second layout and its own popups.
#pragma once

#include "Classes/levels/DrivingLevel.h"

namespace engine {
class Scene;
}

class Level_3 : public DrivingLevel {
public:
    static engine::Scene* scene();
    static Level_3* create();
    Level_3();

    std::string className() const override { return "Level_3"; }
};
