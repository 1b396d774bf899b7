/*
 * Feeds a time-sorted script of pointer events into the engine's input, one batch per pumped
 * frame. The constructor puts the script in order, and PumpEvents moves a cursor through it once,
 * with time taken from the number of frames pumped.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

HeadlessBackend::HeadlessBackend(std::vector<ScriptedPointerEvent> p_script)
    : _script(std::move(p_script)) {
    // PumpEvents stops at the first event that is not yet due, so an early event behind a later
    // one would be held back.
    std::stable_sort(_script.begin(), _script.end(),
                     [](const auto& a, const auto& b) { return a.atSeconds < b.atSeconds; });
}

bool HeadlessBackend::Open(Engine& p_engine) {
    AudioBackend::Install(p_engine, false);
    return true;
}

bool HeadlessBackend::PumpEvents(Engine& p_engine) {
    // Frame k starts at k/60 s; counted here rather than read from the engine's clock so that
    // a changed time scale does not shift the script. Half a frame of slack absorbs rounding.
    const float frameStart = static_cast<float>(_framesPumped) * kFrameSeconds;
    ++_framesPumped;
    Input& input = p_engine.GetInput();
    // An event goes to the nearest frame: one at 0.05 s misses frame 2, whose limit is 0.0417 s,
    // and lands in frame 3, whose limit is 0.0583 s. Several due events are all applied in the
    // same frame.
    while (_next < _script.size() &&
           _script[_next].atSeconds <= frameStart + kFrameSeconds * 0.5f) {
        const ScriptedPointerEvent& e = _script[_next++];
        using Kind = ScriptedPointerEvent::Kind;
        switch (e.kind) {
            case Kind::Move:
                input.PointerMove(e.position);
                break;
            case Kind::Down:
                // The pointer moves first, so the press lands at the event's position and not
                // where the last event left it.
                input.PointerMove(e.position);
                input.PointerDown(e.button);
                break;
            case Kind::Up:
                input.PointerMove(e.position);
                input.PointerUp(e.button);
                break;
            case Kind::Scroll:
                input.PointerMove(e.position);
                input.Scroll(e.scroll);
                break;
            case Kind::TouchDown:
                input.TouchDown(e.finger, e.position);
                break;
            case Kind::TouchMove:
                input.TouchMove(e.finger, e.position);
                break;
            case Kind::TouchUp:
                input.TouchUp(e.finger, e.position);
                break;
        }
    }
    return true;
}

}  // namespace platform
