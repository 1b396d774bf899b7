#pragma once
// Object identity and weak handles: a handle reads null once its object is destroyed.
#include <memory>
#include <string>
#include <utility>

namespace platform {

// Base of everything that can be referred to by a Handle (scene objects and components).
class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared by all handles to this object; expires with it.
    std::weak_ptr<void> Life() const { return _life; }

private:
    std::shared_ptr<char> _life;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // A handle to `p_target`, alive as long as `p_owner` is (they may be the same object, or
    // p_target may be an interface implemented by the owner).
    Handle(const Object& p_owner, T* p_target) : _life(p_owner.Life()), _ptr(p_target) {}
    template <class U>
    requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Handle(U* p_object) {
        if (p_object) {
            _life = p_object->Life();
            _ptr = p_object;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& p_other)
        : _life(p_other.LifeToken()), _ptr(p_other.Raw()) {}

    T* Get() const { return _ptr && !_life.expired() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    // Two handles are equal when they were made for the same object, alive or not.
    template <class U>
    bool operator==(const Handle<U>& p_other) const {
        return static_cast<const void*>(_ptr) == static_cast<const void*>(p_other.Raw()) &&
               !_life.owner_before(p_other.LifeToken()) && !p_other.LifeToken().owner_before(_life);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool Is(const T* p_object) const { return p_object && Get() == p_object; }

    const std::weak_ptr<void>& LifeToken() const { return _life; }
    T* Raw() const { return _ptr; }

private:
    std::weak_ptr<void> _life;
    T* _ptr = nullptr;
};

template <class T>
Handle<T> MakeHandle(T* p_object) {
    return p_object ? Handle<T>(*p_object, p_object) : Handle<T>();
}

// Casts the target of a handle, keeping its life token.
template <class To, class From>
Handle<To> HandleCast(const Handle<From>& p_handle) {
    From* from = p_handle.Get();
    To* to = dynamic_cast<To*>(from);
    if (!to)
        return {};
    Handle<To> result;
    result = Handle<To>(*dynamic_cast<const Object*>(from), to);
    return result;
}

}  // namespace platform
