#pragma once
// What the renderer did in one frame, for the log and for tests: draw calls by kind and the
// renderers those calls covered.

namespace platform {

struct RenderStats {
    int meshDrawCalls = 0;  // lit primitives
    int meshesDrawn = 0;    // mesh renderers drawn by those calls
    int spriteDrawCalls = 0;
    int spritesDrawn = 0;  // sprite renderers drawn by those calls
    int uiDrawCalls = 0;   // interface images and labels, one call each

    int DrawCalls() const { return meshDrawCalls + spriteDrawCalls + uiDrawCalls; }
};

}  // namespace platform
