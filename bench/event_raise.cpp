// Raising an event with 1,000 subscribers (every zombie listening to the level): the event
// against a baseline that walks a copied snapshot of its handlers, as events did before.
// Heap allocations are counted per raise. The last line reads
// "ratio=<snapshot raise time / event raise time> allocations_per_raise=<n>".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Log.h"

#include "RecordingReporter.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocation functions; GCC cannot see that the free below
// pairs with the malloc above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t p_size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(p_size ? p_size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p_ptr) noexcept {
    std::free(p_ptr);
}
void operator delete(void* p_ptr, std::size_t) noexcept {
    std::free(p_ptr);
}

namespace {

constexpr int kSubscribers = 1000;

struct Level {
    platform::Event<Level, int> OnInvalidatePath;
    void Invalidate(int p_cell) { OnInvalidatePath.Raise(p_cell); }
};

class Zombie : public platform::Component {
public:
    void OnInvalidatePath(int p_cell) { replans += p_cell; }
    long replans = 0;
};

// How events raised before: shared slots that ask their owner's life token, walked through a
// snapshot copied at every raise.
struct SnapshotEvent {
    struct Slot {
        bool removed = false;
        std::function<void(int)> fn;
        std::weak_ptr<void> owner;
        bool owned = false;
    };
    std::vector<std::shared_ptr<Slot>> slots;
    void Raise(int p_value) const {
        auto snapshot = slots;
        for (const auto& s : snapshot) {
            if (s->removed)
                continue;
            if (s->owned && s->owner.expired()) {
                s->removed = true;
                continue;
            }
            s->fn(p_value);
        }
    }
};

struct World {
    platform::Engine engine;
    Level level;
    SnapshotEvent baseline;
    std::vector<Zombie*> zombies;
    World() {
        for (int i = 0; i < kSubscribers; ++i) {
            Zombie& z = engine.CreateObject("Zombie").AddComponent<Zombie>();
            zombies.push_back(&z);
            level.OnInvalidatePath.Add(&z, &Zombie::OnInvalidatePath);
            auto slot = std::make_shared<SnapshotEvent::Slot>();
            auto method = &Zombie::OnInvalidatePath;
            Zombie* obj = &z;
            slot->fn = [obj, method](int p_cell) { (obj->*method)(p_cell); };
            slot->owner = z.Life();
            slot->owned = true;
            baseline.slots.push_back(std::move(slot));
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_SnapshotRaise(benchmark::State& p_state) {
    World& w = TheWorld();
    for (auto _ : p_state)
        w.baseline.Raise(1);
}

void BM_EventRaise(benchmark::State& p_state) {
    World& w = TheWorld();
    for (auto _ : p_state)
        w.level.Invalidate(1);
}

BENCHMARK(BM_SnapshotRaise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EventRaise)->Unit(benchmark::kMicrosecond);

template <class F>
double AllocationsPerCall(F&& p_call, int p_calls) {
    const long before = g_allocations.load();
    for (int i = 0; i < p_calls; ++i)
        p_call();
    return static_cast<double>(g_allocations.load() - before) / p_calls;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    World& w = TheWorld();
    w.level.Invalidate(0);  // steady state: the first raise may compact
    const double eventAllocations = AllocationsPerCall([&] { w.level.Invalidate(1); }, 100);
    const double snapshotAllocations = AllocationsPerCall([&] { w.baseline.Raise(1); }, 100);
    // Every subscriber heard every raise: the event really called them.
    const bool heard = w.zombies.front()->replans == 200 && w.zombies.back()->replans == 200;
    std::printf("allocations per raise: event %.2f, snapshot baseline %.2f (counter sees it: %s)\n",
                eventAllocations, snapshotAllocations, snapshotAllocations > 0 ? "yes" : "no");

    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double snapshot = reporter.seconds["BM_SnapshotRaise"];
    const double event = reporter.seconds["BM_EventRaise"];
    std::printf("ratio=%.2f allocations_per_raise=%.2f heard=%s\n",
                event > 0.0 ? snapshot / event : 0.0, eventAllocations, heard ? "yes" : "no");
    return heard && eventAllocations == 0.0 ? 0 : 1;
}
