#pragma once
// Loads pictures ("Images/Tower1" finds Images/Tower1.png) into RGBA sprites. Asynchronous loads
// decode off the main thread when there is a window; the completion always comes back through
// the main-thread queue, so callbacks run on the main thread at the start of a later frame.
// Headless engines decode at the call and deliver at the start of the next frame, which keeps
// tests and simulations frame-exact.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Engine.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteLoader : public EngineService {
public:
    // Receives the sprite, or null when the picture is missing or cannot be decoded (logged).
    using Callback = std::function<void(std::shared_ptr<const Sprite>)>;

    explicit SpriteLoader(Engine& p_engine);
    ~SpriteLoader() override;

    void LoadAsync(std::string_view p_path, Callback p_done);
    // As above, but the callback is skipped when p_owner was destroyed meanwhile.
    void LoadAsync(std::string_view p_path, const Object& p_owner, Callback p_done);
    // Decodes on the calling thread.
    std::shared_ptr<const Sprite> Load(std::string_view p_path);

    // Forces decoding on a worker thread (true) or at the call (false); the default follows
    // whether the engine is headless.
    void SetThreaded(bool p_threaded) { _threaded = p_threaded; }

    // Decodes a picture file into RGBA8; null with p_error set on failure. Thread-safe.
    static std::shared_ptr<Sprite> Decode(const std::filesystem::path& p_file, std::string p_name,
                                          std::string& p_error);

private:
    struct Job {
        std::string name;
        std::filesystem::path file;
        Callback done;
    };
    struct Result {
        std::shared_ptr<const Sprite> sprite;
        std::string error;
    };
    std::optional<std::filesystem::path> Resolve(std::string_view p_path) const;
    Result Run(const Job& p_job) const;
    void Deliver(Job p_job, Result p_result);
    void WorkerLoop();

    Engine& _engine;
    bool _threaded;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _quit = false;
    std::thread _worker;  // started on the first threaded load
};

}  // namespace platform
