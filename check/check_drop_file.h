// One drop file judged line by line: the format, every line's field and value, and what is off
// in it, with what each kit will read from it. Pure: the bytes come in, the judgement goes out.
#pragma once

#include <string_view>

#include "check/findings.h"

namespace briskelm {

FileCheck check_drop_file(std::string_view path, std::string_view bytes);

}  // namespace briskelm
