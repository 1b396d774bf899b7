#pragma once
// A picture (named apart from the pixel buffers of the backends) stretched over the element's
// rectangle and tinted by its colour; without a sprite it is a plain rectangle of that colour.
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

class UiImage : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace platform
