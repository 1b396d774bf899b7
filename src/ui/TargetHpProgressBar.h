#pragma once
// The health bar floating over one target: tinted by the target's kind, marked with the
// portrait of the character who deals with that kind, its fill as wide as the health left.
// It hides for good once the target is killed or gone.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/CanvasFollower.h"
#include "units/UnitsFwd.h"

namespace platform {
class RectTransform;
}  // namespace platform

namespace game {

class TargetHpProgressBar : public platform::Component {
public:
    platform::Handle<ITargetable> Target;
    // The fill; its image is on it or below it.
    platform::Handle<platform::RectTransform> ProgressBar;

    // Records its rectangles and the fill's full size (the widget's own), finds the target's
    // CharacterOffset, tints the fill and sets the portrait by the target's kind, then follows
    // the target once. Done at most once: by the layer as soon as Target is set, so that a bar
    // made mid-frame is never drawn as the template left it, or else by Start.
    void Prepare();
    // Prepares it, and tints it again: a resource learns its type in its own Start.
    void Start() override;
    // Follows the target: the fill's width, the place over it; hides when it is killed.
    void Update() override;

    float Width() const { return _follower.Size().x; }
    float Height() const { return _follower.Size().y; }

private:
    void Tint();

    CanvasFollower _follower;
    platform::Handle<CharacterOffset> _characterOffset;
    bool _prepared = false;
};

}  // namespace game
