#pragma once
// The engine's draw step: runs the GL renderer in OnDraw at the window size Input reports. The
// renderer belongs to the window backend (it must die while the GL context lives), so the
// service only watches it.
#include <memory>

#include "platform/Engine.h"
#include "platform/render/gl/GlRenderer.h"

namespace platform::gl {

class RenderService : public EngineService {
public:
    RenderService(Engine& p_engine, std::weak_ptr<GlRenderer> p_renderer)
        : _engine(p_engine), _renderer(std::move(p_renderer)) {}

    void OnDraw() override {
        if (auto renderer = _renderer.lock()) {
            const Input& input = _engine.GetInput();
            renderer->Draw(input.screenWidth, input.screenHeight);
        }
    }

private:
    Engine& _engine;
    std::weak_ptr<GlRenderer> _renderer;
};

}  // namespace platform::gl
