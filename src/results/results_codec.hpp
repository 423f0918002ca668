// A source's results as bytes, and back: what lets a run keep the results
// of a source in the project index (--db) and use them in a later run in
// place of preprocessing and scanning the source again.  The value is
// stored whole, as a worker made it before its turn (the files of its
// steps, the work file among them, with their bytes; the include list and
// definitions; the macro facts; the function walk, the figures, the
// identifiers; the site's lines), so that the turn that takes it back does
// exactly what it would with the value the worker made.
//
// The bytes are compressed with zlib behind a short header (a mark, the
// format's version, the length before compression).  Decoding checks every
// length and count against the bytes there are: a blob that is damaged,
// cut short or of another version is refused (nullopt), never read past
// its end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "results/source_results.hpp"

namespace quorix::results {

// The format's version: it goes up whenever a field is added or changes.
inline constexpr unsigned RESULTS_FORMAT_VERSION = 5;

// What is stored: the whole value, or the value without the bytes of its
// files, which are most of its bytes.  Lean, every listing (the
// conditional listing, the check report, the include tree, the nesting
// listing, the per-file cross-reference) comes back as its size and
// SHA-256: a run leaves it as it stands on disk when it does, as the run
// before wrote it; the conditional listing, which reads the source alone,
// and the include tree, which reads the include list alone, are made again
// otherwise, and a source with any other listing not standing is done
// again in full.  The work file comes back as its size (see
// platform::CapturedOutputFiles::File::left_out): only a step redone in
// the source's turn reads it, and the turn makes it again when one needs
// it, with the macro facts of the preprocessing, which only such a step
// reads and which are left out with it.
enum class Form { Whole, Lean };

// The #define directives of a source, most of them those of headers many
// sources read, may be kept apart: the value then holds, for each file the
// source opened (each time it opened one), the key of the list of the
// definitions it met there, and the lists are kept once by key, for every
// source that has the same.  A key is given by key_of from the list's
// bytes (a digest of them: the same key tells the same bytes).
struct SharedParts {
    std::function<std::string(std::string_view bytes)> key_of;
    std::unordered_map<std::string, std::string> parts;  // the bytes, by key
};
// The bytes of the part a key names, or nullptr when none is kept.
using PartLookup = std::function<const std::string*(const std::string& key)>;

std::string encode_results(const SourceResults& results, Form form = Form::Whole, SharedParts* shared = nullptr);
// A value that names a part parts does not give (or gives damaged) is
// refused as a damaged blob is.  With Definitions::Later the #define
// directives kept apart are not read, only the parts they name asked for:
// they are kept undecoded in the value (SourceResults::MadeForRun) until
// take_back_definitions reads them, for a run that needs them.
enum class Definitions { Now, Later };
std::optional<SourceResults> decode_results(std::string_view bytes, const PartLookup& parts = {},
                                            Definitions when = Definitions::Now);
// Reads the definitions decode_results left for later into the value;
// false when they are damaged (the value then has none).  Nothing to do
// for a value with none left.
bool take_back_definitions(SourceResults& results);

// The plain codec under the compression, for strings of any kind: a list
// of texts as one blob and back (the index keeps a source's lookups so).
std::string encode_texts(const std::vector<std::string>& texts);
std::optional<std::vector<std::string>> decode_texts(std::string_view bytes);

// A list of pairs of paths, a path asked and the path found for it (empty:
// none), as the index keeps a source's lookups: most paths asked begin as
// the one before does, and most found are none or the path asked, so each
// is kept as what differs.  A list of an odd count is not encoded (empty).
std::string encode_lookups(const std::vector<std::string>& pairs);
std::optional<std::vector<std::string>> decode_lookups(std::string_view bytes);

// A list of numbers in ascending order, each once, as the index keeps the
// numbers of a source's lookups: the first, then each one's distance from
// the one before.  A list out of order is not encoded (empty).
std::string encode_numbers(const std::vector<std::uint64_t>& ascending);
std::optional<std::vector<std::uint64_t>> decode_numbers(std::string_view bytes);

}  // namespace quorix::results
