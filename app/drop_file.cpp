#include "app/drop_file.h"

#include <array>
#include <string_view>

#include "app/drop_file_texts.h"

namespace briskelm {
namespace {

constexpr int drop_file_number = 1;

enum class Value { literal, user_name, drop_date };

struct DropLine {
    Value value;
    std::string_view text;  // the literal, for Value::literal
};

constexpr std::string_view credit = "BRISKELM drop maker, Briskelm Software";
static_assert(credit.size() == 38, "the calling-from field holds 38 characters");

// The fields of DOOR.SYS in file order.
constexpr std::array<DropLine, 32> drop_lines = {{
    {Value::literal, "COM0:"},                      // communications port: a local connection
    {Value::literal, "0"},                          // connection rate
    {Value::literal, "8"},                          // data bits
    {Value::literal, "1"},                          // node number
    {Value::literal, "0"},                          // DTE rate
    {Value::literal, "Y"},                          // screen display on
    {Value::literal, "N"},                          // printer on
    {Value::literal, "Y"},                          // page bell on
    {Value::literal, "N"},                          // caller alarm on
    {Value::user_name, {}},                         // user's full name
    {Value::literal, credit},                       // calling from
    {Value::literal, "123-456-7890"},               // home phone
    {Value::literal, "123-456-7890"},               // work or data phone
    {Value::literal, "MOONKITE"},                   // password
    {Value::literal, "255"},                        // security level
    {Value::literal, "871"},                        // total times on
    {Value::drop_date, {}},                         // last date called
    {Value::literal, "13581"},                      // seconds remaining this call
    {Value::literal, "226"},                        // minutes remaining this call
    {Value::literal, "GR"},                         // graphics mode
    {Value::literal, "24"},                         // page length
    {Value::literal, "N"},                          // expert mode
    {Value::literal, "ABCDEFHIJKLMNOPQRSTUVWXYZ"},  // conferences registered in
    {Value::literal, "1"},                          // conference exited to the door from
    {Value::literal, "12/31/99"},                   // user expiration date
    {Value::literal, "1"},                          // user record number
    {Value::literal, "X"},                          // default protocol
    {Value::literal, "2"},                          // total uploads
    {Value::literal, "1"},                          // total downloads
    {Value::literal, "0"},                          // daily download kilobytes total
    {Value::literal, "999999"},                     // daily download kilobyte limit
    {Value::literal, "09/09/09"},                   // caller's birth date
}};

Text line_text(const DropLine& line, const MainTexts& texts) {
    switch (line.value) {
        case Value::user_name:
            return upper_case(texts.user_name);
        case Value::drop_date:
            return texts.drop_date;
        case Value::literal:
            break;
    }
    return Text(line.text);
}

}  // namespace

void write_drop_file(OutputFiles& files, const Clock& clock, MainTexts& texts) {
    // The date is read once, before the file is opened.
    texts.today_text = date_text(clock);
    texts.drop_date = mid_text(texts.today_text, 1, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 4, 2);
    texts.drop_date += "/";
    texts.drop_date += mid_text(texts.today_text, 9, 2);

    files.open_for_output("DOOR.SYS", drop_file_number);
    for (const DropLine& line : drop_lines) {
        files.write_line(drop_file_number, line_text(line, texts));
    }
    files.close_file({drop_file_number});
}

}  // namespace briskelm
