// The marking of the main sequence's service calls, and the catching of every ending.
#include "runtime/frame.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "runtime/run_step.h"

namespace briskelm {
namespace {

// Checks two layers. Frame::call marks the offset of a service call, runs the service and hands
// back its result; run_step turns a step's return, or what it throws, into an Ending value. The
// two meet where an error leaves a call through run_step and the marked site must still be
// readable.
TEST(FrameCall, EachCallNamesItsOwnSite) {
    Frame frame(false, false);
    EXPECT_EQ(frame.call(0x0010, [] { return 42; }), 42);
    EXPECT_EQ(frame.call_site(), (CallSite{main_code_segment, 0x0010}));
    frame.call(0x0024, [] {});
    EXPECT_EQ(frame.call_site(), (CallSite{main_code_segment, 0x0024}));
}

// The site is read from inside the service, so it has to be set before the service starts, not
// once it has returned.
TEST(FrameCall, ServicesCalledByAServiceKeepTheMainSequencesSite) {
    Frame frame(false, false);
    // The service's own helpers do not mark calls; only the main sequence does.
    frame.call(0x0031, [&] { EXPECT_EQ(frame.call_site().offset, 0x0031); });
}

// Leaving call by an exception must not clear the site, because the report is written after that
// and needs the address.
TEST(FrameCall, SiteOutlivesACallThatRaised) {
    Frame frame(false, false);
    const Ending ending =
        run_step([&] { frame.call(0x0042, [] { raise_error(error::disk_full); }); });
    EXPECT_EQ(ending.kind, Ending::Kind::error);
    EXPECT_EQ(frame.call_site().offset, 0x0042);
}

// A break carries key 0, so kind alone tells it from end_program. A thrown int has no exception
// base class to be caught by, yet it must come out as unexpected_failure too.
TEST(RunStep, TellsWhatEndedTheStep) {
    struct Case {
        const char* name;
        std::function<void()> step;
        Ending::Kind kind;
        ErrorKey key;
        int signal_number;
    };
    const Case cases[] = {
        {"returned", [] {}, Ending::Kind::none, 0, 0},
        {"end_program", [] { end_program(); }, Ending::Kind::program, 0, 0},
        {"raise_error", [] { raise_error(error::disk_full); }, Ending::Kind::error,
         error::disk_full, 0},
        {"end_on_break", [] { end_on_break(); }, Ending::Kind::user_break, 0, 0},
        {"signal", [] { throw SignalEnding{15}; }, Ending::Kind::signal, 0, 15},
        {"no memory", [] { throw std::bad_alloc(); }, Ending::Kind::error, error::out_of_memory, 0},
        {"a fault of the program", [] { throw std::logic_error("x"); }, Ending::Kind::error,
         unexpected_failure, 0},
        {"something that is no exception class", [] { throw 3; }, Ending::Kind::error,
         unexpected_failure, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending e = run_step(c.step);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.key, c.key);
        EXPECT_EQ(e.signal_number, c.signal_number);
    }
}

}  // namespace
}  // namespace briskelm
