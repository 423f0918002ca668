// What the project index (--db) keeps of one source's include list and
// #define directives, made from them alone, so that a worker makes it ahead
// of the source's turn and the turn only names the files: the files the
// source found, each once, and the directives of every file it read, each
// once, by the source's own numbers of those files.  The macros of each
// file come as a block of their lines too: a file whose block an earlier
// source met already adds nothing, and its macros are passed over whole;
// so are its includes, once the paths found are numbered for the run.
#pragma once

#include <cstdint>
#include <vector>

namespace quorix::index {

struct PreprocessedDigest {
    // The source's numbers of the files: 0 is the source itself, then each
    // file found, in the order first found.
    static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFFu;
    // By number from 1: the include record that found the file first
    // (found_records[0] is unused).
    std::vector<std::uint32_t> found_records{NOT_FOUND};
    // Made with the run's numbers of the paths found (FoundPaths): by the
    // same numbers, each path's number (found_numbers[0] is unused).
    std::vector<std::uint32_t> found_numbers;

    struct Include {
        std::uint32_t holder;  // the file that holds the #include
        int line;
        std::uint32_t record;  // the include record, for the name as written
        std::uint32_t found;   // NOT_FOUND when it was not found
    };
    std::vector<Include> includes;  // in the order of the records, each once

    struct Macro {
        std::uint32_t holder;
        int line;
        std::uint32_t definition;  // index into the definitions, for the name
    };
    std::vector<Macro> macros;  // in the order of the definitions, each place once

    // By file number: a block of items (for each of its macros its line;
    // with found_numbers, for each of its includes its line and the
    // number of the path found), in order, as a range of items, and a hash
    // of them.
    struct Block {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint64_t hash = 0;
    };
    struct Blocks {
        std::vector<Block> of_file;
        std::vector<std::uint64_t> items;
    };
    Blocks macro_blocks;
    Blocks include_blocks;  // none without found_numbers
};

}  // namespace quorix::index
