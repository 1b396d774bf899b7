// The main thread's cost of a save: AddAmount on the currencies and cards models with the store
// writing synchronously (every call waits for its file to be written and synced) against the
// store's writer thread (the call hands the text over and returns), same files, same folder.
// A paced run of frames then shows the most any frame spends in saves, and a check after the
// flush shows that every file holds the last content; the same check run without the flush must
// see stale files, or it could not tell. The last line reads
// "ratio=<synchronous / asynchronous main-thread time> durable=<yes|no>".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "progression/CardsModel.h"
#include "progression/CurrenciesModel.h"

namespace {

using Mode = game::LocalStoreExtension::WriteMode;
using Clock = std::chrono::steady_clock;

// The two models over a store in a data folder of its own, on the machine's temporary disk.
class Saves {
public:
    Saves() {
        _folder = std::filesystem::temp_directory_path() /
                  ("zd-save-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        _engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, _folder, 1, true});
        store = &_engine->CreateObject("Store").AddComponent<game::LocalStoreExtension>();
        const platform::Handle<game::LocalStoreExtension> handle(store);
        currencies.Init(handle);
        cards.Init(handle);
    }
    ~Saves() {
        _engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    // One change of each model, each saved.
    void Change() {
        currencies.AddAmount(game::Currency::HARD, 1);
        cards.AddAmount(3, 1);
    }

    // Every file on disk holds its model as it is now.
    bool Durable() const {
        return Holds(game::CurrenciesModel::Name, platform::Serialize(currencies)) &&
               Holds(game::CardsModel::Name, platform::Serialize(cards));
    }

    game::LocalStoreExtension* store = nullptr;
    game::CurrenciesModel currencies;
    game::CardsModel cards;

private:
    bool Holds(const std::string& p_name, const std::string& p_text) const {
        std::string content;
        const auto outcome = game::local_store::ReadRegularFile(_folder / p_name, content);
        return outcome.kind == game::local_store::ReadOutcome::Kind::Read && content == p_text;
    }

    std::filesystem::path _folder;
    std::unique_ptr<platform::Engine> _engine;
};

Saves& Shared() {
    static Saves saves;
    return saves;
}

// Time per AddAmount on the main thread (two per iteration).
void BM_AddAmount(benchmark::State& p_state, Mode p_mode) {
    Saves& saves = Shared();
    saves.store->SetWriteMode(p_mode);
    for (auto _ : p_state)
        saves.Change();
    p_state.SetItemsProcessed(p_state.iterations() * 2);
    saves.store->Flush();
}

BENCHMARK_CAPTURE(BM_AddAmount, synchronous, Mode::Synchronous)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AddAmount, writer_thread, Mode::Background)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Keeps the console output and remembers each run's seconds per AddAmount.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& p_runs) override {
        for (const Run& run : p_runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e6 / 2;  // us
        }
        ConsoleReporter::ReportRuns(p_runs);
    }
    double Find(const std::string& p_part) const {
        for (const auto& [name, value] : seconds) {
            if (name.find(p_part) != std::string::npos)
                return value;
        }
        return 0.0;
    }
    std::map<std::string, double> seconds;
};

// 300 frames at 60 a second, each changing both models twice (a carrier's delivery and the
// gas it brings, say): the most one frame spent in saves, in milliseconds.
double WorstFrameMilliseconds(Saves& p_saves) {
    p_saves.store->SetWriteMode(Mode::Background);
    double worst = 0.0;
    auto next = Clock::now();
    for (int frame = 0; frame < 300; ++frame) {
        const auto start = Clock::now();
        p_saves.Change();
        p_saves.Change();
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    platform::LogCapture quiet;
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    Saves& saves = Shared();
    const double worstFrame = WorstFrameMilliseconds(saves);

    // Without the flush the writer is still at work: the check must see that.
    saves.store->SetWriteMode(Mode::Background);
    for (int i = 0; i < 20; ++i)
        saves.Change();
    const bool blindCheck = saves.Durable();
    saves.store->Flush();
    const bool durable = saves.Durable() && !blindCheck;

    const double synchronous = reporter.Find("synchronous");
    const double asynchronous = reporter.Find("writer_thread");
    std::printf(
        "synchronous=%.1fus writer_thread=%.2fus per AddAmount; worst frame in saves "
        "%.3f ms (goal <= 2); unflushed check durable=%s (must be no)\n",
        synchronous * 1e6, asynchronous * 1e6, worstFrame, blindCheck ? "yes" : "no");
    std::printf("ratio=%.1f durable=%s\n", asynchronous > 0 ? synchronous / asynchronous : 0.0,
                durable ? "yes" : "no");
    return 0;
}
