#pragma once
// The bar over a cell being built on: it fills from empty to full as the build's remaining
// time runs down, and shows only while some of it remains, so a bar that is never ended (the
// engineer's) shows again when its cell is built on anew.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "ui/CanvasFollower.h"
#include "units/UnitsFwd.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

class GameCell;

class BuildProgressBar : public platform::Component {
public:
    platform::Handle<Character> TargetCharacter;
    platform::Handle<GameCell> TargetCell;
    // The fill; its image is on it or below it.
    platform::Handle<platform::RectTransform> ProgressBar;

    // Records its rectangles and the fill's full size (the widget's own), tints the fill with
    // the layer's BuildProgressColor, then follows the build once. Done at most once: by the
    // layer as soon as the targets are set, or else by Start.
    void Prepare();
    void Start() override { Prepare(); }
    // Hidden while the character is gone or killed, the cell gone, or nothing of the build
    // remains; otherwise the fill shows the part done and the bar stands over the cell.
    void Update() override;

    float Width() const { return _follower.Size().x; }
    float Height() const { return _follower.Size().y; }
    // Whether the bar is seen.
    bool IsShown() const;

private:
    void Show(bool p_shown);

    CanvasFollower _follower;
    // What is shown and hidden: the ProgressBarHolder below, else the whole widget (which
    // then stays hidden, as it gets no more updates).
    platform::Handle<platform::SceneObject> _holder;
    bool _prepared = false;
};

}  // namespace game
