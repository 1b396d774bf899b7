#pragma once
// Groups: every enabled component of a kind, kept up to date on enable, disable and destroy, so
// that hot paths ("every live zombie", "every collider") never search the scene.
//
//   class CharacterEnemy : public Component {
//   public:
//       CharacterEnemy() { JoinGroup<CharacterEnemy>(this); }
//   };
//   engine.GetGroup<CharacterEnemy>().ForEach([](CharacterEnemy& e) { ... });
//
// Members are kept in the order they were enabled. Members queued for destruction are skipped.
#include <cstddef>
#include <typeindex>
#include <vector>

namespace platform {

class Component;
class GroupStore;

namespace detail {

// A component's place in one group; owned by the component.
struct GroupLink {
    std::type_index type = typeid(void);
    void* item = nullptr;  // the component as the group's type
    class GroupStore* store = nullptr;
    std::size_t index = 0;  // valid while store is set
};

bool IsDying(const Component& p_component);

}  // namespace detail

// The members of one group, untyped.
class GroupStore {
public:
    struct Member {
        Component* component = nullptr;  // null: left the group (a hole until compacted)
        void* item = nullptr;
        detail::GroupLink* link = nullptr;
    };

    void Insert(Component& p_component, detail::GroupLink& p_link) {
        if (p_link.store)
            return;
        p_link.store = this;
        p_link.index = _members.size();
        _members.push_back({&p_component, p_link.item, &p_link});
    }
    void Erase(detail::GroupLink& p_link) {
        if (p_link.store != this)
            return;
        _members[p_link.index] = {};
        p_link.store = nullptr;
        ++_holes;
        if (!_walking && _holes > 16 && _holes * 2 > _members.size())
            Compact();
    }

    template <class F>
    void ForEachItem(F&& p_fn) {
        // Members that join meanwhile wait for the next walk; members that leave are skipped.
        const std::size_t count = _members.size();
        ++_walking;
        for (std::size_t i = 0; i < count; ++i) {
            const Member& m = _members[i];
            if (m.component && !detail::IsDying(*m.component))
                p_fn(m.item);
        }
        --_walking;
        if (!_walking && _holes > 0)
            Compact();
    }

    // Members, dying ones included.
    std::size_t Size() const { return _members.size() - _holes; }

private:
    void Compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (!_members[i].component)
                continue;
            _members[out] = _members[i];
            _members[out].link->index = out;
            ++out;
        }
        _members.resize(out);
        _holes = 0;
    }

    std::vector<Member> _members;
    std::size_t _holes = 0;
    int _walking = 0;
};

// A typed view of a group.
template <class T>
class Group {
public:
    explicit Group(GroupStore& p_store) : _store(&p_store) {}

    // Calls p_fn(T&) for every enabled member not queued for destruction.
    template <class F>
    void ForEach(F&& p_fn) const {
        _store->ForEachItem([&](void* p_item) { p_fn(*static_cast<T*>(p_item)); });
    }
    // The same members as a list (allocates; prefer ForEach on hot paths).
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(_store->Size());
        ForEach([&](T& p_item) { out.push_back(&p_item); });
        return out;
    }
    std::size_t Size() const { return _store->Size(); }

private:
    GroupStore* _store;
};

}  // namespace platform
