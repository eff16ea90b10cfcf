// The key map documentation's tables, made from the decoder's and the line editor's own tables:
// every byte, Alt-prefixed byte and sequence that the decoder knows is fed to it, and what it
// gives is classified as the line editor does.
#pragma once

#include <string>
#include <vector>

namespace briskelm::keymap_doc {

// Cells are plain text in which `code spans` mark what is typed or sent.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// A table of the documentation by the name of its region in the documents.
struct GeneratedTable {
    std::string region;  // editing-keys, keys-without-function, function-keys
    Table table;
};

std::vector<GeneratedTable> keymap_tables();

}  // namespace briskelm::keymap_doc
