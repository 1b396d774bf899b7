#pragma once
// Runs an ordered list of asynchronous steps strictly one after another: a step starts only
// when the previous one has reported. In asynchronous mode each step starts one frame after
// it is due, from a routine on the live SingletonComponent<T>.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SingletonComponent.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace game {

// A step calls exactly one of its two callbacks exactly once, now or in a later frame.
using SequenceStep =
    std::function<void(std::function<void()>, std::function<void(const std::string&)>)>;

template <class T>
class SequenceRunner {
public:
    // Keeps a reference to p_sequence and removes every finished step from it, so the list
    // must outlive the run.
    SequenceRunner(std::vector<SequenceStep>& p_sequence, bool p_autoStart, bool p_async,
                   bool p_continueFailed)
        : _sequence(p_sequence),
          _async(p_async),
          _count(static_cast<int>(p_sequence.size())),
          _continueFailed(p_continueFailed) {
        if (p_autoStart)
            Run();
    }
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    static std::unique_ptr<SequenceRunner> RunSequenceAsync(std::vector<SequenceStep>& p_sequence,
                                                            bool p_autoStart,
                                                            bool p_continueFailed) {
        return std::make_unique<SequenceRunner>(p_sequence, p_autoStart, true, p_continueFailed);
    }
    static std::unique_ptr<SequenceRunner> LoadSequence(std::vector<SequenceStep>& p_sequence,
                                                        bool p_autoStart, bool p_continueFailed) {
        return std::make_unique<SequenceRunner>(p_sequence, p_autoStart, false, p_continueFailed);
    }

    // Raised when the last step has been consumed.
    platform::Event<SequenceRunner> OnComplete;
    // (steps done) / (steps at construction), then exactly 1 at the end.
    platform::Event<SequenceRunner, float> OnProgress;
    // Raised for each failed step.
    platform::Event<SequenceRunner, const std::string&> OnFailed;

    void Run() {
        if (_running) {
            platform::Log::Warning("Sequence already loading.");
            return;
        }
        if (_sequence.empty()) {
            OnProgress.Raise(1.0f);
            OnComplete.Raise();
            return;
        }
        _running = true;
        Continue();
    }

    bool IsRunning() const { return _running; }

private:
    // The component the asynchronous routine runs on.
    static T* _boundComponent() { return SingletonComponent<T>::instance(); }

    void Continue() {
        if (!_async) {
            StartNextStep();
            return;
        }
        T* bound = _boundComponent();
        if (!bound) {
            platform::Log::Error("Sequence error.");
            return;
        }
        bound->StartRoutine(WaitThenStart(_life));
    }

    platform::Routine WaitThenStart(std::weak_ptr<char> p_life) {
        co_await platform::NextFrame{};
        if (!p_life.expired())
            StartNextStep();
    }

    void StartNextStep() {
        if (_index == static_cast<int>(_sequence.size()))
            _index = 0;
        if (_sequence.empty() || !_sequence[static_cast<size_t>(_index)]) {
            platform::Log::Error("Sequence error.");
            return;
        }
        // Copied: the step is removed from the list when it reports, possibly from inside.
        SequenceStep step = _sequence[static_cast<size_t>(_index)];
        // A step that reports twice (or both ways) must not consume a second step.
        auto reported = std::make_shared<bool>(false);
        std::weak_ptr<char> life = _life;
        step(
            [this, life, reported] {
                if (life.expired() || *reported)
                    return;
                *reported = true;
                HandleComplete();
            },
            [this, life, reported](const std::string& p_error) {
                if (life.expired() || *reported)
                    return;
                *reported = true;
                HandleFailed(p_error);
            });
    }

    void RemoveCurrent() {
        if (_index < static_cast<int>(_sequence.size()))
            _sequence.erase(_sequence.begin() + _index);
    }

    void AfterStep() {
        const int remaining = static_cast<int>(_sequence.size());
        if (remaining > 0) {
            OnProgress.Raise(static_cast<float>(_count - remaining) / static_cast<float>(_count));
            Continue();
        } else {
            OnProgress.Raise(1.0f);
            OnComplete.Raise();
        }
    }

    void HandleComplete() {
        RemoveCurrent();
        AfterStep();
    }

    void HandleFailed(const std::string& p_error) {
        RemoveCurrent();
        OnFailed.Raise(p_error);
        if (!_continueFailed)
            return;
        AfterStep();
    }

    int _index = 0;
    std::vector<SequenceStep>& _sequence;
    bool _running = false;
    bool _async;
    int _count;
    bool _continueFailed;
    // Expires with the runner so that late reports and pending routines do nothing.
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

}  // namespace game
