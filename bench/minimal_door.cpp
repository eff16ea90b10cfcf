// The yardstick for whole-process runs: the least C++ program that does what a redirected
// BRISKELM run does with a plain name on standard input. It writes the same bytes to standard
// output and the same DOOR.SYS, and nothing else: no screen, no editing, no error handling
// beyond giving up. bench/whole_run.sh checks that its output and DOOR.SYS match BRISKELM's
// byte for byte before it compares the two.
#include <cstdio>
#include <ctime>
#include <string>

namespace {

const std::string rule(80, '\xC4');  // the rule line of the title block, in code page 437

// What the run writes before it reads the name: the title block as redirected output has it
// (positions become nothing, colours are not shown) and the question.
std::string head() {
    return rule + "\r\n" + "                             BRISKELM\r\n" + "version 1.0\r\n" +
           "\r\n" + "                   Copyright (c) Dec 2026 Briskelm Software\r\n" +
           "Made by Tova Lindqvist\r\n" + "                              All rights reserved.\r\n" +
           rule + "\r\n" + "What is your name? :";
}

// The line up to its carriage return, or to the end of the input.
std::string read_name() {
    std::string name;
    for (int c; (c = std::getchar()) != EOF && c != '\r';) name += static_cast<char>(c);
    return name;
}

std::string upper_case(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string today_mm_dd_yy() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
}

std::string door_sys(const std::string& name) {
    const std::string lines[] = {"COM0:",
                                 "0",
                                 "8",
                                 "1",
                                 "0",
                                 "Y",
                                 "N",
                                 "Y",
                                 "N",
                                 upper_case(name),
                                 "BRISKELM drop maker, Briskelm Software",
                                 "123-456-7890",
                                 "123-456-7890",
                                 "MOONKITE",
                                 "255",
                                 "871",
                                 today_mm_dd_yy(),
                                 "13581",
                                 "226",
                                 "GR",
                                 "24",
                                 "N",
                                 "ABCDEFHIJKLMNOPQRSTUVWXYZ",
                                 "1",
                                 "12/31/99",
                                 "1",
                                 "X",
                                 "2",
                                 "1",
                                 "0",
                                 "999999",
                                 "09/09/09"};
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

void put(std::FILE* out, const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

}  // namespace

int main() {
    put(stdout, head());
    std::fflush(stdout);  // the question is out before the name is read
    const std::string name = read_name();
    put(stdout, name + "\r\n\r\nMaking DOOR.SYS file...");
    std::FILE* file = std::fopen("DOOR.SYS", "wb");
    if (file == nullptr) return 1;
    put(file, door_sys(name));
    if (std::fclose(file) != 0) return 1;
    put(stdout, " Done...\r\n");
#ifdef MINIMAL_ENDS_BY_EXCEPTION
    // bench/memory_by_mapping.sh: what the one exception costs by which BRISKELM ends a run.
    struct Ending {};
    try {
        throw Ending{};
    } catch (const Ending&) {
    }
#endif
    return 0;
}
