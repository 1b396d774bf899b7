#pragma once
// Multicast events. An event is a member of the class that raises it, and only that class can
// raise it:
//
//   class Button : public Component {
//   public:
//       Event<Button> OnClick;   // raised when a press and a release land on the button
//   };
//
// Every subscription ends by itself: it is tied to an Object (skipped and dropped once that
// object is destroyed), or it lives as long as the ScopedConnection that Connect returns.
// Raising walks the handlers present when the raise began; a handler may add or remove
// handlers, itself included, and may destroy the event. A raise allocates nothing.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace platform {

// Identifies one subscription; Disconnect() is safe after the event is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> p_slot) : _slot(std::move(p_slot)) {}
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
    std::weak_ptr<detail::SlotState> _slot;
};

// Disconnects when it goes out of scope: hold one in the listener to unsubscribe with it.
class [[nodiscard]] ScopedConnection {
public:
    ScopedConnection() = default;
    explicit ScopedConnection(Connection p_c) : _c(std::move(p_c)) {}
    ScopedConnection(ScopedConnection&& p_o) noexcept : _c(std::exchange(p_o._c, {})) {}
    ScopedConnection& operator=(ScopedConnection&& p_o) noexcept {
        if (this != &p_o) {
            _c.Disconnect();
            _c = std::exchange(p_o._c, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { _c.Disconnect(); }
    void Disconnect() { _c.Disconnect(); }
    bool Connected() const { return _c.Connected(); }

private:
    Connection _c;
};

template <class Owner, class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Moving takes the subscriptions along (an owner returned by value keeps its listeners).
    Event(Event&& p_other) noexcept : _slots(std::move(p_other._slots)) { p_other._slots.clear(); }
    Event& operator=(Event&& p_other) noexcept {
        if (this != &p_other) {
            if (_raising)
                _raising->keep.insert(_raising->keep.end(), _slots.begin(), _slots.end());
            _slots = std::move(p_other._slots);
            p_other._slots.clear();
        }
        return *this;
    }
    ~Event() { KeepSlotsForRaises(); }

    // Subscribes a callable tied to p_owner: it is skipped and dropped once p_owner dies.
    template <class F>
    requires std::invocable<F&, Args...> Connection Add(const Object& p_owner, F&& p_fn) {
        return Insert(Function(std::forward<F>(p_fn)), &p_owner, {});
    }

    // Subscribes p_obj->p_method, tied to p_obj; the same pair can be removed by value.
    template <class C, class R>
    requires std::derived_from<C, Object>
    void Add(C* p_obj, R (C::*p_method)(Args...)) {
        // A member function is called straight through a thunk: no std::function in between.
        Insert({}, static_cast<const Object*>(p_obj), MakeKey(p_obj, p_method),
               [](const Slot& p_slot, Args... p_args) {
                   R (C::*method)(Args...);
                   std::memcpy(&method, p_slot.key.bytes.data(), sizeof(method));
                   (static_cast<C*>(const_cast<void*>(p_slot.key.obj))->*method)(p_args...);
               });
    }

    // Removes the first subscription of p_obj->p_method; does nothing when there is none.
    template <class C, class R>
    requires std::derived_from<C, Object>
    void Remove(C* p_obj, R (C::*p_method)(Args...)) {
        const Key key = MakeKey(p_obj, p_method);
        for (auto& s : _slots) {
            if (!s->removed && s->hasKey && s->key == key) {
                s->removed = true;
                return;
            }
        }
    }

    // Subscribes a callable for as long as the returned connection is kept.
    template <class F>
    requires std::invocable<F&, Args...> ScopedConnection Connect(F&& p_fn) {
        return ScopedConnection(Insert(Function(std::forward<F>(p_fn)), nullptr, {}));
    }

    // Number of live subscriptions.
    int Count() const {
        int n = 0;
        for (const auto& s : _slots) {
            if (!s->removed)
                ++n;
        }
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    friend Owner;

    struct Key {
        const void* obj = nullptr;
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const Key& p_o) const {
            return obj == p_o.obj && type == p_o.type && bytes == p_o.bytes;
        }
    };
    struct Slot : detail::SlotState {
        void (*thunk)(const Slot&, Args...) = nullptr;  // set for member functions
        bool hasKey = false;
        Key key;
        Function fn;  // set for callables
    };
    // One per raise in progress, innermost first. When the event dies mid-raise, its handlers
    // are kept here until the raise unwinds, and the raise stops.
    struct RaiseFrame {
        RaiseFrame* outer = nullptr;
        bool eventGone = false;
        std::vector<std::shared_ptr<Slot>> keep;
    };

    void Raise(Args... p_args) const {
        const size_t count = _slots.size();  // handlers added meanwhile wait for the next raise
        if (count == 0)
            return;
        RaiseFrame frame;
        frame.outer = _raising;
        _raising = &frame;
        for (size_t i = 0; i < count && i < _slots.size(); ++i) {
            // Owners switch their slots off when they die, so a slot's own flag says it all.
            Slot& slot = *_slots[i];
            if (slot.removed)
                continue;
            if (slot.thunk)
                slot.thunk(slot, p_args...);
            else
                slot.fn(p_args...);
            if (frame.eventGone)
                return;
        }
        _raising = frame.outer;
        if (!_raising)
            Compact();
    }

    // Removes every subscription.
    void Clear() {
        for (auto& s : _slots)
            s->removed = true;
        if (!_raising)
            _slots.clear();
    }

    template <class C, class M>
    static Key MakeKey(C* p_obj, M p_method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Key k;
        k.obj = p_obj;
        k.type = typeid(M);
        std::memcpy(k.bytes.data(), &p_method, sizeof(M));
        return k;
    }

    Connection Insert(Function p_fn, const Object* p_owner, std::optional<Key> p_key,
                      void (*p_thunk)(const Slot&, Args...) = nullptr) {
        // Dropped subscriptions are cleared out now and then, never during a raise.
        if (!_raising && _slots.size() >= _compactAt) {
            Compact();
            _compactAt = std::max<size_t>(16, 2 * _slots.size());
        }
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(p_fn);
        slot->thunk = p_thunk;
        slot->hasKey = p_key.has_value();
        if (p_key)
            slot->key = *p_key;
        std::weak_ptr<detail::SlotState> state(slot);
        if (p_owner)
            p_owner->TieSubscription(state);
        _slots.push_back(std::move(slot));
        return Connection(std::move(state));
    }

    void Compact() const {
        std::erase_if(_slots, [](const auto& s) { return s->removed; });
    }

    void KeepSlotsForRaises() {
        if (!_raising)
            return;
        // The handler running now lives in one of these slots.
        RaiseFrame* outermost = _raising;
        for (RaiseFrame* f = _raising; f; f = f->outer) {
            f->eventGone = true;
            outermost = f;
        }
        outermost->keep = std::move(_slots);
    }

    mutable std::vector<std::shared_ptr<Slot>> _slots;
    mutable RaiseFrame* _raising = nullptr;
    size_t _compactAt = 16;
};

}  // namespace platform
