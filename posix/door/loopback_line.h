// A socket door's line: a connected TCP pair on 127.0.0.1, as boards make one for their native
// doors. The run keeps one end and relays it to the user's terminal; the door inherits the other.
#pragma once

#include <functional>

namespace briskelm {

class LoopbackLine {
public:
    // Listens on 127.0.0.1 with a port of the kernel's choice, connects to it, and takes the
    // one connection that is the run's own: one whose peer is the run's connecting socket, by
    // its port. Every other connection that reached the port first is closed unanswered, so no
    // other local process can take the door's line. The listening socket is closed at once.
    // Both ends are closed on exec. errno is kept in error() when it fails; is_open() is false
    // then. after_listen, for the tests, runs with the port between listen and connect.
    explicit LoopbackLine(const std::function<void(int port)>& after_listen = {});
    ~LoopbackLine();
    LoopbackLine(const LoopbackLine&) = delete;
    LoopbackLine& operator=(const LoopbackLine&) = delete;

    bool is_open() const { return own_end_ >= 0 && door_end_ >= 0; }
    int error() const { return error_; }
    // The run's end, non-blocking.
    int own_end() const { return own_end_; }
    // The end the door inherits (the accepted one, as a board hands it over).
    int door_end() const { return door_end_; }
    // Connections refused because they were not the run's own.
    int refused() const { return refused_; }
    // The run keeps no descriptor of the door's end once the door holds it, so that the door's
    // end of the line closes with the door.
    void close_door_end();
    // The carrier lost: the run's end shut down both ways and closed, so that the door reads
    // the end of its input and its writes fail.
    void hang_up();

private:
    int own_end_ = -1;
    int door_end_ = -1;
    int error_ = 0;
    int refused_ = 0;
};

}  // namespace briskelm
