#pragma once
// Easing curves: progress in, eased progress out, both 0..1. Every curve starts exactly at 0 and
// ends exactly at 1 (the exponential ones otherwise miss by 1/1024).
namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InSine,
    OutSine,
    InOutSine,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// p_progress is clamped to 0..1.
float Evaluate(Ease p_ease, float p_progress);

}  // namespace platform
