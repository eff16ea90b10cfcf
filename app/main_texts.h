// The main sequence's three text variables, empty at start and kept for the whole run.
#pragma once

#include "core/text.h"

namespace briskelm {

struct MainTexts {
    Text user_name;   // the line typed at the prompt, as parsed
    Text today_text;  // the date as mm-dd-yyyy
    Text drop_date;   // the date as mm/dd/yy
};

}  // namespace briskelm
