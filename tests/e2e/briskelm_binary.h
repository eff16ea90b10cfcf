// The program under test, as the build made it.
#pragma once

#include <filesystem>

#include "e2e/child_process.h"

namespace briskelm::e2e {

inline const std::filesystem::path briskelm_binary = BRISKELM_BINARY;

// BRISKELM run in directory, where it makes its DOOR.SYS.
inline Command briskelm_in(const std::filesystem::path& directory) {
    return {{briskelm_binary.string()}, directory, {}};
}

}  // namespace briskelm::e2e
