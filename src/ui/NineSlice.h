#pragma once
// Panels and buttons drawn from one picture at any size without stretching its corners: the
// picture is cut into nine pieces once (kept for the run by the NineSliceCache service) and
// laid out as nine images, the corners at a fixed size, the edges and the middle stretched.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace platform {
class SceneObject;
}

namespace game {

class NineSliceCache : public platform::EngineService {
public:
    using Pieces = std::array<std::shared_ptr<const platform::Sprite>, 9>;

    explicit NineSliceCache(platform::Engine& p_engine) : _engine(p_engine) {}

    // The nine pieces of picture p_path cut p_border pixels in from each edge, row by row from
    // the top-left; null when there is no such picture or it is too small to cut.
    const Pieces* Get(const std::string& p_path, int p_border);

private:
    platform::Engine& _engine;
    std::map<std::pair<std::string, int>, std::unique_ptr<Pieces>> _pieces;
};

struct NineSlice {
    // Fills p_target's rectangle with picture p_path tinted by p_tint: nine images under a
    // child "Frame", the corners p_corner canvas units square. Without the picture the frame is
    // one plain rectangle of p_fallback. The frame catches presses, so nothing behind it is hit.
    static platform::SceneObject& Fill(platform::SceneObject& p_target, const std::string& p_path,
                                       int p_borderPixels, float p_corner,
                                       platform::Color p_tint = {1, 1, 1, 1},
                                       platform::Color p_fallback = {0.3f, 0.3f, 0.3f, 1});
};

}  // namespace game
