// Sizes and limits that the program's behaviour makes visible: identifier
// lengths, list capacities, fixed piece lengths of line reading.  Paths and
// names that only had to fit a field are held whole in std::string instead.
#pragma once

namespace quorix {

inline constexpr int MAX_NAME_LENGTH = 31;       // identifiers: 30 characters and '#'
inline constexpr int MAX_KEYWORDS = 200;
inline constexpr int MAX_INCLUDE_PATHS = 10;
inline constexpr int MAX_LISTED_FUNCTIONS = 30;
inline constexpr int MAX_TREE_DEPTH = 99;
inline constexpr int CONFIG_PIECE_BYTES = 79;    // one read of a configuration or list line
inline constexpr int COMMENT_BUFFER_SIZE = 150;  // 149 characters of comment text
inline constexpr int MAX_LISTING_DEPTH = 19;
inline constexpr unsigned MAX_JOBS = 256;        // sources prepared at a time (--jobs)

inline constexpr const char* DEFAULT_COMBINED_NAME = "QUORIX";
inline constexpr const char* CONFIG_FILE_NAME = "QUORIX.CFG";
inline constexpr const char* WORK_FILE_NAME = "QUORIX.TMP";

}  // namespace quorix
