// A program for the leak-check test, built with the tests but not part of them: it starts SDL,
// SDL_ttf and SDL_mixer as the game does and, inside an SDL timer callback, makes four things
// the way game code would: a surface, a font, a sound chunk and a plain allocation. With
// "leak" it drops all four; with "clean" it frees them. Everything the libraries keep until
// the process ends stays, so a clean run shows what the suppressions must cover and a leaking
// run shows that they cover nothing of ours.
//
//   leak_probe leak|clean FONT WAV
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kPlainBytes = 20;

struct Made {
    SDL_Surface* surface = nullptr;
    TTF_Font* font = nullptr;
    Mix_Chunk* chunk = nullptr;
    char* plain = nullptr;
};

struct Request {
    const char* font = nullptr;
    const char* wav = nullptr;
    Made made;
    std::atomic<bool> done{false};
};

// Kept out of line so that each leak's stack names what made it.
[[gnu::noinline]] SDL_Surface* LeakProbeSurface() {
    return SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32);
}
[[gnu::noinline]] TTF_Font* LeakProbeFont(const char* p_path) {
    return TTF_OpenFont(p_path, 21);
}
[[gnu::noinline]] Mix_Chunk* LeakProbeChunk(const char* p_path) {
    return Mix_LoadWAV(p_path);
}
[[gnu::noinline]] char* LeakProbePlain() {
    char* bytes = new char[kPlainBytes];
    std::memset(bytes, 1, kPlainBytes);
    return bytes;
}

Uint32 OnTimer(Uint32, void* p_param) {
    auto* request = static_cast<Request*>(p_param);
    request->made.surface = LeakProbeSurface();
    request->made.font = LeakProbeFont(request->font);
    request->made.chunk = LeakProbeChunk(request->wav);
    request->made.plain = LeakProbePlain();
    request->done = true;
    return 0;  // once
}

// Returns what the callback made; the request, the only other place that held it, is freed.
[[gnu::noinline]] bool MakeInTimer(const char* p_font, const char* p_wav, Made& p_made) {
    auto request = std::make_unique<Request>();
    request->font = p_font;
    request->wav = p_wav;
    if (SDL_AddTimer(1, OnTimer, request.get()) == 0) {
        std::fprintf(stderr, "leak_probe: no timer: %s\n", SDL_GetError());
        return false;
    }
    for (int waited = 0; !request->done && waited < 5000; ++waited)
        SDL_Delay(1);
    p_made = request->made;
    request->made = {};
    return request->done;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "leak") != 0 && std::strcmp(argv[1], "clean") != 0)) {
        std::fprintf(stderr, "usage: leak_probe leak|clean FONT WAV\n");
        return 2;
    }
    const bool leak = std::strcmp(argv[1], "leak") == 0;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "leak_probe: cannot start SDL: %s\n", SDL_GetError());
        return 3;
    }
    // Held in memory that is freed before exit, so that no stale copy keeps a leak reachable.
    auto made = std::make_unique<Made>();
    if (!MakeInTimer(argv[2], argv[3], *made) || !made->surface || !made->font || !made->chunk) {
        std::fprintf(stderr, "leak_probe: the callback did not make everything: %s\n",
                     SDL_GetError());
        return 3;
    }
    // What the test looks for in the report.
    std::printf("surface pixels %d bytes\n", made->surface->pitch * made->surface->h);
    std::printf("chunk samples %u bytes\n", made->chunk->alen);
    std::printf("plain %d bytes\n", kPlainBytes);
    std::fflush(stdout);
    if (!leak) {
        SDL_FreeSurface(made->surface);
        TTF_CloseFont(made->font);
        Mix_FreeChunk(made->chunk);
        delete[] made->plain;
    }
    *made = {};
    made.reset();
    Mix_CloseAudio();
    TTF_Quit();
    SDL_Quit();
    return 0;
}
