#pragma once
// Optional interface of pooled components: told when the pool hands them out and takes them back.
namespace game {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnRetrieveFromPool() = 0;
    virtual void OnReturnToPool() = 0;
};

}  // namespace game
