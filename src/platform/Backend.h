#pragma once
// What drives the frame loop: the headless backend (fixed step, scripted input) or the SDL
// window backend.
namespace platform {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    // Prepares the backend for this engine (window, audio, services); false on failure.
    virtual bool Open(Engine& p_engine) = 0;
    // Feeds input for the coming frame; false when the user asked to quit.
    virtual bool PumpEvents(Engine& p_engine) = 0;
    // Length of the coming frame in seconds.
    virtual float FrameSeconds() = 0;
    // Shows the frame that was just drawn.
    virtual void Present(Engine& p_engine) = 0;
};

}  // namespace platform
