// The caller's side of a telnet connection to a door, as a common telnet client speaks it: the
// door's negotiation answered (ECHO, SUPPRESS-GO-AHEAD and BINARY accepted, the window's size
// by NAWS, the terminal's type by TERMINAL-TYPE, every other option refused), its commands
// taken out of what the screen shows, and the keys typed sent in telnet's form. Spoken through
// libtelnet; no descriptor is read or written here, the relay moves the bytes.
#pragma once

#include <string>
#include <string_view>

#include "terminal/terminal_size.h"

struct telnet_t;
union telnet_event_t;

namespace briskelm {

class TelnetCaller {
public:
    // terminal_type: the answer to TERMINAL-TYPE; size: the window NAWS gives.
    TelnetCaller(std::string terminal_type, TerminalSize size);
    ~TelnetCaller();
    TelnetCaller(const TelnetCaller&) = delete;
    TelnetCaller& operator=(const TelnetCaller&) = delete;

    // Bytes from the door: appends to shown what its screen gets (commands taken out, a doubled
    // FFh as one), and to to_door the answers to its negotiation.
    void from_door(std::string_view bytes, std::string& shown, std::string& to_door);
    // Keys typed, for the door: FFh doubled, and Enter (CR) as CR NUL until the door has agreed
    // to binary from the caller, then as CR alone.
    void typed(std::string_view keys, std::string& to_door);
    // The window's new size, sent when the door has asked for NAWS.
    void resized(TerminalSize size, std::string& to_door);

    bool sends_binary() const { return sends_binary_; }
    bool reports_window_size() const { return reports_window_size_; }

private:
    static void on_event(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void send_window_size();

    telnet_t* telnet_ = nullptr;
    std::string terminal_type_;
    TerminalSize size_;
    bool sends_binary_ = false;
    bool reports_window_size_ = false;
    // Where the events of the call under way put their bytes.
    std::string* shown_ = nullptr;
    std::string* to_door_ = nullptr;
};

}  // namespace briskelm
