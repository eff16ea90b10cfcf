// docs/keymap.md against the code: every key the page names is fed to the decoder as the page
// says the terminal sends it, and classified as the line editor does; it must do what the page
// says. A row that the code contradicts fails by its name, so the page stays the key map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/line_editor_keys.h"
#include "support/pc_key_printer.h"
#include "terminal/key_decoder.h"

namespace briskelm {
namespace {

using A = EditAction;
using Keys = std::vector<PcKey>;

// ---- Reading the page ------------------------------------------------------------------------

const std::string& keymap_page() {
    static const std::string page = [] {
        std::ifstream in(BRISKELM_SOURCE_DIR "/docs/keymap.md", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    return page;
}

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\n") - first + 1));
}

// Runs of white space as one blank, so that text wrapped over lines reads as one line.
std::string squeeze(std::string_view s) {
    std::string out;
    for (const char c : s) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    return trim(out);
}

// The text under a "## " heading, up to the next one.
std::string section(std::string_view heading) {
    const std::string& page = keymap_page();
    const std::string mark = "\n## " + std::string(heading) + "\n";
    const auto begin = page.find(mark);
    if (begin == std::string::npos) return {};
    const auto body = begin + mark.size();
    return page.substr(body, page.find("\n## ", body) - body);
}

// The paragraph of a section that starts with `lead`, without it.
std::string paragraph(std::string_view text, std::string_view lead) {
    const auto begin = text.find(lead);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find("\n\n", begin);
    return squeeze(text.substr(begin + lead.size(), end - begin - lead.size()));
}

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> cells_of(std::string_view line) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {  // past the leading bar
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += line[++i];
        } else if (line[i] == '|') {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// The first pipe table of a section: its header and its rows, the rule under the header dropped.
Table table_in(std::string_view text) {
    Table table;
    std::istringstream lines{std::string(text)};
    bool rule_seen = false;
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        if (line.empty() || line[0] != '|') {
            if (!table.header.empty()) break;
            continue;
        }
        if (table.header.empty()) {
            table.header = cells_of(line);
        } else if (!rule_seen) {
            rule_seen = true;
        } else {
            table.rows.push_back(cells_of(line));
        }
    }
    return table;
}

// ---- The page's notation ---------------------------------------------------------------------

struct CodeSpan {
    std::string text;
    std::size_t begin;  // of the opening backtick
    std::size_t end;    // behind the closing one
};

std::vector<CodeSpan> code_spans(std::string_view text) {
    std::vector<CodeSpan> spans;
    for (auto open = text.find('`'); open != std::string_view::npos;) {
        const auto close = text.find('`', open + 1);
        if (close == std::string_view::npos) break;
        spans.push_back({std::string(text.substr(open + 1, close - open - 1)), open, close + 1});
        open = text.find('`', close + 1);
    }
    return spans;
}

bool is_hex_byte(std::string_view s) {
    return s.size() == 2 && std::isxdigit(static_cast<unsigned char>(s[0])) &&
           std::isxdigit(static_cast<unsigned char>(s[1]));
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The bytes a code span stands for: a byte in hex (`7F`), or a sequence written with blanks
// between its parts (`ESC [ 1 ; 5 D`). Other spans (`;2`, `~`) are not sequences.
std::optional<std::string> sequence_bytes(std::string_view span) {
    const std::vector<std::string> parts = words(span);
    if (parts.size() == 1 && is_hex_byte(parts[0])) {
        return std::string(1, static_cast<char>(std::stoi(parts[0], nullptr, 16)));
    }
    if (parts.empty() || parts[0] != "ESC") return std::nullopt;
    std::string bytes;
    for (const std::string& part : parts) bytes += part == "ESC" ? "\x1b" : part;
    return bytes;
}

std::vector<std::string> sequences_in(std::string_view text) {
    std::vector<std::string> out;
    for (const CodeSpan& span : code_spans(text)) {
        if (std::optional<std::string> bytes = sequence_bytes(span.text)) out.push_back(*bytes);
    }
    return out;
}

// Bytes as the page writes them: ESC [ 15 ; 5 ~, 7F.
std::string show(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool digit_run = i > 0 && std::isdigit(b) && std::isdigit(bytes[i - 1]);
        if (!out.empty() && !digit_run) out += ' ';
        if (b == 0x1B) {
            out += "ESC";
        } else if (b > 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b);
            out += hex;
        }
    }
    return "`" + out + "`";
}

// The control bytes of the Ctrl-x keys that text names (Ctrl-K, Ctrl-], Ctrl-\), with the
// names; Ctrl-Left and Ctrl-Backspace are no control bytes.
std::vector<std::pair<std::string, std::string>> ctrl_bytes(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto at = text.find("Ctrl-"); at != std::string_view::npos;
         at = text.find("Ctrl-", at + 1)) {
        if (at + 5 >= text.size()) break;
        const auto c = static_cast<unsigned char>(std::toupper(text[at + 5]));
        const bool alone = at + 6 == text.size() || !std::isalnum(text[at + 6]);
        if (alone && c >= '@' && c <= '_') {
            out.emplace_back(std::string(text.substr(at, 6)), std::string(1, char(c & 0x1F)));
        }
    }
    return out;
}

// The characters beyond ASCII in text, each as its UTF-8 bytes, in order.
std::vector<std::string> utf8_characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0xC0) continue;
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        out.emplace_back(text.substr(i, length));
        i += length - 1;
    }
    return out;
}

// The code that text states for a character: "é is 82h" or "² (FDh)".
std::optional<std::uint8_t> stated_code(std::string_view text, std::string_view character) {
    for (auto at = text.find(character); at != std::string_view::npos;
         at = text.find(character, at + 1)) {
        const std::string_view rest = text.substr(at + character.size());
        for (const std::string_view link : {" is ", " ("}) {
            if (rest.starts_with(link) && rest.size() >= link.size() + 3 &&
                is_hex_byte(rest.substr(link.size(), 2)) && rest[link.size() + 2] == 'h') {
                return static_cast<std::uint8_t>(
                    std::stoi(std::string(rest.substr(link.size(), 2)), nullptr, 16));
            }
        }
    }
    return std::nullopt;
}

// ---- What the code makes of it ---------------------------------------------------------------

constexpr std::pair<EditAction, std::string_view> action_names[] = {
    {A::none, "none"},
    {A::type_character, "type_character"},
    {A::bell, "bell"},
    {A::accept_line, "accept_line"},
    {A::cursor_left, "cursor_left"},
    {A::cursor_right, "cursor_right"},
    {A::cursor_home, "cursor_home"},
    {A::cursor_end, "cursor_end"},
    {A::word_left, "word_left"},
    {A::word_right, "word_right"},
    {A::erase_to_end, "erase_to_end"},
    {A::erase_line, "erase_line"},
    {A::clear_insert_mode, "clear_insert_mode"},
    {A::break_line, "break_line"},
    {A::delete_left, "delete_left"},
    {A::delete_under, "delete_under"},
    {A::tab, "tab"},
    {A::toggle_insert_mode, "toggle_insert_mode"},
    {A::toggle_function_keys, "toggle_function_keys"},
};

std::string_view name(EditAction action) {
    for (const auto& [a, n] : action_names) {
        if (a == action) return n;
    }
    return "?";
}

const KeyDecoder::Clock::time_point start{std::chrono::hours(1)};

Keys decode(std::string_view bytes, InputCodeset codeset = InputCodeset::utf8) {
    KeyDecoder decoder(codeset);
    decoder.feed(bytes, start);
    // A lone ESC is the Esc key once its wait is over, as is a character cut short.
    decoder.tick(start + KeyDecoder::sequence_timeout);
    Keys keys;
    while (std::optional<PcKey> k = decoder.next()) keys.push_back(*k);
    return keys;
}

// The one key that bytes decode to; a failure, naming where the page says so, if not one.
std::optional<PcKey> one_key(const std::string& where, std::string_view bytes,
                             InputCodeset codeset = InputCodeset::utf8) {
    const Keys keys = decode(bytes, codeset);
    if (keys.size() == 1) return keys[0];
    ADD_FAILURE() << where << ": " << show(bytes) << " decodes to " << keys.size() << " keys "
                  << testing::PrintToString(keys) << ", not one";
    return std::nullopt;
}

// Fails, naming where the page says so, unless the key is what the page says it does.
void expect_action(const std::string& where, std::string_view bytes, PcKey key, EditAction want,
                   const char* typed = nullptr) {
    const EditAction got = classify_key(key, false).action;
    if (got != want) {
        ADD_FAILURE() << where << ": " << (typed != nullptr ? typed : show(bytes)) << " gives "
                      << testing::PrintToString(key) << ", which the editor takes as " << name(got)
                      << ", not " << name(want);
    }
}

std::optional<PcKey> expect_bytes_do(const std::string& where, std::string_view bytes,
                                     EditAction want) {
    const std::optional<PcKey> key = one_key(where, bytes);
    if (key) expect_action(where, bytes, *key, want);
    return key;
}

// ---- Editing keys ----------------------------------------------------------------------------

// The "Editor key" column: the PC keys the editor gives a function.
constexpr std::pair<std::string_view, EditAction> editor_keys[] = {
    {"Enter", A::accept_line},
    {"Ctrl-J", A::clear_insert_mode},
    {"Left", A::cursor_left},
    {"Right", A::cursor_right},
    {"Home", A::cursor_home},
    {"End", A::cursor_end},
    {"Ctrl-Left", A::word_left},
    {"Ctrl-Right", A::word_right},
    {"Ctrl-End", A::erase_to_end},
    {"Esc", A::erase_line},
    {"Backspace", A::delete_left},
    {"Del", A::delete_under},
    {"Tab", A::tab},
    {"Ins", A::toggle_insert_mode},
    {"Ctrl-T", A::toggle_function_keys},
    {"Ctrl-C", A::break_line},
    {"Ctrl-Break", A::break_line},
};

// Every sequence of the "Sent as" column, and every Ctrl-x of the "Press on a terminal"
// column, gives the row's editor key.
TEST(KeymapDoc, EditingKeysTable) {
    const Table table = table_in(section("Editing keys"));
    ASSERT_EQ(table.header.size(), 4u) << "docs/keymap.md: no Editing keys table of 4 columns";
    ASSERT_FALSE(table.rows.empty());
    for (const std::vector<std::string>& row : table.rows) {
        ASSERT_EQ(row.size(), 4u) << "Editing keys: a row of " << row.size() << " cells";
        const std::string where = "Editing keys, row '" + row[0] + "'";
        const auto* entry = std::find_if(std::begin(editor_keys), std::end(editor_keys),
                                         [&](const auto& e) { return e.first == row[0]; });
        if (entry == std::end(editor_keys)) {
            ADD_FAILURE() << where << ": an editor key this test does not know";
            continue;
        }
        const EditAction want = entry->second;
        const std::vector<std::string> sent = sequences_in(row[3]);
        if (sent.empty()) {
            // Ctrl-Break: a signal, which the key input hands over as the key 0/0.
            EXPECT_NE(row[3].find("signal"), std::string::npos) << where << ": no sequence";
            expect_action(where, {}, ctrl_break_key, want, "the signal");
            EXPECT_EQ(classify_key(ctrl_break_key, true).action, want) << where << ", piped";
        }
        for (const std::string& bytes : sent) expect_bytes_do(where + ", Sent as", bytes, want);
        for (const auto& [ctrl, byte] : ctrl_bytes(row[2])) {
            expect_bytes_do(where + ", Press " + ctrl, byte, want);
        }
    }
}

// ---- Keys without function -------------------------------------------------------------------

std::vector<std::string> alt_with(std::string_view keys) {
    std::vector<std::string> out;
    for (const char c : keys) out.push_back(std::string("\x1b") + c);
    return out;
}

// F1 to F12 as xterm sends them, with the modifier parameter m (1: none).
std::vector<std::string> function_keys(int m) {
    const std::string mod = m == 1 ? "" : ";" + std::to_string(m);
    std::vector<std::string> out;
    for (const char f : std::string_view("PQRS")) {
        out.push_back(m == 1 ? std::string("\x1bO") + f : "\x1b[1" + mod + f);
    }
    for (const int n : {15, 17, 18, 19, 20, 21, 23, 24}) {
        out.push_back("\x1b[" + std::to_string(n) + mod + "~");
    }
    return out;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> lists) {
    std::vector<std::string> out;
    for (const auto& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

// The keys as the page names them in its lists, and sequences a terminal sends for them;
// sequences the page gives in the name itself (`ESC [ Z`) are added to these.
struct NamedKeys {
    std::string_view name;
    std::vector<std::string> sent;
};

const NamedKeys listed_keys[] = {
    {"Ctrl-G", {"\x07"}},
    {"Ctrl-L", {"\x0c"}},
    {"Ctrl-^ (Ctrl-6)", {"\x1e"}},
    {"Ctrl-_ (Ctrl-/ or Ctrl-hyphen on most terminals)", {"\x1f"}},
    {"Up", {"\x1b[A", "\x1bOA"}},
    {"Down", {"\x1b[B", "\x1bOB"}},
    {"PgUp", {"\x1b[5~"}},
    {"PgDn", {"\x1b[6~"}},
    {"Ctrl-Home", {"\x1b[1;5H", "\x1b[7^"}},
    {"Ctrl-PgUp", {"\x1b[5;5~", "\x1b[5^"}},
    {"Ctrl-PgDn", {"\x1b[6;5~", "\x1b[6^"}},
    {"Shift-Tab (`ESC [ Z`)", {}},
    {"Ctrl-2 (sent by terminals as Ctrl-Space or Ctrl-@, the byte `00`)", {}},
    {"Alt with a letter", alt_with("abcdefghijklmnopqrstuvwxyzQZ")},
    {"Alt with a digit", alt_with("0123456789")},
    {"Alt-hyphen", {"\x1b-"}},
    {"Alt-equals", {"\x1b="}},
    {"Alt with a shifted key of the digit row (Alt-! is Alt-1, and so on to Alt-_ and Alt-+)",
     alt_with("!@#$%^&*()_+")},
    {"Shift-, Ctrl- and Alt- with F1 to F12",
     joined({function_keys(2), function_keys(5), function_keys(3)})},
    {"F1 to F12 on their own", function_keys(1)},
    {"Alt-Backspace", {"\x1b\x7f", "\x1b\x08"}},
    {"Alt-Enter", {"\x1b\r"}},
    {"Alt-Tab", {"\x1b\t"}},
    {"Ctrl-Up", {"\x1b[1;5A", "\x1bOa"}},
    {"Ctrl-Down", {"\x1b[1;5B", "\x1bOb"}},
    {"Alt with the cursor keys",
     {"\x1b[1;3A", "\x1b[1;3B", "\x1b[1;3C", "\x1b[1;3D", "\x1b[1;3H", "\x1b[1;3F", "\x1b[5;3~",
      "\x1b[6;3~", "\x1b\x1b[A"}},
    {"Alt with other punctuation (given the PC's scan codes, Alt-; is 27h)",
     alt_with(";:'\",<.>/?`~\\|]}")},
    {"every other extended key", {"\x1b[2;5~", "\x1b[3;5~", "\x1b[2;3~", "\x1b[3;3~"}},
};

// Takes a named key out of a list ("A, B, and C"), where it stands as a whole item.
bool take_name(std::string& list, std::string_view name) {
    for (auto at = list.find(name); at != std::string::npos; at = list.find(name, at + 1)) {
        const auto end = at + name.size();
        const bool starts = at == 0 || list[at - 1] == ' ';
        const bool ends = end == list.size() || list[end] == ',' || list[end] == '.';
        if (starts && ends) {
            list.replace(at, name.size(), 1, ',');
            return true;
        }
    }
    return false;
}

// The page's two lists: each key it names must be one the test can send, and do what the list
// says; anything left of a list is a key the test has not been told about.
TEST(KeymapDoc, KeysWithoutFunction) {
    const std::string text = section("Keys without function");
    const std::pair<std::string, EditAction> lists[] = {
        {paragraph(text, "Sounding the bell:"), A::bell},
        {paragraph(text, "Doing nothing:"), A::none},
    };
    std::vector<const NamedKeys*> by_length;
    for (const NamedKeys& k : listed_keys) by_length.push_back(&k);
    // Ctrl-PgUp before PgUp, Ctrl-Up before Up.
    std::stable_sort(by_length.begin(), by_length.end(),
                     [](const auto* a, const auto* b) { return a->name.size() > b->name.size(); });
    std::vector<std::string_view> found;
    for (auto [list, want] : lists) {
        ASSERT_FALSE(list.empty()) << "docs/keymap.md: a list of Keys without function is gone";
        const std::string list_name = want == A::bell ? "sounding the bell" : "doing nothing";
        for (const NamedKeys* k : by_length) {
            if (!take_name(list, k->name)) continue;
            found.push_back(k->name);
            const std::string where =
                "Keys without function, " + list_name + ": '" + std::string(k->name) + "'";
            std::vector<std::string> sent = k->sent;
            for (const std::string& bytes : sequences_in(k->name)) sent.push_back(bytes);
            EXPECT_FALSE(sent.empty()) << where << ": the test sends nothing for it";
            for (const std::string& bytes : sent) expect_bytes_do(where, bytes, want);
        }
        std::string rest = list;
        for (const std::string_view filler : {",", ".", " and "}) {
            for (auto at = rest.find(filler); at != std::string::npos; at = rest.find(filler)) {
                rest.replace(at, filler.size(), 1, ' ');
            }
        }
        EXPECT_EQ(squeeze(rest), "") << "Keys without function, " << list_name
                                     << ": keys this test does not know (add them to listed_keys)";
    }
    for (const NamedKeys& k : listed_keys) {
        EXPECT_NE(std::find(found.begin(), found.end(), k.name), found.end())
            << "Keys without function: the page no longer lists '" << k.name << "'";
    }
}

// ---- Function keys ---------------------------------------------------------------------------

struct Sent {
    std::string bytes;
    bool may_be_gap = false;  // inside a range of numbers, which has gaps (no 16, no 22)
};

// The sequences of a cell, with ranges (`ESC O P` ... `ESC O S`, `ESC [ 11 ~` ... `ESC [ 14 ~`)
// spelt out: the one part in which the ends differ runs from one to the other.
std::vector<Sent> cell_sequences(std::string_view cell) {
    std::vector<Sent> out;
    const std::vector<CodeSpan> spans = code_spans(cell);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::optional<std::string> bytes = sequence_bytes(spans[i].text);
        if (!bytes) continue;
        const bool range_follows =
            i + 1 < spans.size() && sequence_bytes(spans[i + 1].text) &&
            trim(cell.substr(spans[i].end, spans[i + 1].begin - spans[i].end)) == "...";
        if (!range_follows) {
            out.push_back({*bytes});
            continue;
        }
        const std::vector<std::string> from = words(spans[i].text);
        const std::vector<std::string> to = words(spans[i + 1].text);
        std::size_t differ = from.size();
        for (std::size_t p = 0; p < from.size() && p < to.size(); ++p) {
            if (from[p] != to[p]) differ = p;
        }
        if (from.size() != to.size() || differ == from.size()) {
            ADD_FAILURE() << "Function keys: a range I cannot read: `" << spans[i].text << "` ... `"
                          << spans[i + 1].text << "`";
            continue;
        }
        const bool letters = from[differ].size() == 1 && std::isalpha(from[differ][0]);
        const int first = letters ? from[differ][0] : std::stoi(from[differ]);
        const int last = letters ? to[differ][0] : std::stoi(to[differ]);
        for (int v = first; v <= last; ++v) {
            std::vector<std::string> parts = from;
            parts[differ] = letters ? std::string(1, static_cast<char>(v)) : std::to_string(v);
            std::string joined_parts;
            for (const std::string& part : parts) joined_parts += part + " ";
            out.push_back({*sequence_bytes(joined_parts), !letters && v != first && v != last});
        }
        ++i;  // the end of the range is done
    }
    return out;
}

// The plain sequence with a modifier, as the page's last row says: xterm adds ;m (F1-F4 as
// ESC [ 1 ; m P), rxvt ends its numbered keys with $ or ^ rather than ~.
std::optional<std::string> with_modifier(const std::string& plain, const std::string& how) {
    if (how[0] == ';') {
        if (plain.back() == '~') return plain.substr(0, plain.size() - 1) + how + "~";
        if (plain.starts_with("\x1bO")) return "\x1b[1" + how + plain.back();
        return std::nullopt;
    }
    if (plain.back() == '~') return plain.substr(0, plain.size() - 1) + how;
    return std::nullopt;
}

// How many keys a cell like "F1-F4" or "F11, F12" names.
int keys_named(std::string_view cell) {
    int first = 0;
    int last = 0;
    if (std::sscanf(std::string(cell).c_str(), "F%d-F%d", &first, &last) == 2) {
        return last - first + 1;
    }
    return static_cast<int>(std::count(cell.begin(), cell.end(), 'F'));
}

// F1 to F12 alone do nothing, and each terminal's column gives the same keys; with Shift, Alt
// or Ctrl they sound the bell, both as the last row lists them and as it says to make them.
TEST(KeymapDoc, FunctionKeysTable) {
    const Table table = table_in(section("Function keys"));
    ASSERT_GE(table.header.size(), 2u) << "docs/keymap.md: no Function keys table";
    const std::size_t columns = table.header.size();
    std::vector<std::vector<std::string>> plain_sent(columns);  // by column
    std::vector<std::pair<std::string, PcKey>> plain_keys;      // of the first terminal column
    for (const std::vector<std::string>& row : table.rows) {
        ASSERT_EQ(row.size(), columns) << "Function keys: row '" << row[0] << "'";
        const bool plain = row[0].starts_with("F");
        const EditAction want = plain ? A::none : A::bell;
        Keys first_keys;
        for (std::size_t c = 1; c < columns; ++c) {
            const std::string where = "Function keys, row '" + row[0] + "', " + table.header[c];
            std::vector<Sent> sent;
            if (row[c] == "the same") {
                for (const Sent& s : cell_sequences(row[1])) sent.push_back(s);
            } else {
                sent = cell_sequences(row[c]);
            }
            if (!plain) {
                for (const CodeSpan& span : code_spans(row[c])) {
                    const std::string& how = span.text;
                    const bool modifier = how.size() >= 2 && how[0] == ';';
                    const bool final_byte = how.size() == 1 && how != "~";
                    if (!modifier && !final_byte) continue;
                    for (const std::string& p : plain_sent[c]) {
                        if (std::optional<std::string> bytes = with_modifier(p, how)) {
                            expect_bytes_do(where + ", `" + how + "` in " + show(p), *bytes, want);
                        }
                    }
                }
            }
            Keys keys;
            for (const Sent& s : sent) {
                if (s.may_be_gap && decode(s.bytes).empty()) continue;
                const std::optional<PcKey> key = expect_bytes_do(where, s.bytes, want);
                if (!key) continue;
                keys.push_back(*key);
                if (plain) plain_sent[c].push_back(s.bytes);
                if (plain && c == 1) plain_keys.emplace_back(show(s.bytes), *key);
            }
            if (!plain) continue;
            EXPECT_EQ(static_cast<int>(keys.size()), keys_named(row[0]))
                << where << ": not as many keys as the row names";
            if (c == 1) {
                first_keys = keys;
            } else {
                EXPECT_EQ(keys, first_keys) << where << ": not the keys of " << table.header[1];
            }
        }
    }
    EXPECT_EQ(plain_keys.size(), 12u) << "Function keys: not F1 to F12";
    for (std::size_t i = 0; i < plain_keys.size(); ++i) {
        for (std::size_t j = i + 1; j < plain_keys.size(); ++j) {
            EXPECT_NE(plain_keys[i].second, plain_keys[j].second)
                << "Function keys: " << plain_keys[i].first << " and " << plain_keys[j].first
                << " are one key";
        }
    }
}

// ---- Characters ------------------------------------------------------------------------------

struct Typed {
    std::string label;
    std::string bytes;
    InputCodeset codeset = InputCodeset::utf8;
};

std::vector<Typed> bytes_from(int first, int last, InputCodeset codeset, int except = -1) {
    std::vector<Typed> out;
    for (int b = first; b <= last; ++b) {
        if (b == except) continue;
        const std::string bytes(1, static_cast<char>(b));
        out.push_back({show(bytes), bytes, codeset});
    }
    return out;
}

// What the "Typed" column names by words rather than characters: the phrase, and what is typed.
const std::pair<std::string_view, std::vector<Typed>> typed_by_words[] = {
    {"ASCII letters, digits, punctuation, blank", bytes_from(0x20, 0x7E, InputCodeset::utf8)},
    {"emoji", {{"an emoji", "\xf0\x9f\x98\x80"}}},
    {"a byte that is not UTF-8",
     {{"a continuation byte", "\x80"}, {"FF", "\xff"}, {"a character cut short", "\xe2\x94"}}},
    // FDh is the next row's.
    {"any byte from 80h up on a code page 437 terminal",
     bytes_from(0x80, 0xFF, InputCodeset::cp437, 0xFD)},
};

// Each row's characters, those it shows and those it names, become what the row says: the
// character typed, its code page 437 byte, the bell or nothing.
TEST(KeymapDoc, CharactersTable) {
    const Table table = table_in(section("Characters"));
    ASSERT_EQ(table.header.size(), 2u) << "docs/keymap.md: no Characters table of 2 columns";
    for (const std::vector<std::string>& row : table.rows) {
        ASSERT_EQ(row.size(), 2u);
        const std::string& typed = row[0];
        const std::string& becomes = row[1];
        const std::string where = "Characters, row '" + typed + "'";
        std::vector<Typed> samples;
        for (const auto& [ctrl, byte] : ctrl_bytes(typed)) samples.push_back({ctrl, byte});
        for (const std::string& c : utf8_characters(typed)) samples.push_back({c, c});
        for (const auto& [phrase, extra] : typed_by_words) {
            if (typed.find(phrase) != std::string::npos) {
                samples.insert(samples.end(), extra.begin(), extra.end());
            }
        }
        EXPECT_FALSE(samples.empty()) << where << ": nothing this test can type";

        const bool same = becomes.starts_with("the same character") ||
                          becomes.starts_with("those control characters") ||
                          becomes.starts_with("that byte");
        const bool cp437 = becomes.starts_with("its code page 437 byte");
        const bool bell = becomes.starts_with("no key: the bell sounds");
        const bool nothing = becomes.starts_with("nothing");
        if (!same && !cp437 && !bell && !nothing) {
            ADD_FAILURE() << where << ": '" << becomes << "' is nothing this test knows";
            continue;
        }
        const EditAction want = bell ? A::bell : nothing ? A::none : A::type_character;
        for (const Typed& t : samples) {
            const std::optional<PcKey> key = one_key(where + ", " + t.label, t.bytes, t.codeset);
            if (!key) continue;
            expect_action(where, t.bytes, *key, want, t.label.c_str());
            std::optional<std::uint8_t> code = stated_code(typed + " " + becomes, t.bytes);
            if (same) code = static_cast<std::uint8_t>(t.bytes[0]);
            if (code) {
                EXPECT_EQ(key->character, *code)
                    << where << ": " << t.label << " types " << testing::PrintToString(*key);
            } else if (cp437) {
                EXPECT_GE(key->character, 0x80)
                    << where << ": " << t.label << " types " << testing::PrintToString(*key);
            }
        }
    }
}

// A PC key that no terminal sends but that can be typed otherwise: the character 7Fh, as the
// glyph the row gives for it.
TEST(KeymapDoc, KeysNoTerminalCanSendTable) {
    const Table table = table_in(section("Keys no terminal can send"));
    ASSERT_EQ(table.header.size(), 2u) << "docs/keymap.md: no Keys no terminal can send table";
    int checked = 0;
    for (const std::vector<std::string>& row : table.rows) {
        ASSERT_EQ(row.size(), 2u);
        unsigned code = 0;
        if (std::sscanf(row[0].c_str(), "the character %2xh", &code) != 1) continue;
        const std::string where = "Keys no terminal can send, row '" + row[0] + "'";
        for (const std::string& c : utf8_characters(row[1])) {
            ++checked;
            if (const std::optional<PcKey> key = one_key(where, c)) {
                expect_action(where, c, *key, A::type_character, c.c_str());
                EXPECT_EQ(key->character, code) << where << ": " << c;
            }
        }
    }
    EXPECT_GT(checked, 0) << "Keys no terminal can send: no character to type";
}

}  // namespace
}  // namespace briskelm
