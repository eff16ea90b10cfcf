// The endings of a run through start_program: what each writes, the order of the closing
// sequence, the key prompt, and an error raised while the ending closes the files.
#include "runtime/start_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/file_system.h"
#include "files/output_files.h"
#include "runtime/report.h"
#include "support/fakes.h"

namespace briskelm {
namespace {

using briskelm::test::RecordingDisplay;
using briskelm::test::row_text;
using briskelm::test::ScriptedKeys;
using briskelm::test::StringOutput;
using Events = std::vector<std::string>;

// Files in memory whose writes and closes go into the run's event log; the writes of a file
// named in full_disk take nothing, as on a disk with no room left.
class LoggingFileSystem : public FileSystem {
public:
    explicit LoggingFileSystem(std::function<void(std::string)> log) : log_(std::move(log)) {}

    char current_drive() const override { return 'C'; }
    std::optional<Text> current_directory(char) const override { return Text("/run"); }
    OpenResult open_existing(char, const Text& path) override {
        const std::string name = base_name(path);
        if (!contents.contains(name)) return {FileStatus::not_found};
        return open(name);
    }
    OpenResult create(char, const Text& path) override {
        const std::string name = base_name(path);
        // The lookup alone makes an empty entry for a new name, which lets a later open_existing
        // find the file.
        contents[name];
        return open(name);
    }
    WriteResult write(FileHandle handle, std::string_view bytes) override {
        // The lookup throws for a handle that open never gave out, so a write to a made-up handle
        // ends the test instead of passing unseen.
        const std::string& name = names_.at(handle);
        if (full_disk.contains(name)) {
            log_("write failed " + name);
            // A full disk shows as a status of ok with 0 bytes taken, not as an error status. The
            // caller has to compare the count with what it sent to find out, and the tests below
            // expect disk_full from that.
            return {FileStatus::ok, 0};
        }
        log_("write " + name);
        contents[name] += bytes;
        return {FileStatus::ok, bytes.size()};
    }
    FileStatus truncate(FileHandle handle) override {
        contents[names_.at(handle)].clear();
        return FileStatus::ok;
    }
    // There is no position to move: write appends to the contents in any case.
    FileStatus seek_to_end(FileHandle) override { return FileStatus::ok; }
    FileStatus close(FileHandle handle) override {
        log_("close " + names_.at(handle));
        return FileStatus::ok;
    }
    DeviceInfo device_info(FileHandle) override { return {}; }

    std::set<std::string> full_disk;
    std::map<std::string, std::string> contents;

private:
    // Files are known by the part behind the last slash or backslash, so the tests can name them
    // without the drive's directory. A path with neither is taken whole, because npos + 1 wraps to
    // 0.
    static std::string base_name(const Text& path) {
        return path.substr(path.find_last_of("/\\") + 1);
    }
    // Each open gets a handle of its own, and names_ keeps the entries of closed ones. A file that
    // is closed and opened again thus has two handles that log the same name.
    OpenResult open(const std::string& name) {
        names_[next_handle_] = name;
        return {FileStatus::ok, next_handle_++};
    }

    std::function<void(std::string)> log_;
    std::map<FileHandle, std::string> names_;
    FileHandle next_handle_ = 5;
};

// Scripted keys whose discards and waits go into the event log; a wait may instead be ended by
// a signal.
class LoggingKeys : public ScriptedKeys {
public:
    explicit LoggingKeys(std::function<void(std::string)> log) : log_(std::move(log)) {}
    std::optional<PcKey> wait_key() override {
        // Logged before the signal is thrown, so that a wait cut short still stands in the event
        // log. A signal_during_wait of 0 means that no signal comes.
        log_("wait");
        if (signal_during_wait) throw SignalEnding{signal_during_wait};
        return ScriptedKeys::wait_key();
    }
    void discard_waiting() override {
        log_("discard");
        ScriptedKeys::discard_waiting();
    }
    int signal_during_wait = 0;

private:
    std::function<void(std::string)> log_;
};

// A run of the frame over a real Console on a recorded 80x25 screen. Every main sequence here
// first turns the function-key line on, so the moment restore_console turns it off again shows
// in the event log as "console restored".
struct Rig {
    RunResult run(bool input_redirected, bool output_redirected, const MainSequence& sequence) {
        // The pause and the put-back only log, so no test has to wait. The signal check reads
        // termination_signal when it is called, not when the services are built, which lets a step
        // set the signal in the middle of a run.
        RunServices services{console,
                             files,
                             keys,
                             input_redirected,
                             output_redirected,
                             [this] { log("pause"); },
                             [this] { log("put_back"); },
                             [this] { return termination_signal; }};
        return start_program(services, [&](Frame& frame) {
            frame.call(0x0008, [&] { console.set_function_key_line(true); });
            sequence(frame);
        });
    }

    void log(std::string event) {
        // The restoring itself sends no event; it is noticed at the next one, and "console
        // restored" is put in front of that. It would be missing if nothing were logged
        // afterwards, and put_back, which ends the sequence, sees to that. restore_logged keeps it
        // to one entry.
        if (!console.function_key_line() && !restore_logged) {
            restore_logged = true;
            events.push_back("console restored");
        }
        events.push_back(std::move(event));
    }

    // The main sequence's last step, from which on the event log is kept.
    void last_step(Frame& frame, std::uint16_t offset, const std::function<void()>& service) {
        frame.call(offset, [&] {
            // Cleared inside the call, just before the service runs, so that the closes logged
            // while the files were being made do not mix with those of the ending.
            events.clear();
            service();
        });
    }

    // Steps of a main sequence.
    void write_progress(Frame& frame) {
        frame.call(0x0010, [&] { console.write_text("Making DOOR.SYS file..."); });
    }
    // The line stays in the buffer of OutputFiles until the file is closed. Its write is therefore
    // logged during the ending, and a full disk raises its error there and not in this step.
    void open_with_a_line(Frame& frame, const char* name, int number) {
        frame.call(0x0020, [&] {
            files.open_for_output(name, number);
            files.write_line(number, "line");
        });
    }

    std::string row(int r) const {
        const std::string text = row_text(screen, r);
        // A blank row has no last character to cut behind, so npos is taken apart and gives an
        // empty string.
        const std::size_t end = text.find_last_not_of(' ');
        return end == std::string::npos ? "" : text.substr(0, end + 1);
    }

    Events events;
    bool restore_logged = false;
    int termination_signal = 0;  // what the run's signal check finds
    // The order of these members matters, since they are built from top to bottom: console is
    // given the three above it, and files is given file_system. The log also reads console and
    // events, so both have to stand before the fakes that write to it.
    Screen screen{25, 80};
    RecordingDisplay display;
    StringOutput output;
    Console console{screen, display, output};
    LoggingFileSystem file_system{[this](std::string e) { log(std::move(e)); }};
    OutputFiles files{file_system};
    LoggingKeys keys{[this](std::string e) { log(std::move(e)); }};
};

TEST(RunEnding, ErrorAtTheTerminalClosesFilesThenPromptsThenPutsBack) {
    Rig rig;
    rig.keys.type("ab");  // typed before the prompt: thrown away
    rig.keys.press(PcKey{'k', 0x25}, true);
    const RunResult result = rig.run(false, false, [&](Frame& frame) {
        rig.write_progress(frame);
        rig.open_with_a_line(frame, "DOOR.SYS", 1);
        rig.last_step(frame, 0x002C, [] { raise_error(error::disk_full); });
    });

    EXPECT_EQ(result.exit_code, 61);
    EXPECT_EQ(result.signal_number, 0);
    // The files are closed before the prompt, so their data is already written while the program
    // waits for a key. The discard comes after the pause and directly before the wait, so that
    // nothing typed up to then, such as "ab" here, answers the prompt.
    EXPECT_EQ(rig.events, (Events{"write DOOR.SYS", "close DOOR.SYS", "pause", "discard", "wait",
                                  "console restored", "put_back"}));
    EXPECT_EQ(rig.file_system.contents["DOOR.SYS"], "line\r\n");
    // The progress text leaves the cursor on row 1. The report's first CR LF takes it to row 2 and
    // the last one to row 3; the prompt goes one line further down, which leaves row 3 empty.
    EXPECT_EQ(rig.row(1), "Making DOOR.SYS file...");
    EXPECT_EQ(rig.row(2), "Disk full in module BRISKELM at address 1F3A:002C");
    EXPECT_EQ(rig.row(3), "");
    EXPECT_EQ(rig.row(4), "Hit any key to return to system");
    EXPECT_EQ(rig.console.cursor_row(), 5);
    EXPECT_EQ(rig.console.cursor_column(), 1);
    EXPECT_TRUE(rig.keys.keys.empty());
    EXPECT_EQ(rig.keys.waits, 1);
    // With output at the terminal the text goes to the screen alone, and standard output stays
    // empty.
    EXPECT_EQ(rig.output.all(), "");
}

TEST(RunEnding, BreakStandsBehindTheLineThenPrompts) {
    Rig rig;
    const RunResult result = rig.run(false, false, [&](Frame& frame) {
        frame.call(0x0010, [&] { rig.console.write_text("What is your name? :AB"); });
        frame.call(0x001C, [] { end_on_break(); });
    });
    EXPECT_EQ(result.exit_code, 130);
    // The first discard belongs to the break and the second to the prompt. A break with output
    // redirected, in the table further down, logs the first one only.
    EXPECT_EQ(rig.events,
              (Events{"discard", "pause", "discard", "wait", "console restored", "put_back"}));
    // Unlike a report, the break text has no line end in front or behind. It continues the input
    // line, and the prompt follows on the very next row.
    EXPECT_EQ(rig.row(1), "What is your name? :AB*Break*");
    EXPECT_EQ(rig.row(2), "Hit any key to return to system");
    EXPECT_EQ(rig.console.cursor_row(), 3);
}

TEST(RunEnding, PromptIsOnTheScreenBeforeThePause) {
    Rig rig;
    std::string shown_at_pause;
    // Built by hand and not through rig.run, because the pause has to look at the display here.
    // The last {} leaves the signal check empty.
    RunServices services{rig.console,
                         rig.files,
                         rig.keys,
                         false,
                         false,
                         [&] {
                             // Looks at the last picture presented, not at the screen in memory,
                             // which would hold the prompt even if it had not been shown yet.
                             if (rig.display.last) shown_at_pause = row_text(*rig.display.last, 4);
                         },
                         [] {},
                         {}};
    start_program(services, [](Frame& frame) { frame.call(0x0012, [] { raise_error(5); }); });
    // The prompt has 31 characters; the rest of the row is blank and is cut off.
    EXPECT_EQ(shown_at_pause.substr(0, 31), "Hit any key to return to system");
}

TEST(RunEnding, ConsoleNeverUsedIsLeftAlone) {
    Rig rig;
    int put_backs = 0;
    // rig.run cannot serve here: it turns the function-key line on first, and that already uses
    // the console. Nothing may be presented in such a run, but the terminal is still put back.
    RunServices services{rig.console,          rig.files, rig.keys, false, false, [] {},
                         [&] { ++put_backs; }, {}};
    const RunResult result =
        start_program(services, [](Frame& frame) { frame.call(0x0010, [] { end_program(); }); });
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(rig.console.used());
    EXPECT_EQ(rig.display.presents, 0);
    EXPECT_EQ(put_backs, 1);
}

// The status has to stay the 61 of disk_full. A 7, the status of out_of_memory, would mean that
// the bad_alloc from the display had replaced the error that ended the run.
TEST(RunEnding, TerminalIsPutBackEvenWhenTheScreenCannotBeShown) {
    struct FailingDisplay : Display {
        void present(const Screen&) override { throw std::bad_alloc(); }
        void bell() override {}
    };
    Screen screen{25, 80};
    FailingDisplay display;
    StringOutput output;
    Console console{screen, display, output};
    LoggingFileSystem file_system{[](std::string) {}};
    OutputFiles files{file_system};
    ScriptedKeys keys;
    int put_backs = 0;
    RunServices services{console, files, keys, false, false, [] {}, [&] { ++put_backs; }, {}};
    const RunResult result = start_program(services, [&](Frame& frame) {
        frame.call(0x0010, [&] { console.write_text("x"); });
        frame.call(0x0014, [] { raise_error(error::disk_full); });
    });
    EXPECT_EQ(result.exit_code, 61);
    EXPECT_EQ(put_backs, 1);
}

TEST(RunEnding, EndOfInputAnswersThePrompt) {
    Rig rig;  // no key at all: the wait ends with no value and the run still ends
    const RunResult result =
        rig.run(false, false, [](Frame& frame) { frame.call(0x0012, [] { raise_error(5); }); });
    EXPECT_EQ(result.exit_code, 5);
    EXPECT_EQ(rig.events.back(), "put_back");
    EXPECT_EQ(rig.row(4), "Hit any key to return to system");
    // The cursor moves below the prompt just as it does after a real key, so what is shown next
    // starts on a fresh line.
    EXPECT_EQ(rig.console.cursor_row(), 5);
}

TEST(RunEnding, AKeyboardThatFailedGetsNoPrompt) {
    Rig rig;
    rig.keys.keyboard_failed = true;
    const RunResult result = rig.run(false, false, [&](Frame& frame) {
        rig.last_step(frame, 0x0052, [] { raise_error(error::device_io_error); });
    });
    EXPECT_EQ(result.exit_code, 57);
    // The key and both handles would call for a prompt, but the failed keyboard drops all of it:
    // the pause and the discard are missing along with the wait.
    EXPECT_EQ(rig.events, (Events{"console restored", "put_back"}));
    EXPECT_EQ(rig.row(2), "Device I/O error in module BRISKELM at address 1F3A:0052");
    EXPECT_EQ(rig.row(4), "");
    EXPECT_EQ(rig.keys.waits, 0);
}

TEST(RunEnding, EachEndingWritesItsOwnTextAndFinishesOnce) {
    struct Case {
        const char* name;
        bool input_redirected;
        bool output_redirected;
        std::uint16_t offset;  // of the last step
        std::function<void()> last_step;
        // Empty for the cases with output at the terminal, even where a report is made, because
        // that report goes to the screen.
        std::string written;  // on standard output, after the progress message
        Events events;
        int exit_code;
        int signal_number = 0;
    };
    const Events closed_and_put_back{"write DOOR.SYS", "close DOOR.SYS", "console restored",
                                     "put_back"};
    // The start-up failure has no "console restored" among its events, since the function-key line
    // stays on. For a signal, exit_code stays 0 and signal_number alone tells the ending.
    const Case cases[] = {
        {"end_program", false, false, 0x0030, [] { end_program(); }, "", closed_and_put_back, 0},
        {"a main sequence that returns", false, false, 0x0030, [] {}, "", closed_and_put_back, 0},
        {"error, output redirected", false, true, 0x0030,
         [] { raise_error(error::file_not_found); },
         "\r\nFile not found in module BRISKELM at address 1F3A:0030\r\n", closed_and_put_back, 53},
        {"error, input redirected", true, false, 0x0030,
         [] { raise_error(error::input_past_end_of_file); }, "", closed_and_put_back, 62},
        {"break, output redirected",
         false,
         true,
         0x0030,
         [] { end_on_break(); },
         "*Break*",
         {"discard", "write DOOR.SYS", "close DOOR.SYS", "console restored", "put_back"},
         130},
        {"start-up failure: the message alone, the console left as it is",
         false,
         true,
         0x0030,
         [] { raise_error(error::first_start_up_failure); },
         "\r\nRequires DOS 2.10 or later\r\n",
         {"write DOOR.SYS", "close DOOR.SYS", "put_back"},
         1},
        {"no memory left", false, true, 0x0034, [] { throw std::bad_alloc(); },
         "\r\nOut of memory in module BRISKELM at address 1F3A:0034\r\n", closed_and_put_back, 7},
        {"a fault of the program", false, true, 0x0034, [] { throw std::runtime_error("?"); },
         "\r\nUnprintable error in module BRISKELM at address 1F3A:0034\r\n", closed_and_put_back,
         255},
        {"SIGTERM at the terminal: no prompt", false, false, 0x0030, [] { throw SignalEnding{15}; },
         "", closed_and_put_back, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // A key is ready in each case, so a prompt shown by mistake would not hang; it would show
        // as a wait and as extra events.
        rig.keys.press(PcKey{'k', 0x25}, true);
        const RunResult result = rig.run(c.input_redirected, c.output_redirected, [&](Frame& f) {
            rig.write_progress(f);
            rig.open_with_a_line(f, "DOOR.SYS", 1);
            rig.last_step(f, c.offset, c.last_step);
        });
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.signal_number, c.signal_number);
        EXPECT_EQ(rig.events, c.events);
        EXPECT_EQ(rig.keys.waits, 0);
        EXPECT_EQ(rig.file_system.contents["DOOR.SYS"], "line\r\n");
        const std::string progress = c.output_redirected ? "Making DOOR.SYS file..." : "";
        EXPECT_EQ(rig.output.all(), progress + c.written);
    }
}

// The error of the step is reported first, then the files are closed. B.TXT fails and leaves the
// table, disk_full is reported, and the closing goes on with what is left. The prompt comes once,
// after the second report.
TEST(RunEnding, ErrorWhileClosingIsReportedBelowAndTheClosingStartsOver) {
    struct Case {
        const char* name;
        bool output_redirected;
    };
    for (const Case c : {Case{"at the terminal", false}, Case{"output redirected", true}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.file_system.full_disk = {"B.TXT"};
        rig.keys.press(PcKey{'k', 0x25}, true);
        const RunResult result = rig.run(false, c.output_redirected, [&](Frame& frame) {
            rig.open_with_a_line(frame, "A.TXT", 1);
            rig.open_with_a_line(frame, "B.TXT", 2);
            rig.open_with_a_line(frame, "C.TXT", 3);
            rig.last_step(frame, 0x0040, [] { raise_error(error::illegal_function_call); });
        });
        // The status tells the last report shown.
        EXPECT_EQ(result.exit_code, 61);
        // Whichever way round the files are closed, the one behind B is closed only when the
        // closing starts over after B has failed and left the table.
        Events tail{"console restored", "put_back"};
        if (!c.output_redirected) tail.insert(tail.begin(), {"pause", "discard", "wait"});
        // Three files give six events, a write and a close for each, and the tail adds 2 or 5.
        // This has to stop the test on a mismatch, because the ranges below step six events in and
        // would run past the end of a shorter log.
        ASSERT_EQ(rig.events.size(), 6 + tail.size());
        Events closing(rig.events.begin(), rig.events.begin() + 6);
        // Sorted so that the test does not depend on the order in which the files are closed.
        // "write failed" comes last because a small f sorts behind the capital letters of the
        // names.
        std::sort(closing.begin(), closing.end());
        EXPECT_EQ(closing, (Events{"close A.TXT", "close B.TXT", "close C.TXT", "write A.TXT",
                                   "write C.TXT", "write failed B.TXT"}));
        EXPECT_EQ(Events(rig.events.begin() + 6, rig.events.end()), tail);
        EXPECT_EQ(rig.file_system.contents["A.TXT"], "line\r\n");
        EXPECT_EQ(rig.file_system.contents["C.TXT"], "line\r\n");

        const std::string first = "Illegal function call in module BRISKELM at address 1F3A:0040";
        // The address is that of the first report: the closing marks no call of its own, so the
        // site of the last step still stands.
        const std::string second = "Disk full in module BRISKELM at address 1F3A:0040";
        if (c.output_redirected) {
            // The CR LF that ends the first report and the one that starts the second leave an
            // empty line between them, the same gap as row 3 on the screen.
            EXPECT_EQ(rig.output.all(), "\r\n" + first + "\r\n\r\n" + second + "\r\n");
        } else {
            EXPECT_EQ(rig.row(2), first);
            EXPECT_EQ(rig.row(3), "");
            EXPECT_EQ(rig.row(4), second);
            EXPECT_EQ(rig.row(5), "");
            EXPECT_EQ(rig.row(6), "Hit any key to return to system");
            EXPECT_EQ(rig.keys.waits, 1);
        }
    }
}

TEST(RunEnding, ErrorWhileClosingAfterEndProgramBringsThePrompt) {
    Rig rig;
    // end_program alone would give status 0 and no prompt. The write that fails at the close turns
    // the run into one that ended in an error, with its report, status and prompt.
    rig.file_system.full_disk = {"A.TXT"};
    rig.keys.press(PcKey{'k', 0x25}, true);
    const RunResult result = rig.run(false, false, [&](Frame& frame) {
        rig.open_with_a_line(frame, "A.TXT", 1);
        rig.last_step(frame, 0x0050, [] { end_program(); });
    });
    EXPECT_EQ(result.exit_code, 61);
    EXPECT_EQ(rig.row(2), "Disk full in module BRISKELM at address 1F3A:0050");
    EXPECT_EQ(rig.row(4), "Hit any key to return to system");
    EXPECT_EQ(rig.keys.waits, 1);
}

TEST(RunEnding, SignalDuringTheKeyPromptStillPutsEverythingBack) {
    Rig rig;
    rig.keys.signal_during_wait = 1;
    const RunResult result =
        rig.run(false, false, [](Frame& frame) { frame.call(0x0012, [] { raise_error(5); }); });
    EXPECT_EQ(result.signal_number, 1);
    // The same events as for a prompt answered by a key: the exception out of the wait must not
    // skip the steps behind it.
    EXPECT_EQ(rig.events, (Events{"pause", "discard", "wait", "console restored", "put_back"}));
}

TEST(RunEnding, SignalDuringACallEndsTheRunOnceTheCallIsDone) {
    Rig rig;
    const RunResult result = rig.run(false, false, [&](Frame& frame) {
        rig.last_step(frame, 0x0020, [&] {
            // Opened within the last step, after the log has been cleared, so the close that
            // belongs to making the file is logged as well.
            rig.files.open_for_output("DOOR.SYS", 1);
            rig.termination_signal = 15;  // comes while the file is being written
            rig.files.write_line(1, "line 1");
            rig.files.write_line(1, "line 2");
        });
        // Must not get to run its service: the signal set during the call before it has ended the
        // run by then.
        frame.call(0x0030, [&] { rig.console.write_line(" Done..."); });
    });
    EXPECT_EQ(result.signal_number, 15);
    // Both lines have to be there, the second one too, although it was written after the signal
    // came. A signal does not cut a running call short.
    EXPECT_EQ(rig.file_system.contents["DOOR.SYS"], "line 1\r\nline 2\r\n");
    // Made (closed and opened again), then its lines written at the close, once the call is done.
    EXPECT_EQ(rig.events, (Events{"close DOOR.SYS", "write DOOR.SYS", "close DOOR.SYS",
                                  "console restored", "put_back"}));
    EXPECT_EQ(rig.row(1), "");  // " Done..." never shown
    EXPECT_EQ(rig.keys.waits, 0);
}

}  // namespace
}  // namespace briskelm
