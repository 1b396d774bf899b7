#pragma once
// Labels rendered with SDL_ttf into GL textures, cached by (text, size, weight, wrap width) so
// an unchanged label is rasterised once. Entries unused for a while are dropped, so labels
// that change every frame (timers, counters) do not pile up.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/gl/GlApi.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::gl {

struct GlText {
    GLuint texture = 0;
    int width = 0;  // pixels
    int height = 0;
};

class GlTextCache {
public:
    GlTextCache(std::filesystem::path p_regularFont, std::filesystem::path p_boldFont);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // The texture of a label (white text on transparent, tinted when drawn); a zero texture for
    // empty text or when the font is unavailable. p_wrapWidth 0 breaks lines only at '\n'.
    // p_align: 0 left, 1 centre, 2 right (for wrapped lines).
    const GlText& Get(const std::string& p_text, int p_pixelSize, bool p_bold, int p_wrapWidth,
                      int p_align);
    // Drops entries unused for the last p_maxAge calls; call once per frame.
    void EndFrame(int p_maxAge = 300);
    size_t Size() const { return _texts.size(); }

private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        GlText text;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int p_pixelSize, bool p_bold);

    std::filesystem::path _fontPaths[2];
    bool _reportedMissing[2] = {false, false};
    bool _ttfReady = false;
    std::map<std::pair<int, bool>, TTF_Font*> _fonts;
    std::map<Key, Entry> _texts;
    std::uint64_t _frame = 0;
    GlText _empty;
};

}  // namespace platform::gl
