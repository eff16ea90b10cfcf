// The default caller with one change made, for tables of cases over the options.
#pragma once

#include "app/run_options.h"

namespace briskelm::test {

template <class Change>
RunOptions options_with(Change change) {
    RunOptions options;
    change(options);
    return options;
}

}  // namespace briskelm::test
