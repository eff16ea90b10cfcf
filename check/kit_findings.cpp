/*
 * For each kit that has rules for the format, works out what the kit reads from the file and
 * reports where that departs from what the format means. The constructor of KitJudge prepares the
 * kit's reads once, from its buffers and its way of splitting lines; judge then runs the checks
 * over them and gives up early when the kit cannot use the file. The meant values come from the
 * plainly split lines, so the two sides are parsed separately and then compared. All kits append
 * to one vector, which is not sorted here.
 */
#include "check/kit_findings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "check/kit_parse.h"
#include "check/kit_reads.h"
#include "check/kit_rules.h"
#include "check/shown_text.h"

namespace briskelm {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string field_of(const DropFormat& format, int line) {
    const DropLine* drop_line = find_drop_line(format, line);
    return drop_line != nullptr ? std::string(drop_line->field) : std::string();
}

// The reading as the finding says it: "local", "name `John`", "3600 minutes", "no ANSI".
std::string phrase(Quantity quantity, const Reading& reading) {
    switch (quantity) {
        case Quantity::connection:
        case Quantity::ansi:
            return reading.value;
        case Quantity::user_name:
            return "name " + quoted_brief(reading.value);
        case Quantity::alias:
            return "alias " + quoted_brief(reading.value);
        case Quantity::location:
            return "location " + quoted_brief(reading.value);
        case Quantity::security:
            return "security " + reading.value;
        case Quantity::minutes_left:
            if (reading.in_seconds)
                return reading.value + (reading.value == "1" ? " second" : " seconds");
            return reading.value + (reading.value == "1" ? " minute" : " minutes");
        case Quantity::node:
            break;
    }
    return "node " + reading.value;
}

// Tells whether the kit's reading and the meant one are close enough to need no finding. When just
// one of them is in seconds, both values go through std::stoll, which throws on text that does not
// start with a number, so they must be numeric by then.
bool agree(Kit kit, Quantity quantity, const Reading& read, const Reading& meant) {
    if (read.in_seconds != meant.in_seconds) {
        // Seconds against minutes: a minute either way is the rounding, not a misreading.
        const long long a = std::stoll(read.value) / (read.in_seconds ? 60 : 1);
        // Both sides are brought to whole minutes, with the remainder dropped: 3599 seconds become
        // 59, which agrees with 60 minutes, while 3480 seconds become 58 and do not.
        const long long b = std::stoll(meant.value) / (meant.in_seconds ? 60 : 1);
        return a - b <= 1 && b - a <= 1;
    }
    if (kit == Kit::open_doors && (quantity == Quantity::user_name || quantity == Quantity::alias))
        return same_ignoring_case(read.value, meant.value);  // it re-cases every name
    return read.value == meant.value;
}

// Where the read is not the line itself (a longer line before it was read in pieces), the
// finding says what was read there.
std::string source(const std::vector<FileLine>& lines, int line, const KitRead& read) {
    // Has to come before the text is looked at, since a missing line's read is empty and would be
    // described as a line with nothing in it.
    if (read.missing) return "line " + std::to_string(line) + " is missing";
    const std::string_view got = without_line_end(read.text);
    const auto index = static_cast<std::size_t>(line - 1);
    if (index < lines.size() && lines[index].text == got)
        return "line " + std::to_string(line) + " is " + quoted_brief(got);
    return "it reads " + quoted_brief(got) + " as line " + std::to_string(line);
}

// Null means that the format gives this quantity no line of its own; both callers test for it.
const FormatMeaning* meaning_of(DropFormatId format, Quantity quantity) {
    for (const FormatMeaning& meaning : format_meanings()) {
        if (meaning.format == format && meaning.quantity == quantity) return &meaning;
    }
    return nullptr;
}

// Parses the value from the file's own lines and not from the kit's reads, so a kit's way of
// cutting lines cannot distort it. The result is empty when the format lacks the quantity or the
// file is too short to hold its line.
std::optional<Reading> meant_reading(const DropFormat& format, Quantity quantity,
                                     const std::vector<FileLine>& lines) {
    const FormatMeaning* meaning = meaning_of(format.id, quantity);
    if (meaning == nullptr) return std::nullopt;
    const int line = drop_line_number(format, meaning->field);
    const auto index = static_cast<std::size_t>(line - 1);
    if (line < 1 || index >= lines.size()) return std::nullopt;
    return parse_reading(meaning->parse, quantity, {lines[index].text, true});
}

class KitJudge {
public:
    // Keeps references to the format, the lines and the output vector, so all three must outlive
    // the judge. The bytes are needed only here, to make the reads.
    KitJudge(Kit kit, const DropFormat& format, std::string_view bytes,
             const std::vector<FileLine>& lines, std::vector<Finding>& out)
        : kit_(kit), format_(format), lines_(lines), out_(out) {
        std::vector<ReadBuffer> buffers;
        for (const KitBuffer& row : kit_buffers()) {
            if (row.kit == kit && row.format == format.id) buffers.push_back(row.buffer);
        }
        // A kit whose splitting was not measured is judged only on well-formed lines.
        LineSplit split = line_split_of(kit);
        if (split == LineSplit::not_known) split = LineSplit::pascal_read_ln;
        reads_ = kit_reads(bytes, split, buffers, static_cast<int>(format.lines.size()));
        // For these kits an absent line counts as an empty one that was read. The rules then still
        // apply to it, and the finding can say that the line is missing.
        if (reads_missing_lines_as_empty(kit)) {
            for (KitRead& read : reads_) {
                if (!read.present) read = {{}, true, false, true};
            }
        }
    }

    // The order matters: a kit that takes the file for another format, or finds too few lines,
    // never gets as far as the single values, so findings about those would mislead. Only after
    // these two tests are the cut reads, the traps and the rules looked at.
    void judge() {
        if (kit_ == Kit::open_doors && format_.id == DropFormatId::door_sys && door_way()) return;
        if (too_short()) return;
        pieces();
        traps();
        for (const KitRule& rule : kit_rules()) {
            if (rule.kit == kit_ && rule.format == format_.id) apply(rule);
        }
    }

private:
    void add(int line, Severity severity, std::string text) {
        out_.push_back({line, line > 0 ? field_of(format_, line) : std::string(), severity, kit_,
                        std::move(text)});
    }

    const KitRead& read(int line) const {
        static const KitRead past_the_end{};
        const auto index = static_cast<std::size_t>(line - 1);
        return index < reads_.size() ? reads_[index] : past_the_end;
    }

    int present_reads() const {
        return static_cast<int>(std::count_if(reads_.begin(), reads_.end(),
                                              [](const KitRead& r) { return r.present; }));
    }

    std::string_view first_line() const {
        return lines_.empty() ? std::string_view() : lines_.front().text;
    }

    // The C kit tells DOOR.SYS from the five lines of a DoorWay file by line 1 alone: COM in
    // its first three characters and a colon as its fifth.
    bool door_way() {
        const std::string_view first = without_line_end(read(1).text);
        // The size test guards the look at the fifth character. "COM1:" passes and is judged as
        // DOOR.SYS, while "COM1" is too short and "COM10:" has a 0 in fifth place, so both go on
        // as DoorWay files.
        if (first.size() >= 5 && first.substr(0, 3) == "COM" && first[4] == ':') return false;
        // With fewer than five reads the kit has no DoorWay file either. True is returned all the
        // same, since the DOOR.SYS rules do not apply to a file the kit has turned down.
        if (present_reads() < 5) {
            add(0, Severity::counted,
                "no drop file: \"Unable to read door information (drop) file.\"");
            return true;
        }
        // From here the lines are taken in their DoorWay places: 1 the user, 2 the port, 4 the
        // minutes and 5 the graphics. The finding thus shows the values a player would get from a
        // DOOR.SYS misread this way.
        const std::string_view port = without_line_end(read(2).text);
        const std::string_view graphics = read(5).text;
        const Reading minutes{false, std::to_string(c_atoi(read(4).text)), false};
        std::string says = "takes this for a DoorWay file: user ";
        says += quoted_brief(title_cased(first));
        says += ", " + phrase(Quantity::minutes_left, minutes);
        says += !port.empty() && port.front() == '0' ? ", local" : "";
        says += !graphics.empty() && graphics.front() == 'G' ? ", ANSI" : ", ASCII";
        add(1, Severity::counted, says);
        return true;
    }

    bool too_short() {
        const int present = present_reads();
        for (const KitMinimum& row : kit_minimums()) {
            if (row.kit != kit_ || row.format != format_.id || present >= row.lines) continue;
            if (!row.only_when_line_1.empty() && first_line() != row.only_when_line_1) continue;
            add(0, Severity::counted,
                std::string(row.says) + " (it reads " + std::to_string(present) +
                    (present == 1 ? " line of " : " lines of ") + std::to_string(row.lines) + ")");
            return true;
        }
        return false;
    }

    void pieces() {
        for (std::size_t i = 0; i < reads_.size(); ++i) {
            if (!reads_[i].cut) continue;
            const int line = static_cast<int>(i) + 1;
            add(line, Severity::counted,
                "reads line " + std::to_string(line) + " in pieces, at most " +
                    std::to_string(reads_[i].text.size()) +
                    " bytes at a time: every later line comes one read late");
            return;  // the first is the one to mend; the rest follows from it
        }
    }

    void traps() {
        for (const KitTrap& trap : kit_traps()) {
            if (trap.kit != kit_ || trap.format != format_.id) continue;
            if (!trap.only_when_line_1.empty() && first_line() != trap.only_when_line_1) continue;
            const KitRead& at = read(trap.line);
            const std::string_view text = without_line_end(at.text);
            // An absent line springs no trap; without this test its empty text could match a row
            // by accident.
            if (!at.present) continue;
            if (trap.when == TrapWhen::text_is && text != trap.value) continue;
            if (trap.when == TrapWhen::reads_as_0 && c_atoi(at.text) != 0) continue;
            add(trap.line, trap.severity, filled_in(trap.says, shown_text(text)));
        }
    }

    // Where the kit takes a quantity from another line than the one the format gives it, the
    // finding names the line it takes it from.
    std::string from(const KitRule& rule, const KitRead& at) const {
        const FormatMeaning* meaning = meaning_of(format_.id, rule.quantity);
        // Stays 0 when the format has no line for the quantity. There is then nothing to contrast
        // the rule's line with, and the finding just quotes what was read.
        const int own = meaning != nullptr ? drop_line_number(format_, meaning->field) : 0;
        if (own == 0 || own == rule.line) return source(lines_, rule.line, at);
        return "taken from line " + std::to_string(rule.line) + ", " +
               field_of(format_, rule.line) + ", " + quoted_brief(without_line_end(at.text));
    }

    // Reads one quantity the way the kit does and adds a finding if the kit stops on it or gets
    // something other than the meant value. No reading at all means nothing to report.
    void apply(const KitRule& rule) {
        const KitRead& at = read(rule.line);
        const std::optional<Reading> reading = parse_reading(rule.parse, rule.quantity, at);
        if (!reading) return;
        // Tested before any comparison, because a reading that stops the kit has no value to
        // compare.
        if (reading->stops) {
            const std::string how = kit_ == Kit::doorlib ? "panics" : "stops";
            add(rule.line, rule.severity,
                how + " (line " + std::to_string(rule.line) +
                    " is not a number: " + quoted_brief(without_line_end(at.text)) + ")");
            return;
        }
        const std::optional<Reading> meant = meant_reading(format_, rule.quantity, lines_);
        // Without a meant value there is nothing to agree with, so the kit's reading is always
        // reported.
        if (meant && agree(kit_, rule.quantity, *reading, *meant)) return;
        add(rule.line, rule.severity,
            phrase(rule.quantity, *reading) + " (" + from(rule, at) + ")");
    }

    Kit kit_;
    const DropFormat& format_;
    const std::vector<FileLine>& lines_;
    std::vector<Finding>& out_;
    std::vector<KitRead> reads_;
};

// A kit without a single rule for the format is passed over whole, so a minimum or a trap entered
// for it has no effect until a rule exists too.
bool judged(Kit kit, DropFormatId format) {
    return std::any_of(kit_rules().begin(), kit_rules().end(),
                       [&](const KitRule& r) { return r.kit == kit && r.format == format; });
}

}  // namespace

std::vector<Finding> kit_findings(const DropFormat& format, std::string_view bytes,
                                  const std::vector<FileLine>& lines) {
    std::vector<Finding> findings;
    for (const Kit kit : every_kit) {
        if (!judged(kit, format.id)) continue;
        KitJudge(kit, format, bytes, lines, findings).judge();
    }
    return findings;
}

}  // namespace briskelm
