#pragma once
// Probe extensions for the controller tests: they record when they are initialised and
// complete, fail or hold their callbacks as told.
#include <functional>
#include <string>
#include <vector>

#include "app/AppExtension.h"
#include "platform/Engine.h"

namespace game::testing {

using Trace = std::vector<std::string>;

class ProbeExtension : public AppExtension {
public:
    enum class Mode { Complete, Fail, Hold };
    ProbeExtension(Trace& p_trace, std::string p_label, Mode p_mode = Mode::Complete)
        : _trace(p_trace), _label(std::move(p_label)), _mode(p_mode) {}

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override {
        _trace.push_back(_label + "@" + std::to_string(GetEngine().GetTime().frameCount));
        switch (_mode) {
            case Mode::Complete:
                p_onComplete();
                break;
            case Mode::Fail:
                p_onFailed("broken " + _label);
                break;
            case Mode::Hold:
                complete = std::move(p_onComplete);
                fail = std::move(p_onFailed);
                break;
        }
    }

    std::function<void()> complete;
    std::function<void(const std::string&)> fail;

private:
    Trace& _trace;
    std::string _label;
    Mode _mode;
};

// Distinct classes, since the controller keys extensions by exact class.
template <int N>
class Ext : public ProbeExtension {
public:
    using ProbeExtension::ProbeExtension;
};

}  // namespace game::testing
