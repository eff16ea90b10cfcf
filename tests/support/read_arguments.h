// Arguments as the reading of the command line hands them on, for tables of cases.
#pragma once

#include <string>
#include <utility>

#include "core/option_table.h"

namespace briskelm::test {

inline ReadArgument option(Option o, std::string value = {}) {
    return {ReadArgument::Kind::option, o, std::move(value)};
}

inline ReadArgument unrecognized(std::string text) {
    return {ReadArgument::Kind::unrecognized, Option::help, std::move(text)};
}

inline ReadArgument operand(std::string text) {
    return {ReadArgument::Kind::operand, Option::help, std::move(text)};
}

}  // namespace briskelm::test
