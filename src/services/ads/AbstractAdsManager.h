#pragma once
// The game's contract for ads: rewarded videos (the shop's ad chest) and interstitials.
// Found by app()->GetExtension<AbstractAdsManager>(), which may be null.
#include <functional>
#include <string>

#include "app/AppExtension.h"

namespace game {

class AbstractAdsManager : public AppExtension {
public:
    // Calls p_onRewarded once when the video was watched to the end, or p_onFailed with the
    // reason when it could not be shown; a video closed early calls neither.
    virtual void ShowRewardedVideo(const std::string& p_placement,
                                   std::function<void()> p_onRewarded,
                                   std::function<void(const std::string&)> p_onFailed) = 0;
    // Starts loading an interstitial when none is ready; true when one is ready now.
    virtual bool PrepareInterstitial() = 0;
    // Calls p_onClosed once when the interstitial closed, or p_onFailed with the reason.
    virtual void ShowInterstitial(const std::string& p_placement, std::function<void()> p_onClosed,
                                  std::function<void(const std::string&)> p_onFailed) = 0;
};

}  // namespace game
