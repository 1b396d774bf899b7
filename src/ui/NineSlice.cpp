/*
 * Draws a resizable frame from one picture by cutting it into nine pieces, so that corners keep
 * their size while edges and middle stretch. NineSliceCache cuts each picture once per border
 * width and keeps the result; NineSlice::Fill asks it for the pieces and lays them out under a new
 * child of the target. A picture that cannot be cut gives a plain coloured rectangle instead.
 */
#include "ui/NineSlice.h"

#include "platform/SceneObject.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace game {
namespace {

// Copies a rectangle out of the source row by row, at four bytes per pixel. The rectangle must lie
// inside the source: nothing is checked here, Get does it beforehand.
std::shared_ptr<const platform::Sprite> Cut(const platform::Sprite& p_source, int p_x, int p_y,
                                            int p_width, int p_height, int p_index) {
    auto piece = std::make_shared<platform::Sprite>();
    piece->name = p_source.name + "#" + std::to_string(p_index);
    piece->width = p_width;
    piece->height = p_height;
    piece->pixels.resize(static_cast<size_t>(p_width) * p_height * 4);
    for (int row = 0; row < p_height; ++row) {
        const auto* from =
            p_source.pixels.data() + (static_cast<size_t>(p_y + row) * p_source.width + p_x) * 4;
        std::copy(from, from + static_cast<size_t>(p_width) * 4,
                  piece->pixels.data() + static_cast<size_t>(row) * p_width * 4);
    }
    return piece;
}

}  // namespace

// Returns null for a picture that cannot be cut. The cache stays the owner of the pieces, so the
// caller must not delete them.
const NineSliceCache::Pieces* NineSliceCache::Get(const std::string& p_path, int p_border) {
    const auto key = std::make_pair(p_path, p_border);
    if (auto it = _pieces.find(key); it != _pieces.end())
        return it->second.get();
    std::unique_ptr<Pieces> pieces;
    auto source = _engine.Service<platform::SpriteLoader>().Load(p_path);
    // The strict comparison leaves at least one pixel for the middle: a border of 16 needs a
    // picture of at least 33 by 33. The size test keeps Cut from reading past the pixel data.
    if (source && p_border > 0 && source->width > 2 * p_border && source->height > 2 * p_border &&
        source->pixels.size() >= static_cast<size_t>(source->width) * source->height * 4) {
        pieces = std::make_unique<Pieces>();
        // A picture 64 wide with a border of 16 is cut at 0, 16 and 48 into widths of 16, 32 and
        // 16.
        const int xs[3] = {0, p_border, source->width - p_border};
        const int ws[3] = {p_border, source->width - 2 * p_border, p_border};
        const int ys[3] = {0, p_border, source->height - p_border};
        const int hs[3] = {p_border, source->height - 2 * p_border, p_border};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const int index = row * 3 + column;
                (*pieces)[static_cast<size_t>(index)] =
                    Cut(*source, xs[column], ys[row], ws[column], hs[row], index);
            }
        }
    }
    // A picture that cannot be cut is remembered too, so it is looked for only once.
    return (_pieces[key] = std::move(pieces)).get();
}

platform::SceneObject& NineSlice::Fill(platform::SceneObject& p_target, const std::string& p_path,
                                       int p_borderPixels, float p_corner, platform::Color p_tint,
                                       platform::Color p_fallback) {
    platform::SceneObject& frame = p_target.CreateChild("Frame");
    // As the first child, the frame is drawn behind the target's other children.
    frame.SetAsFirstSibling();
    frame.AddComponent<platform::RectTransform>().Stretch();
    const NineSliceCache::Pieces* pieces =
        p_target.GetEngine().Service<NineSliceCache>().Get(p_path, p_borderPixels);
    if (!pieces) {
        frame.AddComponent<platform::UiImage>().color = p_fallback;
        return frame;
    }
    // Rows top to bottom, as the pieces were cut; canvas y grows upward.
    const float anchorsX[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Neighbouring entries are one piece's edges: the outer rows and columns get a single anchor
    // at their side, the middle ones span from 0 to 1 and so stretch with the target.
    const float anchorsY[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            platform::SceneObject& part =
                frame.CreateChild("Piece" + std::to_string(row * 3 + column));
            auto& rect = part.AddComponent<platform::RectTransform>();
            rect.anchorMin = {anchorsX[column], anchorsY[row + 1]};
            rect.anchorMax = {anchorsX[column + 1], anchorsY[row]};
            rect.pivot = {0.5f, 0.5f};
            // Corners are p_corner square; the middle band is inset by p_corner on each side.
            const float left = column == 0 ? 0.0f : (column == 1 ? p_corner : -p_corner);
            const float right = column == 0 ? p_corner : (column == 1 ? -p_corner : 0.0f);
            const float bottom = row == 2 ? 0.0f : (row == 1 ? p_corner : -p_corner);
            const float top = row == 2 ? p_corner : (row == 1 ? -p_corner : 0.0f);
            // Turns edge offsets into size and centre. With p_corner 20, the middle column gets
            // -40 and 0, so it is 260 wide in a 300 wide target; the right one gets 20 and -10, so
            // it ends at the target's edge.
            rect.sizeDelta = {right - left, top - bottom};
            rect.anchoredPosition = {(left + right) * 0.5f, (bottom + top) * 0.5f};
            auto& image = part.AddComponent<platform::UiImage>();
            image.sprite = (*pieces)[static_cast<size_t>(row * 3 + column)];
            image.color = p_tint;
        }
    }
    return frame;
}

}  // namespace game
