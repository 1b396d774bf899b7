#pragma once
// Clips what lies below its object to its rectangle: graphics outside it are neither drawn nor
// hit, and those across its edge are drawn cut at it. Masks nest (their rectangles intersect).
#include "platform/Component.h"

namespace platform {

class RectMask : public Component {};

}  // namespace platform
