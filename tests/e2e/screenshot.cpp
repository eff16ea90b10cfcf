// Draws the README's picture of a run, docs/screen.svg (make screenshot):
//   briskelm_screenshot OUTPUT.svg
#include <exception>
#include <filesystem>
#include <iostream>

#include "e2e/readme_screen.h"
#include "e2e/temp_dir.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: briskelm_screenshot OUTPUT.svg\n";
        return 2;
    }
    try {
        briskelm::e2e::write_file(argv[1], briskelm::e2e::readme_screen_svg());
    } catch (const std::exception& e) {
        std::cerr << "briskelm_screenshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
