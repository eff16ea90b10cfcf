// Starting a program on a pseudo-terminal of its own, as the benchmarks that time BRISKELM
// through a terminal do: 80 by 25, a UTF-8 locale, TERM xterm-256color.
#pragma once

#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Starts argv in directory; master gets the terminal's side. Throws when no terminal is had.
inline pid_t start_on_terminal(const std::vector<std::string>& argv,
                               const std::filesystem::path& directory, int& master) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        setenv("LANG", "C.UTF-8", 1);
        setenv("TERM", "xterm-256color", 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace bench
