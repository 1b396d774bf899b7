#pragma once
// The seeded random source. The mapping from raw bits to ranges is our own so that the same
// seed gives the same game on every standard library.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint32_t p_seed = 1) : _engine(p_seed) {}

    void Seed(std::uint32_t p_seed) { _engine.seed(p_seed); }

    // Integer in [p_min, p_max) (p_max excluded); p_min when the range is empty.
    int Range(int p_min, int p_max) {
        if (p_max <= p_min)
            return p_min;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(p_max) - p_min);
        return static_cast<int>(p_min + static_cast<std::int64_t>(Next64() % span));
    }
    // Float in [p_min, p_max] (both included).
    float Range(float p_min, float p_max) { return p_min + (p_max - p_min) * Value(); }
    // Float in [0, 1].
    float Value() { return static_cast<float>(_engine() >> 8) / static_cast<float>(0xFFFFFF); }

private:
    std::uint64_t Next64() { return (static_cast<std::uint64_t>(_engine()) << 32) | _engine(); }
    std::mt19937 _engine;
};

}  // namespace platform
