// The third driving level: the shared level scene with the third layout and its own popups.
#pragma once

#include "Classes/levels/DrivingLevel.h"

namespace engine {
class Scene;
}

class Level_4 : public DrivingLevel {
public:
    static engine::Scene* scene();
    static Level_4* create();
    Level_4();

    std::string className() const override { return "Level_4"; }
};
