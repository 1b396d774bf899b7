#pragma once
// Runs the built game binary as a user would, for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together, bytes as written
};

// p_arguments are fixed test texts and quoted test paths, never outside input; p_environment
// goes before the binary ("env -u DISPLAY").
inline GameRun RunGame(const std::string& p_arguments, const std::string& p_environment = {}) {
    const std::string command =
        p_environment + " '" + std::string(ZD_GAME_BINARY) + "' " + p_arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::string Quoted(const std::string& p_path) {
    return "'" + p_path + "'";
}

}  // namespace testing_support
