/*
 * Maps a tween's progress to an eased fraction. Evaluate clamps the input, answers both ends
 * itself, and passes anything in between to the matching tweeny curve through Run.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cstdint>  // tweeny's headers use the fixed-width integers without including them

#include <tweeny/tweeny.h>

namespace platform {
namespace {

// A template because each tweeny curve has its own type. Running from 0 to 1 makes the result a
// fraction the caller can blend with: at 0.5, InQuad gives 0.25 and OutQuad 0.75.
template <class Curve>
float Run(const Curve& p_curve, float p_t) {
    return p_curve.run(p_t, 0.0f, 1.0f);
}

}  // namespace

float Evaluate(Ease p_ease, float p_progress) {
    const float t = std::clamp(p_progress, 0.0f, 1.0f);
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    using tweeny::easing;
    switch (p_ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return Run(easing::quadraticIn, t);
        case Ease::OutQuad:
            return Run(easing::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(easing::quadraticInOut, t);
        case Ease::InCubic:
            return Run(easing::cubicIn, t);
        case Ease::OutCubic:
            return Run(easing::cubicOut, t);
        case Ease::InOutCubic:
            return Run(easing::cubicInOut, t);
        case Ease::InQuart:
            return Run(easing::quarticIn, t);
        case Ease::OutQuart:
            return Run(easing::quarticOut, t);
        case Ease::InOutQuart:
            return Run(easing::quarticInOut, t);
        case Ease::InExpo:
            return Run(easing::exponentialIn, t);
        case Ease::OutExpo:
            return Run(easing::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(easing::exponentialInOut, t);
        case Ease::InSine:
            return Run(easing::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(easing::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(easing::sinusoidalInOut, t);
    }
    // Reached only by a value outside the enum, which is treated as linear. Without a default
    // case, compilers can warn when a new curve is not handled above.
    return t;
}

}  // namespace platform
