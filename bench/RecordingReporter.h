#pragma once
// Prints the usual console table and keeps each benchmark's adjusted real time (in the unit the
// benchmark reports in), so that main can compute its ratio line from them.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& p_runs) override {
        for (const Run& run : p_runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(p_runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace bench
