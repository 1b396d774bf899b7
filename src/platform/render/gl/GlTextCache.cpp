/*
 * Turns strings into white GL textures on first request and hands the same texture back while the
 * label stays in use. Get looks the label up in _texts; on a miss it takes an open font from Font,
 * renders through SDL_ttf, converts to RGBA and uploads. Get stamps entries with _frame, which
 * EndFrame advances before it drops stale ones. Uploads and deletions, the destructor's included,
 * need the GL context to be current.
 */
#include "platform/render/gl/GlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"

namespace platform::gl {

GlTextCache::GlTextCache(std::filesystem::path p_regularFont, std::filesystem::path p_boldFont)
    : _fontPaths{std::move(p_regularFont), std::move(p_boldFont)} {
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady)
        Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
}

GlTextCache::~GlTextCache() {
    for (auto& [key, entry] : _texts) {
        if (entry.text.texture)
            glDeleteTextures(1, &entry.text.texture);
    }
    for (auto& [key, font] : _fonts) {
        if (font)
            TTF_CloseFont(font);
    }
    if (_ttfReady)
        TTF_Quit();
}

TTF_Font* GlTextCache::Font(int p_pixelSize, bool p_bold) {
    const auto key = std::make_pair(p_pixelSize, p_bold);
    if (auto it = _fonts.find(key); it != _fonts.end())
        return it->second;
    TTF_Font* font = nullptr;
    if (_ttfReady) {
        const std::filesystem::path& path = _fontPaths[p_bold ? 1 : 0];
        font = TTF_OpenFont(path.string().c_str(), p_pixelSize);
        if (!font && !_reportedMissing[p_bold ? 1 : 0]) {
            _reportedMissing[p_bold ? 1 : 0] = true;
            Log::Error("Cannot open font " + path.string() + ": " + TTF_GetError());
        }
    }
    _fonts[key] = font;  // a failure is remembered too, so it is not retried every frame
    return font;
}

const GlText& GlTextCache::Get(const std::string& p_text, int p_pixelSize, bool p_bold,
                               int p_wrapWidth, int p_align) {
    if (p_text.empty() || p_pixelSize <= 0)
        return _empty;
    // The clamped size goes into the key, so requests for 600 and 700 pixels share one 512-pixel
    // entry.
    const int size = std::clamp(p_pixelSize, 1, 512);
    Key key{p_text, size, p_bold, std::max(0, p_wrapWidth), p_align};
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.lastUsed = _frame;
        return it->second.text;
    }
    // Stored before rendering, so a label that fails keeps its zero texture and is not tried again
    // while it stays cached. The returned reference points into the map and holds until EndFrame
    // erases the entry.
    Entry& entry = _texts[std::move(key)];
    entry.lastUsed = _frame;
    TTF_Font* font = Font(size, p_bold);
    if (!font)
        return entry.text;

    // Alignment is a setting of the font, which all labels of this size and weight share, so it is
    // set before each render.
    TTF_SetFontWrappedAlign(font, p_align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : p_align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, p_text.c_str(), white, static_cast<Uint32>(std::max(0, p_wrapWidth)));
    if (!rendered) {
        Log::Warning(std::string("Cannot render text: ") + TTF_GetError());
        return entry.text;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return entry.text;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so GL gets the row length in pixels: the pitch in bytes over 4. It
    // goes back to 0 afterwards, or later uploads would read with this label's row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.text = {texture, rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return entry.text;
}

void GlTextCache::EndFrame(int p_maxAge) {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        // With p_maxAge 300, a label last used in frame 10 survives while _frame is 310 and goes
        // when it reaches 311.
        if (_frame - it->second.lastUsed > static_cast<std::uint64_t>(p_maxAge)) {
            if (it->second.text.texture)
                glDeleteTextures(1, &it->second.text.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl
