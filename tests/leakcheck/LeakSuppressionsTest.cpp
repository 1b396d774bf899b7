// The leak suppressions silence only what the libraries keep until exit: a program that leaks a
// surface, a font, a sound chunk and a plain allocation inside an SDL timer callback (as game
// code run by SDL would) still has every one of them reported with tests/lsan.supp in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "support/GameRun.h"

namespace {

using ProbeRun = testing_support::GameRun;

// p_mode and p_suppressions are fixed texts of this test, never outside input.
ProbeRun RunProbe(const std::string& p_mode, const std::string& p_suppressions, bool p_fastUnwind) {
    using testing_support::Quoted;
    return testing_support::RunCommand(
        std::string(
            "env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=") +
        (p_fastUnwind ? "1" : "0") + " LSAN_OPTIONS=suppressions=" + Quoted(p_suppressions) + " " +
        Quoted(ZD_LEAK_PROBE) + " " + p_mode + " " +
        Quoted(std::string(ZD_SOURCE_ASSETS) + "/Fonts/DejaVuSans.ttf") + " " +
        Quoted(std::string(ZD_SOURCE_ASSETS) + "/Sounds/build_tower.wav"));
}

// The first number captured by p_pattern in p_text, or -1.
long Number(const std::string& p_text, const char* p_pattern) {
    std::smatch match;
    if (!std::regex_search(p_text, match, std::regex(p_pattern)))
        return -1;
    return std::stol(match[1].str());
}

// Bytes leaked in the report's summary; 0 when nothing was reported.
long Reported(const ProbeRun& p_run) {
    return std::max(0L,
                    Number(p_run.output, R"(SUMMARY: AddressSanitizer: (\d+) byte\(s\) leaked)"));
}

// Bytes the suppressions took, from the "Suppressions used" table.
long Suppressed(const ProbeRun& p_run) {
    const std::size_t table = p_run.output.find("Suppressions used:");
    if (table == std::string::npos)
        return 0;
    long bytes = 0;
    const std::string rest = p_run.output.substr(table);
    const std::regex row(R"(\n\s+\d+\s+(\d+) \S+)");
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), row);
         it != std::sregex_iterator(); ++it) {
        bytes += std::stol((*it)[1].str());
    }
    return bytes;
}

class LeakSuppressionsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!ZD_SANITIZED)
            GTEST_SKIP() << "needs the sanitized build (ZD_SANITIZE)";
    }
};

TEST_P(LeakSuppressionsTest, LeaksMadeInAnSdlCallbackAreAllReported) {
    const bool fastUnwind = GetParam();
    const ProbeRun with = RunProbe("leak", ZD_LSAN_SUPPRESSIONS, fastUnwind);
    const ProbeRun without = RunProbe("leak", "/dev/null", fastUnwind);
    ASSERT_NE(with.output.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
        << with.output;
    EXPECT_NE(with.exitCode, 0) << with.output;

    const long pixels = Number(with.output, R"(surface pixels (\d+) bytes)");
    const long samples = Number(with.output, R"(chunk samples (\d+) bytes)");
    ASSERT_GT(pixels, 0) << with.output;
    ASSERT_GT(samples, 0) << with.output;
    EXPECT_NE(with.output.find("Direct leak of 20 byte(s)"), std::string::npos) << with.output;
    // The pixel and sample buffers are each allocated at least as large as they are used.
    EXPECT_GE(Reported(with), pixels + samples + 20) << with.output;
    // The file takes from the leaking run exactly what it takes from a run that frees all it
    // made: what the libraries lose on their own, and none of the four.
    const ProbeRun clean = RunProbe("clean", ZD_LSAN_SUPPRESSIONS, fastUnwind);
    EXPECT_EQ(Suppressed(with), Suppressed(clean)) << with.output << "\n" << clean.output;
    EXPECT_EQ(Reported(with) + Suppressed(with), Reported(without)) << without.output;

    if (!fastUnwind) {
        // Whole stacks: each leak is traced back to what made it, through the SDL frames that
        // a prefix such as SDL_ would match.
        for (const char* maker :
             {"LeakProbeSurface", "LeakProbeFont", "LeakProbeChunk", "LeakProbePlain"}) {
            EXPECT_NE(with.output.find(maker), std::string::npos) << maker << "\n" << with.output;
        }
        EXPECT_NE(with.output.find("libSDL2"), std::string::npos) << with.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Unwinders, LeakSuppressionsTest, ::testing::Values(true, false),
                         [](const auto& p_info) { return p_info.param ? "Fast" : "Whole"; });

TEST_F(LeakSuppressionsTest, AProgramThatFreesWhatItMadeExitsCleanly) {
    const ProbeRun clean = RunProbe("clean", ZD_LSAN_SUPPRESSIONS, true);
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(clean.output.find("LeakSanitizer"), std::string::npos) << clean.output;
}

}  // namespace
