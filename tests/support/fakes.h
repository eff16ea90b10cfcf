// In-memory stand-ins for the interfaces of core/, shared by the unit tests of every layer.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_output.h"
#include "core/display.h"
#include "core/key_input.h"
#include "core/screen.h"

namespace briskelm::test {

// Records every present and bell in order: "P" for a present, "B" for a bell.
class RecordingDisplay : public Display {
public:
    void present(const Screen& screen) override {
        events += 'P';
        last = screen;
        ++presents;
    }
    void bell() override {
        events += 'B';
        ++bells;
    }
    std::string events;
    std::optional<Screen> last;
    int presents = 0;
    int bells = 0;
};

// Standard output redirected to memory.
class StringOutput : public ByteOutput {
public:
    void write(std::string_view b) override { pending += b; }
    void flush() override {
        bytes += pending;
        pending.clear();
        ++flushes;
    }
    // Everything written, flushed or not.
    std::string all() const { return bytes + pending; }
    std::string bytes;    // what reached the operating system
    std::string pending;  // still buffered
    int flushes = 0;
};

// Keys given in advance. A key marked with a pause is not "waiting" until the editor has
// asked to wait for it, so tests can tell typed-ahead batches apart from keys typed one by one.
class ScriptedKeys : public KeyInput {
public:
    struct Entry {
        PcKey key;
        bool after_pause = false;
    };
    explicit ScriptedKeys(bool redirected_input = false) : redirected_(redirected_input) {}

    void type(const std::string& text, bool one_by_one = false) {
        for (unsigned char c : text) keys.push_back({PcKey{c, 0}, one_by_one});
    }
    void press(PcKey k, bool after_pause = false) { keys.push_back({k, after_pause}); }

    // As the real inputs answer: a key not marked with a pause is there; the end of redirected
    // input is there too (the wait returns at once), the end of the keyboard's script is not.
    bool key_waiting() override {
        if (keys.empty()) return redirected_;
        return !keys.front().after_pause;
    }
    std::optional<PcKey> wait_key() override {
        ++waits;
        if (keys.empty()) return std::nullopt;
        PcKey k = keys.front().key;
        keys.pop_front();
        return k;
    }
    void discard_waiting() override {
        ++discards;
        while (!keys.empty() && !keys.front().after_pause) keys.pop_front();
    }
    bool redirected() const override { return redirected_; }
    bool failed() const override { return keyboard_failed; }

    std::deque<Entry> keys;
    bool keyboard_failed = false;
    int waits = 0;
    int discards = 0;

private:
    bool redirected_;
};

// The text of one screen row (1-based), characters only.
inline std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= s.width; ++c) out += static_cast<char>(s.at(row, c).character);
    return out;
}

}  // namespace briskelm::test
