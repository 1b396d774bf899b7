#pragma once
// Recycles instances of templates (prefab paths) so that steady play creates no scene objects.
// Pooled instances wait, inactive, under the hidden root object "PoolParent"; each template has
// a stack of them. The pool keeps weak handles: an instance destroyed while pooled (a scene
// change takes the pool parent with it) is skipped, and a pool parent that is gone is made
// again. One pool per engine, made on first use.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "common/IPoolable.h"
#include "common/SceneObjectUtils.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace game {

class ObjectPool : public platform::EngineService {
public:
    static constexpr const char* POOL_PARENT_NAME = "PoolParent";

    explicit ObjectPool(platform::Engine& p_engine) : _engine(p_engine) {}

    // Makes "PoolParent" and the template's stack, each only if missing.
    static void AssertPoolAndStackExists(platform::Engine& p_engine, std::string_view p_template);

    // A pooled instance of the template, moved under p_parent with scale 1 (and told through
    // IPoolable), or a new one instantiated there when none is pooled. Null when the template
    // does not exist or has no T.
    template <class T>
    static T* RetrieveInstanceFromPool(platform::SceneObject& p_parent,
                                       std::string_view p_template);
    // Tells the instance through IPoolable, then moves it under "PoolParent" (keeping its world
    // placement) and pushes it on the template's stack. A null instance is ignored. An instance
    // returned twice is pushed twice.
    template <class T>
    static void ReturnInstanceToPool(T* p_instance, std::string_view p_originTemplate);
    template <class T>
    static void ReturnInstancesToPool(const std::vector<T*>& p_instances,
                                      std::string_view p_originTemplate);
    // Returns every T on p_parent and its active descendants, in hierarchy order.
    template <class T>
    static void ReturnChildrenInstancesToPool(platform::SceneObject& p_parent,
                                              std::string_view p_originTemplate);

    // Instances waiting for a template, destroyed ones included until they are skipped.
    int PooledCount(std::string_view p_template) const;
    // The pool parent, or null when there is none (yet, or any more).
    platform::SceneObject* PoolParent() const { return _poolParent.GetLive(); }

private:
    using Stack = std::vector<platform::Handle<platform::Component>>;
    using Accepts = bool (*)(const platform::Component&);

    // The template's stack, made with the pool parent if missing.
    Stack& StackOf(std::string_view p_template);
    // Pops until a live instance that p_accepts; the others it passes over (of another type)
    // go back in their order. Null when none.
    platform::Component* Pop(std::string_view p_template, Accepts p_accepts,
                             const std::type_info& p_type);
    void Push(platform::Component& p_instance, std::string_view p_template);

    platform::Engine& _engine;
    std::map<std::string, Stack, std::less<>> _componentPool;
    platform::Handle<platform::SceneObject> _poolParent;
};

template <class T>
T* ObjectPool::RetrieveInstanceFromPool(platform::SceneObject& p_parent,
                                        std::string_view p_template) {
    static_assert(std::is_base_of_v<platform::Component, T>, "pool components");
    ObjectPool& pool = p_parent.GetEngine().Service<ObjectPool>();
    pool.StackOf(p_template);
    const auto accepts = [](const platform::Component& p_c) {
        return dynamic_cast<const T*>(&p_c) != nullptr;
    };
    platform::Component* found = pool.Pop(p_template, accepts, typeid(T));
    if (!found)
        return SceneObjectUtils::InstantiateTemplate<T>(p_parent, p_template);
    T* instance = dynamic_cast<T*>(found);
    const platform::Handle<T> alive(instance);
    if (auto* poolable = dynamic_cast<IPoolable*>(instance))
        poolable->OnRetrieveFromPool();
    if (!alive.GetLive())
        return SceneObjectUtils::InstantiateTemplate<T>(p_parent, p_template);
    instance->GetSceneObject().SetParent(&p_parent);
    instance->GetSceneObject().GetTransform().localScale = glm::vec3(1.0f);
    return instance;
}

template <class T>
void ObjectPool::ReturnInstanceToPool(T* p_instance, std::string_view p_originTemplate) {
    static_assert(std::is_base_of_v<platform::Component, T>, "pool components");
    if (!p_instance)
        return;
    ObjectPool& pool = p_instance->GetEngine().template Service<ObjectPool>();
    pool.StackOf(p_originTemplate);
    const platform::Handle<T> alive(p_instance);
    if (auto* poolable = dynamic_cast<IPoolable*>(p_instance))
        poolable->OnReturnToPool();
    if (alive)
        pool.Push(*p_instance, p_originTemplate);
}

template <class T>
void ObjectPool::ReturnInstancesToPool(const std::vector<T*>& p_instances,
                                       std::string_view p_originTemplate) {
    std::vector<platform::Handle<T>> handles(p_instances.begin(), p_instances.end());
    for (const platform::Handle<T>& instance : handles)
        ReturnInstanceToPool(instance.Get(), p_originTemplate);
}

template <class T>
void ObjectPool::ReturnChildrenInstancesToPool(platform::SceneObject& p_parent,
                                               std::string_view p_originTemplate) {
    ReturnInstancesToPool(p_parent.GetComponentsInChildren<T>(), p_originTemplate);
}

}  // namespace game
