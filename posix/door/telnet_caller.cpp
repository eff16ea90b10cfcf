#include "posix/door/telnet_caller.h"

#include <libtelnet.h>

#include <algorithm>
#include <array>
#include <new>

namespace briskelm {
namespace {

// What the caller's client does with each option: "us" whether it will do it itself, "him"
// whether it lets the door do it. libtelnet refuses every option not listed.
constexpr std::array<telnet_telopt_t, 6> caller_options = {{
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},  // the door echoes the keys
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},   // no go-aheads either way
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
}};

unsigned char high_byte(int value) {
    return static_cast<unsigned char>((value >> 8) & 0xFF);
}
unsigned char low_byte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

TelnetCaller::TelnetCaller(std::string terminal_type, TerminalSize size)
    : telnet_(telnet_init(caller_options.data(), &TelnetCaller::on_event, 0, this)),
      terminal_type_(std::move(terminal_type)),
      size_(size) {
    if (telnet_ == nullptr) throw std::bad_alloc();
}

TelnetCaller::~TelnetCaller() {
    telnet_free(telnet_);
}

void TelnetCaller::on_event(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
    static_cast<TelnetCaller*>(self)->handle(*event);
}

void TelnetCaller::handle(const telnet_event_t& event) {
    switch (event.type) {
        case TELNET_EV_DATA:
            if (shown_ != nullptr) shown_->append(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_SEND:
            if (to_door_ != nullptr) to_door_->append(event.data.buffer, event.data.size);
            break;
        case TELNET_EV_DO:
            if (event.neg.telopt == TELNET_TELOPT_BINARY) sends_binary_ = true;
            if (event.neg.telopt == TELNET_TELOPT_NAWS) {
                reports_window_size_ = true;
                send_window_size();
            }
            break;
        case TELNET_EV_DONT:
            if (event.neg.telopt == TELNET_TELOPT_BINARY) sends_binary_ = false;
            if (event.neg.telopt == TELNET_TELOPT_NAWS) reports_window_size_ = false;
            break;
        case TELNET_EV_TTYPE:
            if (event.ttype.cmd == TELNET_TTYPE_SEND) {
                telnet_ttype_is(telnet_, terminal_type_.c_str());
            }
            break;
        default:  // the door's other commands have no effect on a caller's screen
            break;
    }
}

void TelnetCaller::send_window_size() {
    // Columns, then rows, each in two bytes; telnet_send doubles any FFh among them.
    const std::array<unsigned char, 4> window = {high_byte(size_.columns), low_byte(size_.columns),
                                                 high_byte(size_.rows), low_byte(size_.rows)};
    telnet_begin_sb(telnet_, TELNET_TELOPT_NAWS);
    telnet_send(telnet_, reinterpret_cast<const char*>(window.data()), window.size());
    telnet_finish_sb(telnet_);
}

void TelnetCaller::from_door(std::string_view bytes, std::string& shown, std::string& to_door) {
    shown_ = &shown;
    to_door_ = &to_door;
    telnet_recv(telnet_, bytes.data(), bytes.size());
    shown_ = nullptr;
    to_door_ = nullptr;
}

void TelnetCaller::typed(std::string_view keys, std::string& to_door) {
    to_door_ = &to_door;
    std::string_view rest = keys;
    while (!rest.empty()) {
        const std::size_t enter = rest.find('\r');
        const std::string_view run = rest.substr(0, enter);
        if (!run.empty()) telnet_send(telnet_, run.data(), run.size());  // FFh doubled
        if (enter == std::string_view::npos) break;
        // A bare CR is CR NUL outside binary, so that the door never takes it for CR LF.
        if (sends_binary_) {
            telnet_send(telnet_, "\r", 1);
        } else {
            telnet_send(telnet_, "\r\0", 2);
        }
        rest.remove_prefix(enter + 1);
    }
    to_door_ = nullptr;
}

void TelnetCaller::resized(TerminalSize size, std::string& to_door) {
    size_ = size;
    if (!reports_window_size_) return;
    to_door_ = &to_door;
    send_window_size();
    to_door_ = nullptr;
}

}  // namespace briskelm
