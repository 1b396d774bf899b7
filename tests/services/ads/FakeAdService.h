/*
 * Stands in for an ad service by writing each command it receives into one list of text lines and
 * answering availability questions from plain flags. No command raises an event by itself: a test
 * first lets the code under test make its calls, then plays the service's part by calling one of
 * the forwarders at the end, which raise the matching event for whoever is connected.
 */
#pragma once
// A mediation service double: records every call by role and raises its events on request.
#include <string>
#include <vector>

#include "services/ads/IAdService.h"

namespace game::testing {

class FakeAdService : public IAdService {
public:
    // One line per command in call order: the method's name, a space, then its argument if it has
    // one, so SetAdaptersDebug(true) gives "SetAdaptersDebug on". The two availability queries
    // leave no line.
    std::vector<std::string> calls;
    bool rewardedAvailable = true;
    bool interstitialReady = false;
    bool readyAfterLoad = true;  // a load makes an interstitial ready at once

    void SetUserId(const std::string& p_id) override { calls.push_back("SetUserId " + p_id); }
    void Init(const std::string& p_appKey) override { calls.push_back("Init " + p_appKey); }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void SetAdaptersDebug(bool p_on) override {
        calls.push_back(std::string("SetAdaptersDebug ") + (p_on ? "on" : "off"));
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowRewardedVideo(const std::string& p_placement) override {
        calls.push_back("ShowRewardedVideo " + p_placement);
    }
    void LoadInterstitial() override {
        calls.push_back("LoadInterstitial");
        // Assigned and not merely switched on: with readyAfterLoad false, a load also takes away a
        // readiness set earlier.
        interstitialReady = readyAfterLoad;
    }
    // Showing does not use up the interstitial: interstitialReady stays as it was until a test or
    // the next load changes it.
    void ShowInterstitial(const std::string& p_placement) override {
        calls.push_back("ShowInterstitial " + p_placement);
    }
    void LoadBanner(BannerPosition p_position, const std::string& p_placement) override {
        calls.push_back(std::string("LoadBanner ") +
                        (p_position == BannerPosition::Top ? "top " : "bottom ") + p_placement);
    }
    void OnApplicationPause(bool p_paused) override {
        calls.push_back(std::string("OnApplicationPause ") + (p_paused ? "paused" : "resumed"));
    }

    // Public ways to the inherited Raise functions, so that a test decides when an event happens
    // and in what order.
    void Opened() { RaiseRewardedVideoOpened(); }
    void Closed() { RaiseRewardedVideoClosed(); }
    void Rewarded(const std::string& p_placement) { RaiseRewardedVideoRewarded(p_placement); }
    void ShowFailed(const std::string& p_reason) { RaiseRewardedVideoShowFailed(p_reason); }
    void InterstitialLoadFailed(const std::string& p_reason) {
        RaiseInterstitialLoadFailed(p_reason);
    }
    void InterstitialShowFailed(const std::string& p_reason) {
        RaiseInterstitialShowFailed(p_reason);
    }
    void InterstitialClosed() { RaiseInterstitialClosed(); }
};

}  // namespace game::testing
