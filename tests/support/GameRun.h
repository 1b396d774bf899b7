#pragma once
// Runs the built game binary as a user would, for end-to-end tests, or another program.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together, bytes as written
};

// Runs p_command through the shell and gathers what it writes. p_command is made of fixed test
// texts and quoted test paths, never of outside input.
inline GameRun RunCommand(const std::string& p_command) {
    GameRun run;
    FILE* pipe = popen((p_command + " 2>&1").c_str(), "r");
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

// p_arguments as above; p_environment goes before the binary ("env -u DISPLAY").
inline GameRun RunGame(const std::string& p_arguments, const std::string& p_environment = {}) {
    return RunCommand(p_environment + " '" + std::string(ZD_GAME_BINARY) + "' " + p_arguments);
}

inline std::string Quoted(const std::string& p_path) {
    return "'" + p_path + "'";
}

}  // namespace testing_support
