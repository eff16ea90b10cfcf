// The matcher over the bytes held, and the decoder around it. The matcher answers, for the
// bytes at the head of the buffer, one of: a key (with how many bytes it took), no key (bytes
// consumed without a key: a cursor report, an unknown sequence), or partial (wait for more).
//
// Sequences recognised:
//   ESC [ params final       CSI: arrows, Home, End, F1-F4 (xterm), Shift-Tab, rxvt's a-d;
//                            n ~ ^ $ @ for the numbered keys (VT220, rxvt); ;m modifiers;
//                            st's ESC [ P (Delete) and ESC [ 4 h (Insert)
//   ESC O params final       SS3: PuTTY's Ctrl arrows, Home, End, F1-F4, rxvt's a-d, the keypad
//   ESC [ [ A-E              the Linux console's F1-F5
//   ESC [ row ; col R        a cursor position report, dropped
//   ESC byte                 Alt with a key; ESC ESC [ ... is Alt with a sequence
//   UTF-8                    a character, mapped to its code page 437 byte
#include "terminal/key_decoder.h"

#include <array>
#include <span>
#include <string>

#include "terminal/cp437.h"
#include "terminal/key_table.h"

namespace briskelm {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t esc = 0x1B;
// A sequence longer than this is no key: its rest is skipped without holding it.
constexpr std::size_t longest_sequence = 32;

struct Match {
    bool partial = false;
    std::size_t length = 0;  // bytes consumed, when not partial
    std::optional<PcKey> key;
};

struct MatchContext {
    InputCodeset codeset;
    bool more_may_follow;  // false once the deadline has passed
};

Match wait_for_more() {
    return {true, 0, std::nullopt};
}
Match complete(std::size_t length, std::optional<PcKey> key) {
    return {false, length, key};
}

// ---- UTF-8 -----------------------------------------------------------------------------------

struct Utf8 {
    enum { partial, invalid, valid } status;
    std::size_t length;  // for invalid: the bytes of the maximal ill-formed part
    char32_t code_point = 0;
};

// One character at the head of b. Overlong forms, surrogates and code points past U+10FFFF
// are refused at the first byte that shows it, as the Unicode standard recommends.
Utf8 decode_utf8(Bytes b) {
    const std::uint8_t lead = b[0];
    std::size_t continuations = 0;
    char32_t code_point = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        code_point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        code_point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return {Utf8::invalid, 1};
    }
    for (std::size_t i = 1; i <= continuations; ++i) {
        if (i >= b.size()) return {Utf8::partial, b.size()};
        if (b[i] < low || b[i] > high) return {Utf8::invalid, i};
        low = 0x80;
        high = 0xBF;
        code_point = (code_point << 6) | (b[i] & 0x3F);
    }
    return {Utf8::valid, continuations + 1, code_point};
}

// The glyph of a control code types that code only where the line editor takes the code as a
// character (Ctrl-A, Ctrl-D, ...). A pasted heart or note must not break the run, end the line
// or erase it, as its code (03h, 0Dh) would from the keyboard.
bool typable_glyph(std::uint8_t b) {
    constexpr std::uint32_t line_codes = (1u << 0x01) | (1u << 0x04) | (1u << 0x0F) | (1u << 0x10) |
                                         (1u << 0x11) | (1u << 0x13) | (1u << 0x16) | (1u << 0x17) |
                                         (1u << 0x18) | (1u << 0x19) | (1u << 0x1A);
    return b >= 0x20 || ((line_codes >> b) & 1u) != 0;
}

Match match_character(Bytes b, const MatchContext& ctx) {
    if (ctx.codeset == InputCodeset::cp437) return complete(1, PcKey{b[0], 0});
    const Utf8 u = decode_utf8(b);
    if (u.status == Utf8::partial && ctx.more_may_follow) return wait_for_more();
    if (u.status != Utf8::valid) return complete(u.length, keys::untypable_key);
    const std::optional<std::uint8_t> byte = cp437_from_unicode(u.code_point);
    return complete(u.length, byte && typable_glyph(*byte) ? PcKey{*byte, 0} : keys::untypable_key);
}

// ---- Parameters of CSI and SS3 ---------------------------------------------------------------

bool is_parameter(std::uint8_t c) {
    return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(std::uint8_t c) {
    return c >= 0x20 && c <= 0x2F;
}
// rxvt ends Shift-modified keys with $, which ECMA-48 counts as an intermediate byte.
bool is_final(std::uint8_t c) {
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}

struct Parameters {
    std::array<int, 4> values{};
    std::size_t count = 0;
    bool private_marker = false;  // ESC [ ? ..., ESC [ > ...: replies, not keys
    bool foreign = false;         // intermediates, sub-parameters, too many values
};

Parameters parse_parameters(Bytes body) {
    Parameters p;
    if (body.empty()) return p;
    p.count = 1;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const std::uint8_t c = body[i];
        if (c >= '0' && c <= '9') {
            int& v = p.values[p.count - 1];
            if (v < 10000) v = v * 10 + (c - '0');
        } else if (c == ';') {
            if (p.count == p.values.size()) {
                p.foreign = true;
                return p;
            }
            ++p.count;
        } else if (c >= 0x3C && c <= 0x3F && i == 0) {
            p.private_marker = true;
        } else {
            p.foreign = true;
        }
    }
    return p;
}

// The modifiers of a parameter m: the bits of m - 1 (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
keys::Modifiers modifiers_of(int m) {
    return m <= 1 ? 0 : static_cast<keys::Modifiers>((m - 1) & 0x0F);
}

keys::Modifiers last_modifiers(const Parameters& p) {
    return p.count == 0 ? 0 : modifiers_of(p.values[p.count - 1]);
}

// What a numbered key's final says: ~ plain, and rxvt's $ Shift, ^ Ctrl, @ Ctrl and Shift.
keys::Modifiers final_modifiers(std::uint8_t final_byte) {
    switch (final_byte) {
        case '$':
            return keys::shift;
        case '^':
            return keys::ctrl;
        case '@':
            return keys::ctrl | keys::shift;
        default:
            return 0;
    }
}

std::optional<PcKey> key_of(std::optional<keys::SequenceKey> key, keys::Modifiers modifiers) {
    if (!key) return std::nullopt;
    return keys::pc_key(*key, modifiers);
}

// ---- Escape sequences ------------------------------------------------------------------------

Match csi_key(Bytes body, std::uint8_t final_byte, std::size_t length, keys::Modifiers extra) {
    const Parameters p = parse_parameters(body);
    if (final_byte == 'R' && p.count == 2 && !p.foreign) {
        // xterm's Ctrl-F3 is ESC [ 1;5R: a report of row 1 looks the same. No report is ever
        // asked for, so a row-1 form with a modifier is the key; any other is a stray report.
        const bool f3 =
            !p.private_marker && p.values[0] == 1 && p.values[1] >= 2 && p.values[1] <= 16;
        if (!f3) return complete(length, std::nullopt);
    }
    if (p.private_marker || p.foreign) return complete(length, std::nullopt);
    std::string whole(body.begin(), body.end());
    whole += static_cast<char>(final_byte);
    if (const auto key = keys::whole_csi_key(whole)) return complete(length, key_of(key, extra));
    switch (final_byte) {
        case '~':
        case '^':
        case '$':
        case '@': {
            if (p.count == 0) return complete(length, std::nullopt);
            keys::Modifiers m = extra | final_modifiers(final_byte);
            if (final_byte == '~' && p.count >= 2) m |= modifiers_of(p.values[1]);
            return complete(length, key_of(keys::numbered_key(p.values[0]), m));
        }
        default:
            return complete(length,
                            key_of(keys::csi_letter_key(final_byte), extra | last_modifiers(p)));
    }
}

Match match_linux_console(Bytes b, const MatchContext& ctx, keys::Modifiers extra) {
    if (b.size() == 3) return ctx.more_may_follow ? wait_for_more() : complete(3, std::nullopt);
    if (b[3] < 0x40 || b[3] > 0x7E) return complete(3, std::nullopt);
    return complete(4, key_of(keys::linux_console_key(b[3]), extra));
}

// ESC [ ...: b[0] is ESC, b[1] is [.
Match match_csi(Bytes b, const MatchContext& ctx, keys::Modifiers extra) {
    if (b.size() == 2) {
        return ctx.more_may_follow ? wait_for_more() : complete(2, keys::alt_key('['));
    }
    if (b[2] == '[') return match_linux_console(b, ctx, extra);
    for (std::size_t i = 2; i < b.size(); ++i) {
        const std::uint8_t c = b[i];
        if (is_final(c)) return csi_key(b.subspan(2, i - 2), c, i + 1, extra);
        // Any other byte is not part of a sequence: what came before it is dropped, and the
        // byte is a key of its own.
        if (!is_parameter(c) && !is_intermediate(c)) return complete(i, std::nullopt);
    }
    return ctx.more_may_follow ? wait_for_more() : complete(b.size(), std::nullopt);
}

// ESC O ...: b[0] is ESC, b[1] is O. A few terminals put the modifier in: ESC O 5 A.
Match match_ss3(Bytes b, const MatchContext& ctx, keys::Modifiers extra) {
    if (b.size() == 2) {
        return ctx.more_may_follow ? wait_for_more() : complete(2, keys::alt_key('O'));
    }
    for (std::size_t i = 2; i < b.size(); ++i) {
        const std::uint8_t c = b[i];
        if (c >= 0x40 && c <= 0x7E) {
            const Parameters p = parse_parameters(b.subspan(2, i - 2));
            if (p.private_marker || p.foreign) return complete(i + 1, std::nullopt);
            std::optional<keys::SequenceKey> key = keys::ss3_letter_key(c);
            // A modifier sent in the sequence (ESC O 2 D) replaces the one the final implies.
            if (key && p.count > 0) key->implied = 0;
            return complete(i + 1, key_of(key, extra | last_modifiers(p)));
        }
        if ((c < '0' || c > '9') && c != ';') return complete(i, std::nullopt);
    }
    return ctx.more_may_follow ? wait_for_more() : complete(b.size(), std::nullopt);
}

// ESC ESC ...: Alt with a sequence (rxvt's Alt-Up is ESC ESC [ A), or Esc typed twice.
Match match_alt_sequence(Bytes b, const MatchContext& ctx) {
    if (b.size() == 2) return ctx.more_may_follow ? wait_for_more() : complete(1, keys::escape_key);
    if (b[2] != '[' && b[2] != 'O') return complete(1, keys::escape_key);
    Match inner = b[2] == '[' ? match_csi(b.subspan(1), ctx, keys::alt)
                              : match_ss3(b.subspan(1), ctx, keys::alt);
    if (inner.partial) return inner;
    // No sequence followed the introducer: the first ESC was the Esc key.
    if (inner.length <= 2) return complete(1, keys::escape_key);
    ++inner.length;
    return inner;
}

// ESC and a character beyond ASCII: Alt with a key the PC keyboard does not have.
Match match_alt_character(Bytes b, const MatchContext& ctx) {
    if (ctx.codeset == InputCodeset::cp437) return complete(2, std::nullopt);
    const Utf8 u = decode_utf8(b.subspan(1));
    if (u.status == Utf8::partial && ctx.more_may_follow) return wait_for_more();
    return complete(1 + u.length, std::nullopt);
}

Match match_escape(Bytes b, const MatchContext& ctx) {
    if (b.size() == 1) return ctx.more_may_follow ? wait_for_more() : complete(1, keys::escape_key);
    const std::uint8_t second = b[1];
    if (second == '[') return match_csi(b, ctx, 0);
    if (second == 'O') return match_ss3(b, ctx, 0);
    if (second == esc) return match_alt_sequence(b, ctx);
    if (second >= 0x80) return match_alt_character(b, ctx);
    if (const std::optional<PcKey> k = keys::alt_key(second)) return complete(2, k);
    // A control byte that the PC gives no Alt key for: Esc, then that key. Ctrl-C right
    // after Esc still breaks.
    return complete(1, keys::escape_key);
}

Match match_key(Bytes b, const MatchContext& ctx) {
    if (b[0] == esc) return match_escape(b, ctx);
    if (b[0] < 0x80) return complete(1, keys::ascii_key(b[0]));
    return match_character(b, ctx);
}

// The bytes that could still be a key typed by hand: a lone ESC, ESC [, ESC O, ESC ESC.
bool typed_by_hand(const std::vector<std::uint8_t>& pending) {
    return pending.size() <= 2 && pending[0] == esc;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, Clock::time_point now) {
    tick(now);
    last_byte_ = now;
    if (skipping_sequence_) {
        if (is_parameter(byte) || is_intermediate(byte)) return;
        skipping_sequence_ = false;
        if (is_final(byte)) return;
    }
    pending_.push_back(byte);
    settle(false);
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
    for (const char c : bytes) feed(static_cast<std::uint8_t>(c), now);
}

void KeyDecoder::tick(Clock::time_point now) {
    const std::optional<Clock::time_point> due = deadline();
    if (!due || now < *due) return;
    skipping_sequence_ = false;
    settle(true);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
    if (skipping_sequence_) return last_byte_ + sequence_timeout;
    if (pending_.empty()) return std::nullopt;
    return last_byte_ + (typed_by_hand(pending_) ? escape_timeout : sequence_timeout);
}

std::optional<PcKey> KeyDecoder::next() {
    if (keys_.empty()) return std::nullopt;
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::settle(bool expired) {
    std::size_t start = 0;
    while (start < pending_.size()) {
        const MatchContext ctx{codeset_, !expired};
        const Match m = match_key(Bytes(pending_).subspan(start), ctx);
        if (m.partial) {
            if (pending_.size() - start >= longest_sequence) {
                skipping_sequence_ = true;
                start = pending_.size();
            }
            break;
        }
        start += m.length;
        if (m.key) keys_.push_back(*m.key);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace briskelm
