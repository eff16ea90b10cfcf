#include "console/repeat_char.h"

#include "core/endings.h"

namespace briskelm {
namespace {

constexpr int longest_text = 32767;  // what the text store can hold in one text

}  // namespace

Text repeat_char(int count, const Text& t) {
    if (t.empty() || count < 0) raise_error(error::illegal_function_call);
    if (count > longest_text) raise_error(error::out_of_string_space);
    return Text(static_cast<std::size_t>(count), t.front());
}

}  // namespace briskelm
