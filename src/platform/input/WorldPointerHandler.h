#pragma once
// Implemented by components on objects with a collider that want to know when a pointer press
// and release both land on that collider (and not on the user interface in front of it).
namespace platform {

class WorldPointerHandler {
public:
    virtual ~WorldPointerHandler() = default;
    virtual void OnMouseUpAsButton() = 0;
};

}  // namespace platform
