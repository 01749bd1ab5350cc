/*
 * Sizes a scene to the window once, at construction, with scaling and rotation about its centre.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() { return createNode<Scene>(); }

Scene::Scene() {
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::shared().getWinSize();
}

bool Scene::init() { return true; }

}  // namespace engine
