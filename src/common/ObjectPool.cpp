/*
 * Keeps a stack of weak handles for each template and an inactive parent object under which
 * returned instances wait. Instances are taken from the back, so the one returned last is reused
 * first. The header's templates handle the concrete type and the IPoolable calls and pass plain
 * components to Pop and Push, which both go through StackOf to get the stack and a live parent.
 */
#include "common/ObjectPool.h"

#include "platform/ClassRegistry.h"
#include "platform/Log.h"

namespace game {

void ObjectPool::AssertPoolAndStackExists(platform::Engine& p_engine, std::string_view p_template) {
    p_engine.Service<ObjectPool>().StackOf(p_template);
}

ObjectPool::Stack& ObjectPool::StackOf(std::string_view p_template) {
    if (!_poolParent.GetLive()) {
        platform::SceneObject& parent = _engine.CreateObject(POOL_PARENT_NAME);
        parent.SetActive(false);
        _poolParent = platform::Handle<platform::SceneObject>(&parent);
    }
    auto it = _componentPool.find(p_template);
    if (it == _componentPool.end())
        it = _componentPool.emplace(std::string(p_template), Stack{}).first;
    // Map nodes do not move, so this reference stays valid when stacks for other templates are
    // added.
    return it->second;
}

platform::Component* ObjectPool::Pop(std::string_view p_template, Accepts p_accepts,
                                     const std::type_info& p_type) {
    Stack& stack = StackOf(p_template);
    Stack passed;
    platform::Component* found = nullptr;
    while (!stack.empty() && !found) {
        platform::Handle<platform::Component> top = std::move(stack.back());
        stack.pop_back();
        platform::Component* instance = top.GetLive();
        if (!instance)
            continue;  // destroyed while pooled
        if (p_accepts(*instance))
            found = instance;
        else
            passed.push_back(std::move(top));
    }
    if (!passed.empty()) {
        platform::Log::Error("ObjectPool: " + std::to_string(passed.size()) +
                             " pooled instances of " + std::string(p_template) + " are no " +
                             platform::DemangledName(p_type) + "; they stay in the pool");
        // The passed instances were collected top first, so they go back reversed. With [A, X, Y]
        // where only A fits, passed is [Y, X] and the stack ends as [X, Y].
        stack.insert(stack.end(), std::make_move_iterator(passed.rbegin()),
                     std::make_move_iterator(passed.rend()));
    }
    return found;
}

void ObjectPool::Push(platform::Component& p_instance, std::string_view p_template) {
    // Must come before SetParent, because it makes the pool parent again if that is gone.
    Stack& stack = StackOf(p_template);
    p_instance.GetSceneObject().SetParent(_poolParent.Get(), true);
    stack.push_back(platform::Handle<platform::Component>(&p_instance));
}

int ObjectPool::PooledCount(std::string_view p_template) const {
    const auto it = _componentPool.find(p_template);
    return it == _componentPool.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace game
