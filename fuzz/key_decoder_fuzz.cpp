// The terminal key decoder over arbitrary bytes arriving at arbitrary times.
//
// Input: one byte of settings (bit 0: the terminal sends code page 437 rather than UTF-8), then
// chunks: a head byte whose top three bits choose the time that passes before the chunk and
// whose low five bits are how many bytes follow, all arriving at that moment. A chunk of no
// bytes is time passing with nothing sent.
//
// Checked: the decoder never hangs, crashes or holds bytes past the end of the run; it waits
// exactly while it holds part of a key; no run of bytes gives more keys than bytes, or
// Ctrl-Break; printable bytes alone give no editing key (a paste cannot end, erase or break the
// line); with code page 437 and no ESC every byte is one key; and bytes that follow one another
// within the Esc timeout decode as if they had arrived together.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "terminal/key_decoder.h"
#include "terminal/key_table.h"

namespace briskelm {
namespace {

using namespace std::chrono_literals;
using Clock = KeyDecoder::Clock;

// The pauses a chunk may follow: none, a fast line, either side of both timeouts, a long wait.
constexpr std::array<Clock::duration, 8> pauses = {
    0ms,
    1ms,
    KeyDecoder::escape_timeout - 1ms,
    KeyDecoder::escape_timeout,
    KeyDecoder::escape_timeout + 1ms,
    KeyDecoder::sequence_timeout - 1ms,
    KeyDecoder::sequence_timeout,
    10s,
};

struct Chunk {
    Clock::duration pause;  // since the chunk before
    std::string bytes;      // empty: only the time passes
};

struct Script {
    InputCodeset codeset = InputCodeset::utf8;
    std::vector<Chunk> chunks;
};

Script read_script(fuzz::FuzzInput& in) {
    Script script;
    script.codeset = (in.byte() & 1) != 0 ? InputCodeset::cp437 : InputCodeset::utf8;
    while (!in.empty()) {
        const std::uint8_t head = in.byte();
        script.chunks.push_back({pauses[head >> 5], std::string(in.take(head & 0x1F))});
    }
    return script;
}

// The control codes that the line editor takes as characters of the line.
bool line_character(std::uint8_t c) {
    constexpr std::uint32_t codes = (1u << 0x01) | (1u << 0x04) | (1u << 0x0F) | (1u << 0x10) |
                                    (1u << 0x11) | (1u << 0x13) | (1u << 0x16) | (1u << 0x17) |
                                    (1u << 0x18) | (1u << 0x19) | (1u << 0x1A);
    return c >= 0x20 || ((codes >> c) & 1u) != 0;
}

// Feeds the script and returns every key decoded. With `close_gaps`, a chunk that arrives less
// than the Esc timeout after the last byte arrives at the same moment as that byte instead;
// longer waits stay as they are, measured from the last byte.
std::vector<PcKey> decode(const Script& script, bool close_gaps) {
    KeyDecoder decoder(script.codeset);
    std::vector<PcKey> keys;
    auto collect = [&] {
        while (const std::optional<PcKey> key = decoder.next()) keys.push_back(*key);
    };
    Clock::time_point now{};        // as the script has it
    Clock::time_point last_byte{};  // as the script has it
    Clock::time_point at{};         // when the chunk is fed
    Clock::time_point fed_last_byte{};
    for (const Chunk& chunk : script.chunks) {
        now += chunk.pause;
        at = now;
        if (close_gaps) {
            const Clock::duration since = now - last_byte;
            at = fed_last_byte + (since < KeyDecoder::escape_timeout ? Clock::duration{} : since);
        }
        decoder.tick(at);
        if (!chunk.bytes.empty()) {
            decoder.feed(chunk.bytes, at);
            last_byte = now;
            fed_last_byte = at;
        }
        fuzz::require(decoder.partial() == decoder.deadline().has_value(),
                      "the decoder has a deadline exactly while it holds part of a key");
        collect();
    }
    decoder.tick(at + 1h);
    fuzz::require(!decoder.partial() && !decoder.deadline(),
                  "nothing is held once every deadline has passed");
    collect();
    return keys;
}

void check_keys(const Script& script, const std::vector<PcKey>& keys) {
    std::size_t bytes = 0;
    bool printable_only = true;  // no control byte, no ESC, no DEL (the Backspace key)
    for (const Chunk& chunk : script.chunks) {
        bytes += chunk.bytes.size();
        for (const char c : chunk.bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 0x20 || b == 0x7F) printable_only = false;
        }
    }
    fuzz::require(keys.size() <= bytes, "every key takes at least one byte");
    for (const PcKey& key : keys) {
        fuzz::require(key != ctrl_break_key, "no byte sequence is Ctrl-Break");
        if (printable_only) {
            fuzz::require(line_character(key.character) || key == keys::untypable_key,
                          "printable bytes give characters of the line, or the untypable key");
        }
    }
    if (script.codeset == InputCodeset::cp437 && printable_only) {
        fuzz::require(keys.size() == bytes, "a code page 437 byte is one key");
    }
}

}  // namespace
}  // namespace briskelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace briskelm;
    fuzz::FuzzInput in(data, size);
    const Script script = read_script(in);
    const std::vector<PcKey> keys = decode(script, false);
    check_keys(script, keys);
    fuzz::require(decode(script, true) == keys,
                  "bytes within the Esc timeout of each other decode as if they came at once");
    return 0;
}
