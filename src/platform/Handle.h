#pragma once
// Weak handles: a handle reads null once its object is destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/Object.h"

namespace platform {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // A handle to `p_target`, alive as long as `p_owner` is (they may be the same object, or
    // p_target may be an interface implemented by the owner).
    Handle(const Object& p_owner, T* p_target)
        : _life(p_owner.Life()), _object(&p_owner), _ptr(p_target) {}
    template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Handle(U* p_object) {
        if (p_object) {
            _life = p_object->Life();
            _object = p_object;
            _ptr = p_object;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& p_other)
        : _life(p_other.LifeToken()), _object(p_other.OwnerObject()), _ptr(p_other.Raw()) {}

    T* Get() const { return _ptr && !_life.expired() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    // Alive and not queued for destruction: what game look-ups (targets, lists) should use.
    T* GetLive() const {
        T* p = Get();
        return p && !_object->IsDying() ? p : nullptr;
    }
    // Alive but queued for destruction at the end of this frame.
    bool IsDying() const { return Get() && _object->IsDying(); }

    // Two handles are equal when they were made for the same object, alive or not.
    template <class U>
    bool operator==(const Handle<U>& p_other) const {
        return static_cast<const void*>(_ptr) == static_cast<const void*>(p_other.Raw()) &&
               !_life.owner_before(p_other.LifeToken()) && !p_other.LifeToken().owner_before(_life);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool Is(const T* p_object) const { return p_object && Get() == p_object; }

    const std::weak_ptr<void>& LifeToken() const { return _life; }
    // The object whose life this handle follows; only meaningful while Get() is not null.
    const Object* OwnerObject() const { return _object; }
    T* Raw() const { return _ptr; }

private:
    std::weak_ptr<void> _life;
    const Object* _object = nullptr;
    T* _ptr = nullptr;
};

template <class T>
requires std::is_base_of_v<Object, T> Handle<T> MakeHandle(T* p_object) {
    return Handle<T>(p_object);
}

// Casts the target of a handle, keeping the life of the object it follows; null when the
// target is gone or is not a To.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& p_handle) {
    From* from = p_handle.Get();
    if (!from)
        return {};
    To* to = dynamic_cast<To*>(from);
    if (!to)
        return {};
    return Handle<To>(*p_handle.OwnerObject(), to);
}

}  // namespace platform
