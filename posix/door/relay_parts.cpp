/*
 * Takes the terminal modes of standard input, and passes pending keys to a descriptor with one
 * write per call.
 */
#include "posix/door/relay_parts.h"

#include <unistd.h>

#include "posix/interrupted_call.h"

namespace briskelm {

std::optional<termios> modes_before_the_door() {
    termios modes{};
    if (retry_interrupted([&] { return ::tcgetattr(STDIN_FILENO, &modes); }) != 0) {
        return std::nullopt;
    }
    return modes;
}

void send_held_keys(int fd, std::string& held) {
    if (held.empty() || fd < 0) return;
    const ssize_t sent = retry_interrupted([&] { return ::write(fd, held.data(), held.size()); });
    // A short write keeps the order: of 5 held bytes with 3 taken, the last 2 lead the next call.
    if (sent > 0) held.erase(0, static_cast<std::size_t>(sent));
}

}  // namespace briskelm
