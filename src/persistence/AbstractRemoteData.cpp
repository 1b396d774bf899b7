/*
 * Gives a remote data object its storage key and its lazily created data provider, then passes
 * saving and loading to that provider. Save and Load both go through Provider, which requires a
 * non-empty key first and a backend manager second. The provider is kept once created, while a
 * failed attempt leaves nothing behind, so the next call tries again.
 */
#include "persistence/AbstractRemoteData.h"

#include <algorithm>

#include "app/AppController.h"
#include "persistence/AbstractBackendManager.h"
#include "persistence/IDataProvider.h"
#include "platform/Log.h"

namespace game {
namespace {

bool IsBlank(const std::string& p_text) {
    return std::all_of(p_text.begin(), p_text.end(),
                       [](char p_c) { return p_c == ' ' || (p_c >= '\t' && p_c <= '\r'); });
}

}  // namespace

AbstractRemoteData::AbstractRemoteData() = default;
AbstractRemoteData::~AbstractRemoteData() = default;

const std::string& AbstractRemoteData::reference() {
    // An empty reference counts as blank too, since all_of holds for an empty range.
    if (IsBlank(_reference))
        _reference = std::string(DeclaredReferencePath());
    return _reference;
}

std::shared_ptr<IDataProvider> AbstractRemoteData::Provider() {
    if (_dataProvider)
        return _dataProvider;
    if (reference().empty()) {
        platform::Log::Warning("No reference path set for remote data " + ShortClassName());
        return nullptr;
    }
    AbstractBackendManager* backend =
        app() ? app()->GetExtension<AbstractBackendManager>() : nullptr;
    if (!backend) {
        platform::Log::Warning(ShortClassName() +
                               ":AbstractRemoteData needs backend manager extension added.");
        return nullptr;
    }
    // Ownership moves from the returned unique_ptr into a shared one, so Save and Load can hold
    // the provider during a call.
    _dataProvider = backend->GetDataProvider(*this);
    return _dataProvider;
}

void AbstractRemoteData::Save(std::function<void()> p_onComplete,
                              std::function<void(const std::string&)> p_onFailed) {
    // Held here: a callback may destroy this object, and the provider with it.
    if (std::shared_ptr<IDataProvider> provider = Provider())
        provider->Save(*this, std::move(p_onComplete), std::move(p_onFailed));
}

void AbstractRemoteData::Load(std::function<void()> p_onComplete,
                              std::function<void(const std::string&)> p_onFailed) {
    // The local pointer keeps the provider alive until its Load returns, as in Save.
    if (std::shared_ptr<IDataProvider> provider = Provider())
        provider->Load(*this, std::move(p_onComplete), std::move(p_onFailed));
}

}  // namespace game
