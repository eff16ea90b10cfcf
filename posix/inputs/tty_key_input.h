// Keys from the terminal: bytes read from its descriptor and decoded into PC keys.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/key_input.h"
#include "terminal/key_decoder.h"

namespace briskelm {

class TtyKeyInput : public KeyInput {
public:
    // fd: the terminal, in raw mode. repaint: called when SIGWINCH or SIGCONT asked for the
    // screen to be drawn again while a key was awaited.
    TtyKeyInput(int fd, InputCodeset codeset, std::function<void()> repaint = {});

    // A decoded key is queued, or bytes that make one are ready on the terminal now. A break or
    // termination signal counts too, so that the wait that follows can act on it.
    bool key_waiting() override;
    // Blocks until a key is decoded. SIGINT from outside gives Ctrl-Break; SIGTERM, SIGHUP and a
    // terminal that hung up throw SignalEnding; a read that fails otherwise raises "Device I/O
    // error", the run-time error of a device that fails, at this and every later call.
    std::optional<PcKey> wait_key() override;
    // Drops every key decoded and every byte ready now; a sequence under way is read to its end
    // first, so that none of it is left for the next reader of the terminal.
    void discard_waiting() override;
    bool failed() const override { return read_failed_; }
    bool redirected() const override { return false; }

private:
    // Reads what is there now (one read) into the decoder; notes a hang-up.
    void read_ready();
    // Reads into the decoder as long as bytes are ready and no key is decoded.
    void read_while_ready();
    bool byte_ready();
    // After a failed read: poll says the terminal's other side has hung up.
    bool other_side_gone();

    int fd_;
    KeyDecoder decoder_;
    std::function<void()> repaint_;
    bool hung_up_ = false;      // end of input, or the terminal is gone
    bool read_failed_ = false;  // a read failed with the terminal still there
};

}  // namespace briskelm
