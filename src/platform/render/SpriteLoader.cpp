/*
 * Turns picture files into RGBA sprites, either at the call or on one background thread. A request
 * becomes a Job with its path already resolved; Run decodes it into a sprite or an error text, and
 * Deliver posts the outcome to the engine's main-thread queue. The mutex guards the job queue and
 * the quit flag, the state shared with the worker. Load bypasses the queues and returns its sprite
 * directly.
 */
#include "platform/render/SpriteLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Log.h"

namespace platform {

SpriteLoader::SpriteLoader(Engine& p_engine)
    : _engine(p_engine), _threaded(!p_engine.IsHeadless()) {
    // Loads the PNG decoder here, on the main thread, before any worker can race for it.
    IMG_Init(IMG_INIT_PNG);
}

// Jobs still waiting are dropped and their callbacks are not called. A decode already under way
// finishes and is posted before the join returns, so the engine's queue must still exist at that
// point.
SpriteLoader::~SpriteLoader() {
    {
        // The flag changes under the lock so that the worker cannot test it, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(_mutex);
        _quit = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_worker.joinable())
        _worker.join();
}

std::optional<std::filesystem::path> SpriteLoader::Resolve(std::string_view p_path) const {
    return _engine.GetResources().Resolve(p_path, {".png", ""});
}

std::shared_ptr<Sprite> SpriteLoader::Decode(const std::filesystem::path& p_file,
                                             std::string p_name, std::string& p_error) {
    SDL_Surface* loaded = IMG_Load(p_file.string().c_str());
    if (!loaded) {
        p_error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        p_error = SDL_GetError();
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(p_name);
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    // Rows are copied one by one because a surface's pitch may include padding, while the sprite's
    // rows are tightly packed. A picture 3 pixels wide takes 12 bytes per row here, whatever the
    // pitch.
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    sprite->pixels.resize(row * static_cast<std::size_t>(rgba->h));
    if (SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(sprite->pixels.data() + row * y, src + rgba->pitch * y, row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return sprite;
}

// An empty file path is the sign that Resolve found nothing, which keeps "not found" apart from a
// failed decode. It touches no shared members, so the worker can call it without the lock.
SpriteLoader::Result SpriteLoader::Run(const Job& p_job) const {
    Result result;
    if (p_job.file.empty()) {
        result.error = "Sprite not found: " + p_job.name;
        return result;
    }
    std::string error;
    result.sprite = Decode(p_job.file, p_job.name, error);
    if (!result.sprite)
        result.error = "Sprite could not be decoded: " + p_job.name + " (" + error + ")";
    return result;
}

std::shared_ptr<const Sprite> SpriteLoader::Load(std::string_view p_path) {
    Job job{std::string(p_path), Resolve(p_path).value_or(std::filesystem::path()), nullptr};
    Result result = Run(job);
    if (!result.sprite)
        Log::Warning(result.error);
    return result.sprite;
}

void SpriteLoader::LoadAsync(std::string_view p_path, Callback p_done) {
    // Resolved here: the assets folder belongs to the main thread.
    Job job{std::string(p_path), Resolve(p_path).value_or(std::filesystem::path()),
            std::move(p_done)};
    // A missing picture needs no decoding, so it skips the worker, yet its callback still goes
    // through the queue and never runs inside this call.
    if (!_threaded || job.file.empty()) {
        Result result = Run(job);
        Deliver(std::move(job), std::move(result));
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // The thread starts while the lock is held, so it waits at its first lock until this block
        // ends and then finds the job queued.
        if (!_worker.joinable())
            _worker = std::thread([this] { WorkerLoop(); });
    }
    _wake.notify_one();
}

void SpriteLoader::LoadAsync(std::string_view p_path, const Object& p_owner, Callback p_done) {
    // The check runs at delivery, not at the request, so an owner destroyed while the picture was
    // decoding is noticed.
    LoadAsync(p_path, [life = p_owner.Life(), done = std::move(p_done)](auto p_sprite) {
        if (!life.expired() && done)
            done(std::move(p_sprite));
    });
}

void SpriteLoader::Deliver(Job p_job, Result p_result) {
    _engine.GetMainThreadQueue().Post(
        [done = std::move(p_job.done), result = std::move(p_result)]() mutable {
            if (!result.sprite)
                Log::Warning(result.error);
            if (done)
                done(std::move(result.sprite));
        });
}

void SpriteLoader::WorkerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            // The condition covers spurious wake-ups as well as jobs queued while the worker was
            // busy, whose notification nobody was waiting for.
            _wake.wait(lock, [this] { return _quit || !_jobs.empty(); });
            if (_quit)
                return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Decoding happens outside the lock, so a slow picture does not hold up callers of
        // LoadAsync. With one worker, jobs are decoded in the order they were queued.
        Result result = Run(job);
        Deliver(std::move(job), std::move(result));
    }
}

}  // namespace platform
