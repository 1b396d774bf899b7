#pragma once
// Runs one life-cycle step of a component; an exception is logged and goes no further, so
// no component can take the frame loop down.
#include <exception>
#include <string>

#include "platform/Component.h"
#include "platform/Log.h"

namespace platform::detail {

template <class F>
void Guarded(const Component& p_component, const char* p_step, F&& p_call) {
    try {
        p_call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + p_step + " of " + p_component.GetName() + ": " +
                   e.what());
    }
}

}  // namespace platform::detail
