#pragma once
// Key codes as the backends report them (SDL's key codes), for the keys the engine itself
// reads: the movement keys of the input axes and the camera rigs' fast key.
namespace platform {

struct KeyCodes {
    static constexpr int A = 'a';
    static constexpr int D = 'd';
    static constexpr int S = 's';
    static constexpr int W = 'w';
    static constexpr int Right = 0x4000004F;
    static constexpr int Left = 0x40000050;
    static constexpr int Down = 0x40000051;
    static constexpr int Up = 0x40000052;
    static constexpr int LeftShift = 0x400000E1;
};

}  // namespace platform
