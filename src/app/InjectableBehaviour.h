#pragma once
// Gives a component (InjectableBehaviour) or a plain object (Injectable) access to the live
// singleton T, read anew at every access so nothing stale is ever kept.
#include "app/SingletonComponent.h"
#include "platform/Component.h"

namespace game {

template <class T>
class InjectableBehaviour : public platform::Component {
public:
    // The live T, or null before one exists.
    T* app() const { return SingletonComponent<T>::instance(); }
};

template <class T>
class Injectable {
public:
    virtual ~Injectable() = default;
    T* app() const { return SingletonComponent<T>::instance(); }
};

}  // namespace game
