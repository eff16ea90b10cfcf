// Where the screen model is shown: the terminal in a run, a recording stand-in in tests.
#pragma once

#include "core/screen.h"

namespace briskelm {

class Display {
public:
    virtual ~Display() = default;
    // Brings what the user sees up to date with the model: one write, changed cells only.
    virtual void present(const Screen& screen) = 0;
    // Sounds the bell, after everything presented before it.
    virtual void bell() = 0;
};

}  // namespace briskelm
