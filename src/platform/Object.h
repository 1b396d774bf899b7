#pragma once
// Identity of everything a Handle can refer to (scene objects and components).
#include <memory>

namespace platform {

class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared by all handles to this object; expires with it.
    std::weak_ptr<void> Life() const { return _life; }

    // Queued for destruction at the end of this frame: still reachable, but game look-ups
    // skip it (a zombie killed earlier this frame is no target any more).
    bool IsDying() const { return _dying; }

protected:
    // Handles read null from here on, though the memory lives a little longer (a routine of
    // the object still running must finish before its component is freed).
    void ExpireHandles() { _life.reset(); }
    void MarkDying() { _dying = true; }

private:
    friend class SceneObject;
    friend class Engine;
    std::shared_ptr<char> _life;
    bool _dying = false;
};

}  // namespace platform
