#pragma once
// What the renderer draws in a frame, gathered in one walk of the scenes into buffers kept from
// frame to frame: a steady scene costs no allocation per frame once the buffers have grown.
#include <vector>

namespace platform {

class Engine;
class Light;
class MeshRenderer;
class SceneObject;
class SpriteRenderer;

struct Renderables {
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<Light*> lights;

    // Replaces the lists with the enabled components on active objects, in hierarchy order
    // (scenes in load order), as FindObjectsOfType lists them.
    void Gather(const Engine& p_engine);

private:
    void Visit(const SceneObject& p_object);
};

}  // namespace platform
