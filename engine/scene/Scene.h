// The root of a screen. Its content is the whole window (1024 x 768 points) and it is placed
// by its lower-left corner at the origin.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace engine
