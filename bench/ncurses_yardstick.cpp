// A yardstick for the bytes BRISKELM sends to the terminal: the least ncurses program that draws
// the same first screen (the same texts, colours and positions: the title block and the question)
// and echoes typed characters behind the question in light red, drawing everything again on
// every KEY_RESIZE, as ncurses programs do, and ending on Enter. It is not the program: it
// writes no DOOR.SYS and has no line editor. Built only for bench/wire_bytes.
#include <curses.h>

#include <array>
#include <clocale>
#include <string>

namespace {

// PC colour numbers, and the ANSI index each is shown as (blue and red, cyan and brown trade
// places; 8-15 the bright colours).
constexpr int light_grey = 7, cyan = 3, red = 4, dark_grey = 8, light_cyan = 11, light_red = 12,
              light_magenta = 13;

short ansi(int pc) {
    constexpr std::array<short, 8> index = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<short>(index[static_cast<std::size_t>(pc % 8)] + (pc >= 8 ? 8 : 0));
}

// One colour pair for each PC foreground on black, numbered by the PC colour plus one.
chtype colour(int pc) {
    return COLOR_PAIR(pc + 1);
}

void text(int row, int column, int pc, const char* s) {
    attrset(colour(pc));
    mvaddstr(row - 1, column - 1, s);
}

// What has been typed, drawn again with the rest after a resize.
std::string name;

void draw() {
    erase();
    attrset(colour(light_grey));
    mvhline(0, 0, ACS_HLINE, 80);
    text(2, 30, light_cyan, "BRISKELM");
    text(2, 39, cyan, "version 1.0");
    text(4, 20, red, "Copyright (c) Dec 2026 Briskelm Software");
    // The credit, its colour alternating from piece to piece; a blank belongs to the letter
    // after it.
    constexpr std::array<const char*, 19> credit = {"M", "a", "d", "e",  " b", "y", " T",
                                                    "o", "v", "a", " L", "i",  "n", "d",
                                                    "q", "v", "i", "s",  "t"};
    move(4, 28);
    for (std::size_t i = 0; i < credit.size(); ++i) {
        attrset(colour(i % 2 == 0 ? light_cyan : light_grey));
        addstr(credit[i]);
    }
    text(6, 31, dark_grey, "All rights reserved.");
    attrset(colour(light_grey));
    mvhline(6, 0, ACS_HLINE, 80);
    text(8, 1, light_magenta, "What is your name? :");
    text(8, 21, light_red, name.c_str());
}

}  // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    for (int pc = 0; pc < 16; ++pc) init_pair(static_cast<short>(pc + 1), ansi(pc), COLOR_BLACK);
    bkgdset(' ' | colour(light_grey));
    draw();
    refresh();
    for (;;) {
        const int key = getch();
        if (key == '\r' || key == '\n' || key == ERR) break;
        if (key == KEY_RESIZE) {
            draw();
            refresh();
        } else if (key >= 0x20 && key < 0x7F) {
            name += static_cast<char>(key);
            addch(static_cast<chtype>(key));
            refresh();
        }
    }
    endwin();
    return 0;
}
