/*
 * Sets up tracking from the service settings and gates every event on the player's consent.
 * Initialize settles the player id and project key, creates the tracking, reports completion and
 * then sends the start events through the same Send as the rest of the game. Before Initialize has
 * run there is no tracking, and both Send and SetPlayerId do nothing.
 */
#include "services/EventTrackingManager.h"

#include <algorithm>
#include <cctype>

#include "app/AppController.h"
#include "app/SettingsService.h"
#include "persistence/DeviceId.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ApplicationInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/LoginEvent.h"
#include "services/RegistrationEvent.h"

namespace game {
namespace {

// An empty text counts as blank too. The unsigned char parameter matters: std::isspace is
// undefined for negative values, which a plain char can give for non-ASCII bytes.
bool IsBlank(const std::string& p_text) {
    return std::all_of(p_text.begin(), p_text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void EventTrackingManager::Initialize(std::function<void()> p_onComplete,
                                      std::function<void(const std::string&)>) {
    const ServiceSettings& settings = GetEngine().Service<SettingsService>().Get();
    LocalStoreExtension* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
    // An id that is already set is kept; otherwise the device id stands in for it.
    if (IsBlank(_playerId)) {
        if (store) {
            _playerId = DeviceId::Get(*store);
        } else {
            platform::Log::Warning("EventTrackingManager: no local store for the device id");
            _playerId = DeviceId::Generate();
        }
    }
    if (IsBlank(projectId))
        projectId = settings.TrackingProject;
    // Second fallback: reached only if neither the member nor the settings gave a usable key.
    if (IsBlank(projectId))
        projectId = platform::ApplicationInfo::BundleIdentifier;
    const PrototypeTracking::Endpoint endpoint{settings.TrackingUrl, settings.TrackingUser,
                                               settings.TrackingPassword};
    _tracking = std::make_unique<PrototypeTracking>(GetEngine(), endpoint, projectId, _playerId,
                                                    platform::ApplicationInfo::Version,
                                                    platform::ApplicationInfo::BundleIdentifier);
    // Has to be set before SendStartEvents, because Send checks it and would drop both events.
    _allowed = settings.TrackingAllowed;
    if (p_onComplete)
        p_onComplete();
    if (settings.TrackingConfigured() && _allowed)
        SendStartEvents();
}

void EventTrackingManager::SetPlayerId(std::string p_playerId) {
    if (!_tracking)
        return;
    // Kept here as well, so a later Initialize would use this id rather than the device's. Events
    // already queued keep the old id, since their envelope is built when they are sent.
    _playerId = p_playerId;
    _tracking->SetPlayerId(std::move(p_playerId));
}

void EventTrackingManager::Send(const DwhEventBase& p_dwhEvent) {
    if (_tracking && _allowed)
        _tracking->Send(p_dwhEvent);
}

void EventTrackingManager::SendStartEvents() {
    LocalStoreExtension* store = app() ? app()->GetExtension<LocalStoreExtension>() : nullptr;
    // The file's presence alone decides; its content, a timestamp, is not read here. Without a
    // store the first start cannot be told from later ones, so only the login event goes out.
    if (store && !store->Lookup(REGISTERED_FILE)) {
        Send(RegistrationEvent());
        // Written after the event has been handed on, and without waiting for the warehouse's
        // answer.
        store->SaveTxt(REGISTERED_FILE,
                       PrototypeTracking::FormatTimestamp(std::chrono::system_clock::now()));
    }
    Send(LoginEvent());
}

}  // namespace game
