/*
 * Creates tweens and steps them once per frame. Each factory fills a State with two closures,
 * start to read the current value and apply to write a blended one, and Add puts it into _tweens.
 * OnTweens counts down the delay, calls Begin, then feeds eased progress to apply until Finish
 * writes the end value. _tweens holds the lasting reference to each state, while callers get weak
 * handles. Finished states stay in the list until OnTweens sweeps them, so every loop over it has
 * to check finished.
 */
#include "platform/tween/TweenService.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Seconds of rounding forgiven, so that n frames of 1/60 s make a tween of n/60 s.
constexpr float kTolerance = 1e-5f;

// Rounds written coordinates when snapping.
template <class V>
V Snap(V p_value, bool p_snapping) {
    return p_snapping ? glm::round(p_value) : p_value;
}

float Snap(float p_value, bool p_snapping) {
    return p_snapping ? std::round(p_value) : p_value;
}

// Lets a tween be created from a component or scene object reached through a raw reference.
template <class T>
Handle<T> Keep(T& p_object) {
    return Handle<T>(&p_object);
}

}  // namespace

// Shake angles come from a generator seeded by the engine's seed, so the same seed and the same
// order of shakes give the same motion.
TweenService::TweenService(Engine& p_engine)
    : _engine(p_engine), _random(p_engine.Options().seed ^ 0x5EEDu) {}

std::shared_ptr<TweenService::State> TweenService::Add(const Object* p_target,
                                                       const SceneObject* p_object,
                                                       float p_duration) {
    auto state = std::make_shared<State>();
    state->target = p_target;
    state->object = p_object;
    // Without a target the tween never counts as orphaned, and Kill by object cannot find it; it
    // runs until it ends or its handle kills it.
    if (p_target) {
        state->targetLife = p_target->Life();
        state->hasTarget = true;
    }
    state->duration = std::max(0.0f, p_duration);
    // The interface keeps its own pace whatever the game's speed.
    state->unscaled = p_object && p_object->GetComponent<RectTransform>() != nullptr;
    _tweens.push_back(state);
    return state;
}

void TweenService::OnTweens() {
    if (_tweens.empty())
        return;
    const Time& time = _engine.GetTime();
    // Callbacks may add tweens and so reallocate _tweens, hence the copy. A tween added during
    // this loop takes its first step next frame, and one killed by an earlier callback is skipped
    // by the check below.
    const auto snapshot = _tweens;
    for (const auto& tween : snapshot) {
        if (tween->finished)
            continue;
        if (tween->TargetGone()) {
            tween->finished = true;
            continue;
        }
        float step = tween->unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (tween->delay > 0.0f) {
            tween->delay -= step;
            if (tween->delay > kTolerance)
                continue;
            // Time left over from the delay goes to the tween. With a delay of 0.02 s and steps of
            // 0.0167 s, the first frame leaves 0.0033 s to wait; the second overshoots by 0.0133
            // s, which becomes the first elapsed time.
            step = std::max(0.0f, -tween->delay);
            tween->delay = 0.0f;
        }
        tween->Begin();
        tween->elapsed += step;
        // This also catches a duration of zero, which finishes on its first step, so the division
        // below never sees zero.
        if (tween->elapsed >= tween->duration - kTolerance) {
            tween->Finish(true);
            continue;
        }
        // Checked again because Begin has just run the start closure, and a caller's getter could
        // have destroyed the target.
        if (tween->apply && !tween->TargetGone())
            tween->apply(Evaluate(tween->ease, tween->elapsed / tween->duration));
    }
    // Dropping the state here is what empties the callers' handles.
    std::erase_if(_tweens, [](const auto& t) { return t->finished; });
}

Tween TweenService::Scale(SceneObject& p_object, const glm::vec3& p_to, float p_duration) {
    auto state = Add(&p_object, &p_object, p_duration);
    // Shared because start and apply are separate closures: one fills it when the tween begins,
    // the other reads it each frame. The starting scale is therefore the one after any delay, not
    // the one at this call.
    auto from = std::make_shared<glm::vec3>(0.0f);
    Handle<SceneObject> object = Keep(p_object);
    state->start = [object, from] {
        if (object)
            *from = object->GetTransform().localScale;
    };
    state->apply = [object, from, p_to](float p_t) {
        if (object)
            object->GetTransform().localScale = glm::mix(*from, p_to, p_t);
    };
    return Tween(state);
}

Tween TweenService::Move(SceneObject& p_object, const glm::vec3& p_to, float p_duration,
                         bool p_snapping) {
    auto state = Add(&p_object, &p_object, p_duration);
    auto from = std::make_shared<glm::vec3>(0.0f);
    Handle<SceneObject> object = Keep(p_object);
    state->start = [object, from] {
        if (object)
            *from = object->GetTransform().GetPosition();
    };
    // Only the written position is rounded, never the stored start, so rounding does not build up.
    // Going from 0 to 10, progress 0.26 gives 2.6 and writes 3.
    state->apply = [object, from, p_to, p_snapping](float p_t) {
        if (object)
            object->GetTransform().SetPosition(Snap(glm::mix(*from, p_to, p_t), p_snapping));
    };
    return Tween(state);
}

Tween TweenService::AnchorMove(RectTransform& p_rect, const glm::vec2& p_to, float p_duration,
                               bool p_snapping) {
    // Registered under both the rectangle and its scene object, so Kill finds it through either.
    auto state = Add(&p_rect, &p_rect.GetSceneObject(), p_duration);
    auto from = std::make_shared<glm::vec2>(0.0f);
    Handle<RectTransform> rect = Keep(p_rect);
    state->start = [rect, from] {
        if (rect)
            *from = rect->anchoredPosition;
    };
    state->apply = [rect, from, p_to, p_snapping](float p_t) {
        if (rect)
            rect->anchoredPosition = Snap(glm::mix(*from, p_to, p_t), p_snapping);
    };
    return Tween(state);
}

// Reads and writes x alone, so it can run alongside an AnchorMoveY on the same rectangle without
// either undoing the other.
Tween TweenService::AnchorMoveX(RectTransform& p_rect, float p_to, float p_duration,
                                bool p_snapping) {
    Handle<RectTransform> rect = Keep(p_rect);
    return Value([rect] { return rect ? rect->anchoredPosition.x : 0.0f; },
                 [rect, p_snapping](float p_x) {
                     if (rect)
                         rect->anchoredPosition.x = Snap(p_x, p_snapping);
                 },
                 p_to, p_duration, &p_rect);
}

Tween TweenService::AnchorMoveY(RectTransform& p_rect, float p_to, float p_duration,
                                bool p_snapping) {
    Handle<RectTransform> rect = Keep(p_rect);
    return Value([rect] { return rect ? rect->anchoredPosition.y : 0.0f; },
                 [rect, p_snapping](float p_y) {
                     if (rect)
                         rect->anchoredPosition.y = Snap(p_y, p_snapping);
                 },
                 p_to, p_duration, &p_rect);
}

// Changes only the alpha, so a colour set while the fade runs keeps its red, green and blue.
Tween TweenService::Fade(Graphic& p_graphic, float p_to, float p_duration) {
    Handle<Graphic> graphic = Keep(p_graphic);
    return Value([graphic] { return graphic ? graphic->color.a : 0.0f; },
                 [graphic](float p_alpha) {
                     if (graphic)
                         graphic->color.a = p_alpha;
                 },
                 p_to, p_duration, &p_graphic);
}

Tween TweenService::Fade(CanvasGroup& p_group, float p_to, float p_duration) {
    Handle<CanvasGroup> group = Keep(p_group);
    return Value([group] { return group ? group->alpha : 0.0f; },
                 [group](float p_alpha) {
                     if (group)
                         group->alpha = p_alpha;
                 },
                 p_to, p_duration, &p_group);
}

Tween TweenService::Value(std::function<float()> p_getter, std::function<void(float)> p_setter,
                          float p_to, float p_duration, const Object* p_target) {
    const SceneObject* object = nullptr;
    if (p_target) {
        // The target may be a scene object or a component. Finding the owner lets Kill match by
        // scene object and lets Add see whether it belongs to the interface.
        object = dynamic_cast<const SceneObject*>(p_target);
        if (const auto* component = dynamic_cast<const Component*>(p_target))
            object = &component->GetSceneObject();
    }
    auto state = Add(p_target, object, p_duration);
    auto from = std::make_shared<float>(0.0f);
    state->start = [getter = std::move(p_getter), from] {
        if (getter)
            *from = getter();
    };
    // Blends linearly, as the easing is already in p_t: from 0.2 to 1.0, a p_t of 0.5 sets 0.6.
    state->apply = [setter = std::move(p_setter), from, p_to](float p_t) {
        if (setter)
            setter(*from + (p_to - *from) * p_t);
    };
    return Tween(state);
}

Tween TweenService::ShakeAnchorPos(RectTransform& p_rect, float p_duration,
                                   const glm::vec2& p_strength, int p_vibrato, float p_randomness,
                                   bool p_snapping, bool p_fadeOut) {
    auto state = Add(&p_rect, &p_rect.GetSceneObject(), p_duration);
    // Progress is divided into equal swings, so the default easing would make the early ones
    // faster than the late ones.
    state->ease = Ease::Linear;
    struct Path {
        glm::vec2 rest{0.0f};
        std::vector<glm::vec2> offsets;  // one per swing; the last is the way back (zero)
    };
    auto path = std::make_shared<Path>();
    Handle<RectTransform> rect = Keep(p_rect);
    // p_vibrato is swings per second: 10 over 0.5 s makes 5. At least 2 are needed, one out and
    // one back, which also keeps the fade's divisor, swings - 1, above zero.
    const int swings = std::max(2, static_cast<int>(static_cast<float>(p_vibrato) * p_duration));
    const float randomness = std::clamp(p_randomness, 0.0f, 180.0f);
    // The rest position and the random angles are taken when the shake begins, so a delayed shake
    // returns to where the rectangle was at that moment.
    state->start = [this, rect, path, swings, randomness, p_strength, p_fadeOut] {
        if (!rect)
            return;
        path->rest = rect->anchoredPosition;
        path->offsets.assign(static_cast<size_t>(swings), glm::vec2(0.0f));
        float angle = _random.Range(0.0f, 360.0f);
        for (int i = 0; i < swings - 1; ++i) {
            // Each swing heads for the opposite side, give or take the randomness. After 30
            // degrees with a randomness of 90, the next angle lies between -240 and -60.
            if (i > 0)
                angle = angle - 180.0f + _random.Range(-randomness, randomness);
            const float radians = glm::radians(angle);
            glm::vec2 offset{std::cos(radians) * p_strength.x, std::sin(radians) * p_strength.y};
            // A shake along one axis swings its full strength, alternating sides.
            if (p_strength.y == 0.0f)
                offset.x = (std::cos(radians) >= 0.0f ? 1.0f : -1.0f) * p_strength.x;
            if (p_strength.x == 0.0f)
                offset.y = (std::sin(radians) >= 0.0f ? 1.0f : -1.0f) * p_strength.y;
            // With 5 swings the strengths are 1, 0.75, 0.5 and 0.25. The loop leaves the fifth
            // offset at zero, which brings the rectangle home.
            const float fade =
                p_fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings - 1) : 1.0f;
            path->offsets[static_cast<size_t>(i)] = offset * fade;
        }
    };
    state->apply = [rect, path, swings, p_snapping](float p_t) {
        if (!rect || path->offsets.empty())
            return;
        // The whole part picks the swing and the fraction is the way through it. With 5 swings,
        // progress 0.5 gives 2.5: halfway from offset 1 to offset 2. At progress 1 the index is
        // held at the last swing.
        const float along = p_t * static_cast<float>(swings);
        const int swing = std::min(static_cast<int>(along), swings - 1);
        const glm::vec2 from =
            swing == 0 ? glm::vec2(0.0f) : path->offsets[static_cast<size_t>(swing - 1)];
        const glm::vec2 to = path->offsets[static_cast<size_t>(swing)];
        const glm::vec2 offset =
            p_t >= 1.0f ? glm::vec2(0.0f) : glm::mix(from, to, along - static_cast<float>(swing));
        rect->anchoredPosition = Snap(path->rest + offset, p_snapping);
    };
    return Tween(state);
}

// A scene object matches the tweens of all its components, while a component matches its own:
// killing by a Graphic leaves a CanvasGroup fade on the same object running.
bool TweenService::Matches(const State& p_state, const Object& p_target) const {
    if (p_state.target == &p_target || p_state.object == &p_target)
        return true;
    // A rectangle is its object's transform: it also owns the object's moves and scales.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&p_target))
        return p_state.target == &rect->GetSceneObject();
    return false;
}

int TweenService::Kill(const Object& p_target, bool p_complete) {
    int count = 0;
    // Completion callbacks can start new tweens, which changes _tweens; those new ones are not
    // killed by this call.
    const auto snapshot = _tweens;
    for (const auto& tween : snapshot) {
        if (tween->finished || !Matches(*tween, p_target))
            continue;
        ++count;
        // Without p_complete the last written value stays, so a shake stopped midway keeps its
        // current offset.
        tween->Finish(p_complete);
    }
    return count;
}

bool TweenService::IsTweening(const Object& p_target) const {
    for (const auto& tween : _tweens) {
        if (!tween->finished && !tween->TargetGone() && Matches(*tween, p_target))
            return true;
    }
    return false;
}

// Counts one by one because the list can still hold finished and orphaned tweens. Those waiting
// out a delay are included.
int TweenService::ActiveCount() const {
    int count = 0;
    for (const auto& tween : _tweens) {
        if (!tween->finished && !tween->TargetGone())
            ++count;
    }
    return count;
}

}  // namespace platform
