// What the in-process benchmarks draw on: a Display that renders each present through the real
// Renderer and counts what would reach the terminal, and the screen of the run as it stands at
// the question.
#pragma once

#include <cstddef>
#include <string>

#include "app/title_block.h"
#include "console/console.h"
#include "core/display.h"
#include "core/screen.h"
#include "core/text.h"
#include "terminal/renderer.h"

namespace briskelm::bench {

// A terminal's side of the run without the terminal: every present renders one update of
// bytes, which the program's TerminalDisplay would hand to the terminal in one write.
class RenderingDisplay : public Display {
public:
    RenderingDisplay() { renderer.set_terminal_size({25, 80}); }
    void present(const Screen& screen) override {
        ++presents;
        const std::string update = renderer.render(screen);
        // An empty update is never written: the terminal sees nothing of it.
        if (!update.empty()) ++writes;
        bytes += update.size();
    }
    void bell() override { ++bells; }

    Renderer renderer;
    std::size_t presents = 0;  // updates rendered, written or not
    std::size_t writes = 0;
    std::size_t bytes = 0;
    std::size_t bells = 0;
};

// Redirected standard output that goes nowhere.
class NoOutput : public ByteOutput {
public:
    void write(std::string_view) override {}
    void flush() override {}
};

// A Console over an 80x25 screen showing the title block and the question, with the cursor
// where the name is typed (row 8, column 21).
struct QuestionScreen {
    QuestionScreen() : screen(25, 80), console(screen, display, output) {
        console.start_console(false);
        draw_title_block(console);
        console.set_colour(13, 0);
        console.write_text(Text("What is your name? :"));
        console.set_colour(12, 0);
        console.present();
    }

    Screen screen;
    RenderingDisplay display;
    NoOutput output;
    Console console;
};

}  // namespace briskelm::bench
