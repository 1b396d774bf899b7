#pragma once
// Multicast events. Handlers are added and removed by value (object + member function) or
// through the Connection a lambda subscription returns. Raising walks a snapshot, so a handler
// may add or remove handlers, including itself; handlers whose owner died are skipped.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/Handle.h"

namespace platform {

namespace detail {
struct SlotBase {
    bool removed = false;
};
}  // namespace detail

// Identifies one subscription; Disconnect() is safe after the event is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> p_slot) : _slot(std::move(p_slot)) {}
    void Disconnect() {
        if (auto s = _slot.lock())
            s->removed = true;
        _slot.reset();
    }
    bool Connected() const {
        auto s = _slot.lock();
        return s && !s->removed;
    }

private:
    std::weak_ptr<detail::SlotBase> _slot;
};

// Disconnects when it goes out of scope: hold one in a component to unsubscribe with it.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection p_c) : _c(std::move(p_c)) {}
    ScopedConnection(ScopedConnection&& p_o) noexcept : _c(std::move(p_o._c)) { p_o._c = {}; }
    ScopedConnection& operator=(ScopedConnection&& p_o) noexcept {
        if (this != &p_o) {
            _c.Disconnect();
            _c = std::move(p_o._c);
            p_o._c = {};
        }
        return *this;
    }
    ~ScopedConnection() { _c.Disconnect(); }
    void Disconnect() { _c.Disconnect(); }
    bool Connected() const { return _c.Connected(); }

private:
    Connection _c;
};

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // A copy gets the same handlers but its own life.
    Event(const Event& p_other) : _slots(p_other._slots) {}
    Event& operator=(const Event& p_other) {
        _slots = p_other._slots;
        return *this;
    }
    ~Event() { *_alive = false; }

    // Subscribes a callable; keep the Connection to remove it.
    Connection Add(Function p_fn) { return Insert(std::move(p_fn), {}, false, nullptr, {}); }

    // Subscribes a callable tied to an owner: it is skipped once the owner is destroyed.
    Connection Add(const Object& p_owner, Function p_fn) {
        return Insert(std::move(p_fn), p_owner.Life(), true, nullptr, {});
    }

    // Subscribes obj->method; the same pair can later be removed by value.
    template <class C, class R>
    void Add(C* p_obj, R (C::*p_method)(Args...)) {
        Key key = MakeKey(p_obj, p_method);
        std::weak_ptr<void> life;
        bool owned = false;
        if constexpr (std::is_base_of_v<Object, C>) {
            life = static_cast<const Object*>(p_obj)->Life();
            owned = true;
        }
        Insert([p_obj, p_method](Args... p_args) { (p_obj->*p_method)(p_args...); }, life, owned,
               p_obj, key);
    }

    // Removes the first subscription of obj->method; does nothing when there is none.
    template <class C, class R>
    void Remove(C* p_obj, R (C::*p_method)(Args...)) {
        Key key = MakeKey(p_obj, p_method);
        for (auto& s : _slots) {
            if (!s->removed && s->hasKey && s->key == key) {
                s->removed = true;
                return;
            }
        }
    }

    void Remove(Connection& p_connection) { p_connection.Disconnect(); }

    // Removes every subscription.
    void Clear() {
        for (auto& s : _slots)
            s->removed = true;
        _slots.clear();
    }

    void Raise(Args... p_args) const {
        if (_slots.empty())
            return;
        auto snapshot = _slots;
        // A handler may destroy the object that owns this event; stop touching it then.
        std::shared_ptr<bool> alive = _alive;
        for (const auto& s : snapshot) {
            if (s->removed)
                continue;
            if (s->owned && s->owner.expired()) {
                s->removed = true;
                continue;
            }
            s->fn(p_args...);
            if (!*alive)
                return;
        }
        Compact();
    }
    void operator()(Args... p_args) const { Raise(p_args...); }

    // Number of live subscriptions.
    int Count() const {
        int n = 0;
        for (const auto& s : _slots) {
            if (!s->removed && !(s->owned && s->owner.expired()))
                ++n;
        }
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Key {
        const void* obj = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const Key& p_o) const {
            return obj == p_o.obj && type == p_o.type && bytes == p_o.bytes;
        }
    };
    struct Slot : detail::SlotBase {
        Function fn;
        std::weak_ptr<void> owner;
        bool owned = false;
        bool hasKey = false;
        Key key;
    };

    template <class C, class M>
    static Key MakeKey(C* p_obj, M p_method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Key k;
        k.obj = p_obj;
        k.type = typeid(M);
        std::memcpy(k.bytes.data(), &p_method, sizeof(M));
        return k;
    }

    Connection Insert(Function p_fn, std::weak_ptr<void> p_owner, bool p_owned, const void* p_obj,
                      Key p_key) {
        Compact();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(p_fn);
        slot->owner = std::move(p_owner);
        slot->owned = p_owned;
        slot->hasKey = p_obj != nullptr;
        slot->key = p_key;
        _slots.push_back(slot);
        return Connection(std::weak_ptr<detail::SlotBase>(slot));
    }

    void Compact() const {
        std::erase_if(_slots, [](const auto& s) { return s->removed; });
    }

    mutable std::vector<std::shared_ptr<Slot>> _slots;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform
