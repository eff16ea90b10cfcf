#include "posix/tty/terminfo_entry.h"

#include <dlfcn.h>
#include <unistd.h>

namespace briskelm {
namespace {

// libtinfo's own functions, by the types its term.h gives them; the header is not included,
// since it defines a macro for every capability's name. The TERMINAL they work on is opaque.
using SetupTerm = int (*)(const char* term, int fd, int* error);
using TiGetStr = char* (*)(const char* name);
using SetCurTerm = void* (*)(void* terminal);
using DelCurTerm = int (*)(void* terminal);

// Debian's libtinfo6, which bash and every curses program use.
constexpr const char* library_name = "libtinfo.so.6";

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));  // NOLINT: dlsym's own way
}

// tigetstr's answers for a missing and for a non-string capability.
bool is_string(const char* value) {
    return value != nullptr && value != reinterpret_cast<const char*>(-1);  // NOLINT
}

}  // namespace

std::string read_terminfo_string(const std::string& term, const char* capability) {
    if (term.empty()) return {};
    void* library = dlopen(library_name, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return {};
    std::string value;
    const auto setup = symbol<SetupTerm>(library, "setupterm");
    const auto get = symbol<TiGetStr>(library, "tigetstr");
    const auto set_current = symbol<SetCurTerm>(library, "set_curterm");
    const auto remove = symbol<DelCurTerm>(library, "del_curterm");
    int error = 0;
    // The entry is read for TERM alone; with an error variable setupterm prints nothing.
    if (setup != nullptr && get != nullptr && set_current != nullptr && remove != nullptr &&
        setup(term.c_str(), STDERR_FILENO, &error) == 0) {
        const char* found = get(capability);
        if (is_string(found)) value = found;
        remove(set_current(nullptr));
    }
    // The library stays loaded: setupterm keeps a little memory in libtinfo's own variables
    // (the terminal's names), which would be lost, and reported as leaked, were it unloaded.
    return value;
}

}  // namespace briskelm
