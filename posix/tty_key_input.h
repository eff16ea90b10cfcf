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
    // terminal that hung up throw SignalEnding.
    std::optional<PcKey> wait_key() override;
    // Drops every key decoded and every byte ready now; a sequence under way is read to its end
    // first, so that none of it is left for the next reader of the terminal.
    void discard_waiting() override;
    bool redirected() const override { return false; }

private:
    // Reads what is there now (one read) into the decoder; notes a hang-up.
    void read_ready();
    // Reads into the decoder as long as bytes are ready and no key is decoded.
    void read_while_ready();
    bool byte_ready();

    int fd_;
    KeyDecoder decoder_;
    std::function<void()> repaint_;
    bool hung_up_ = false;  // end of input or a read error: the terminal is gone
};

}  // namespace briskelm
