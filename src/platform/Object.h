#pragma once
// Identity of everything a Handle can refer to (scene objects and components).
#include <memory>
#include <vector>

namespace platform {

namespace detail {
// The part of an event subscription that its connection and its owner can switch off.
struct SlotState {
    bool removed = false;
};
}  // namespace detail

class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() { DropSubscriptions(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared by all handles to this object; expires with it.
    std::weak_ptr<void> Life() const { return _life; }

    // Queued for destruction at the end of this frame: still reachable, but game look-ups
    // skip it (a zombie killed earlier this frame is no target any more).
    bool IsDying() const { return _dying; }

    // Ties an event subscription to this object: it is switched off when the object dies, so
    // raising an event never has to ask whether its listeners are alive.
    void TieSubscription(std::weak_ptr<detail::SlotState> p_slot) const {
        if (_subscriptions.size() >= _pruneAt) {
            std::erase_if(_subscriptions, [](const auto& p_s) {
                auto s = p_s.lock();
                return !s || s->removed;
            });
            _pruneAt = 2 * _subscriptions.size() + 8;
        }
        _subscriptions.push_back(std::move(p_slot));
    }

protected:
    // Handles read null from here on, though the memory lives a little longer (a routine of
    // the object still running must finish before its component is freed).
    void ExpireHandles() {
        _life.reset();
        DropSubscriptions();
    }
    void MarkDying() { _dying = true; }

private:
    friend class SceneObject;
    friend class Engine;
    void DropSubscriptions() {
        for (auto& s : _subscriptions) {
            if (auto slot = s.lock())
                slot->removed = true;
        }
        _subscriptions.clear();
    }

    std::shared_ptr<char> _life;
    mutable std::vector<std::weak_ptr<detail::SlotState>> _subscriptions;
    mutable std::size_t _pruneAt = 8;
    bool _dying = false;
};

}  // namespace platform
