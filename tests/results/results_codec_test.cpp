// A source's results through the codec and back: every field of a value
// with every field set comes back as it was, and damaged bytes (cut short,
// changed, of another version, no blob at all) are refused, never read
// past their end.
#include "results/results_codec.hpp"

#include <zlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>

namespace quorix::results {
namespace {

// Puts the files in through add_made in the order given, and the tests below count on that order
// when they compare files by index.
platform::CapturedOutputFiles files_of(std::initializer_list<platform::CapturedOutputFiles::File> list) {
    platform::CapturedOutputFiles files;
    for (const auto& f : list) files.add_made(f);
    return files;
}

// Every field set, none to its start value.
SourceResults full_value() {
    SourceResults s;
    s.shown = "dir/a.c";
    s.conditional_listing = {true, files_of({{"out/a.MCR", false, "mcr\r\n"}})};
    // The private work file comes first and the listing second; the lean test looks them up by
    // these positions. The length 4 is passed because the literal holds a zero byte, and without
    // it the text would end after "w".
    s.preprocessed = {true, files_of({{"work/QUORIX.$$$", true, std::string("w\0rk", 4)}, {"out/a.ERR", false, "e"}})};
    s.include_tree = {true, files_of({{"out/a.ICT", false, "ict"}})};
    s.nesting = {true, files_of({{"out/a.NST", false, "nst"}})};
    // Two bytes outside ASCII and three letters make five bytes, the size the lean test expects
    // for this listing.
    s.function_xref = {true, files_of({{"out/a.XRF", false, "\x82\xa0xrf"}})};
    s.conditionals = {{3, 1, {5, 7}, 9}, {12, 2, {}, 0}};
    s.conditionals_listed = true;
    // The second include has an empty found path, which must come back empty and leave the record
    // in the list.
    s.includes = {{2, 1, "UTIL.H", "inc/util.h"}, {4, 2, "MISSING.H", ""}};
    s.macro_definitions.add("LIMIT", 3, 2, 1);
    s.macro_definitions.add("MAIN", 8, 1, 2);
    s.macro_definitions.add("BACK", 1, 3, 2);  // a line before the one of the definition before
    s.macro_facts.define("F", 10, true, "x", true);
    s.macro_facts.define("S", 11, false, "static", false);
    s.macro_facts.undefine("F", 20);
    s.work_file_made = true;
    s.functions_found = true;
    using Kind = analysis::FileFunctions::Kind;
    s.functions.names = {"main", "helper", "LONG_name"};
    s.functions.comments = {"/* c */"};
    // Five events of five different kinds, with flags and numbers that vary from one to the next,
    // so that fields swapped or shifted in the codec show up in same_event.
    s.functions.events = {{Kind::Comment, false, false, false, 1, 0, 0, 0, 0, 0},
                          {Kind::Definition, true, true, false, 4, 3, 9, 0, 0, 2},
                          {Kind::Name, false, false, true, 5, 0, 0, 2, 1, 1},
                          {Kind::MacroUse, false, false, true, 6, 0, 0, 1, 2, 2},
                          {Kind::Prototype, true, false, false, 2, 2, 0, 0, 1, 1}};
    s.functions.declared = {{"LIMIT", analysis::DeclaredName::Kind::Macro, 3, false},
                            {"count", analysis::DeclaredName::Kind::Variable, 2, true}};
    metrics::FunctionMetrics m{"main", "dir/a.c", true, true, 4, 3, 9, 7, 5, 2, 1, 3, 1, 2, 1, {{"helper", true}}};
    s.metrics = {m};
    s.xref_found = true;
    // "main" is added twice with "count" between, so one name has to come back with both its
    // lines, 4 and 9, and not as two names.
    s.xref.add("main", 4);
    s.xref.add("count", 2);
    s.xref.add("main", 9);
    s.trailing_comment = "/* last */";
    s.site_lines = {true, {{6, 8}}, {0, 1, 1, 0}, "out/a.ERR"};
    return s;
}

// Returns void because ASSERT_EQ needs that. A failed size check leaves only this helper, before
// the loop could index past the shorter list, and the calling test goes on with its other checks.
void expect_same_files(const CapturedStep& a, const CapturedStep& b) {
    EXPECT_EQ(a.made, b.made);
    ASSERT_EQ(a.files.files().size(), b.files.files().size());
    for (std::size_t i = 0; i < a.files.files().size(); ++i) {
        EXPECT_EQ(a.files.files()[i].path, b.files.files()[i].path);
        EXPECT_EQ(a.files.files()[i].is_private, b.files.files()[i].is_private);
        EXPECT_EQ(a.files.files()[i].bytes, b.files.files()[i].bytes);
    }
}

// Compares field by field, so a field added to Event goes unnoticed by the round trip until it is
// added here as well. The caller prints the index of an event that differs.
bool same_event(const analysis::FileFunctions::Event& a, const analysis::FileFunctions::Event& b) {
    return a.kind == b.kind && a.declared_static == b.declared_static && a.local == b.local &&
           a.open_paren == b.open_paren && a.line == b.line && a.name_line == b.name_line && a.end_line == b.end_line &&
           a.depth == b.depth && a.text == b.text && a.spelling == b.spelling;
}

bool same_metrics(const metrics::FunctionMetrics& a, const metrics::FunctionMetrics& b) {
    return a.name == b.name && a.file == b.file && a.file_local == b.file_local && a.own_scope == b.own_scope &&
           a.line == b.line && a.first_line == b.first_line && a.last_line == b.last_line && a.lines == b.lines &&
           a.statements == b.statements && a.max_depth == b.max_depth && a.parameters == b.parameters &&
           a.complexity == b.complexity && a.fan_in == b.fan_in && a.fan_out == b.fan_out &&
           a.max_if_depth == b.max_if_depth && a.callees == b.callees;
}

// Compares the facts by asking both values the same questions. F is defined at 10 and undefined at
// 20, S is defined at 11, and X is never defined; the lines asked lie before, on and after those
// points, which makes 18 questions in all.
void expect_same_facts(const MacroFacts& a, const MacroFacts& b) {
    for (const char* name : {"F", "S", "X"})
        for (int line : {0, 10, 11, 12, 20, 21}) {
            EXPECT_EQ(a.at(name, line).kind, b.at(name, line).kind) << name << line;
            EXPECT_EQ(a.at(name, line).makes_static, b.at(name, line).makes_static) << name << line;
            EXPECT_EQ(a.at(name, line).line, b.at(name, line).line) << name << line;
        }
    // The main definitions are a list of their own, which the questions above do not cover, so
    // names and lines are compared here in order.
    ASSERT_EQ(a.main_definitions().size(), b.main_definitions().size());
    for (std::size_t i = 0; i < a.main_definitions().size(); ++i) {
        EXPECT_EQ(a.main_definitions()[i].name, b.main_definitions()[i].name);
        EXPECT_EQ(a.main_definitions()[i].line, b.main_definitions()[i].line);
    }
}

// Names are matched by their number, not looked up by text, so the codec must also keep the order
// in which names were first added.
void expect_same_xref(const analysis::FileXref& a, const analysis::FileXref& b) {
    ASSERT_EQ(a.size(), b.size());
    std::vector<int> la, lb;
    for (std::uint32_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.name(i), b.name(i));
        a.lines_of(i, la);
        b.lines_of(i, lb);
        EXPECT_EQ(la, lb);
    }
}

// The #define directives of two values, one by one.
void expect_same_definitions(const preprocessor::MacroDefinitionList& x, const preprocessor::MacroDefinitionList& y) {
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // An entry's name is asked of the list that holds it, so each entry goes to its own list;
        // the two lists need not store their texts alike.
        EXPECT_EQ(x.name(x[i]), y.name(y[i])) << i;
        EXPECT_EQ(x[i].line, y[i].line) << i;
        EXPECT_EQ(x[i].depth, y[i].depth) << i;
        EXPECT_EQ(x[i].includes_before, y[i].includes_before) << i;
    }
}

// Encodes in the default form, which keeps the bytes of the files, and compares member by member.
// A new member of SourceResults needs a value in full_value that is not its start value, and a
// check here; otherwise its loss would pass unseen.
TEST(ResultsCodec, EveryFieldComesBack) {
    const SourceResults a = full_value();
    const std::optional<SourceResults> back = decode_results(encode_results(a));
    // Stops the test when decoding was refused, since the optional is dereferenced on the next
    // line.
    ASSERT_TRUE(back);
    const SourceResults& b = *back;
    EXPECT_EQ(a.shown, b.shown);
    expect_same_files(a.conditional_listing, b.conditional_listing);
    expect_same_files(a.preprocessed, b.preprocessed);
    expect_same_files(a.include_tree, b.include_tree);
    expect_same_files(a.nesting, b.nesting);
    expect_same_files(a.function_xref, b.function_xref);
    ASSERT_EQ(a.conditionals.size(), b.conditionals.size());
    for (std::size_t i = 0; i < a.conditionals.size(); ++i) {
        EXPECT_EQ(a.conditionals[i].line, b.conditionals[i].line);
        EXPECT_EQ(a.conditionals[i].level, b.conditionals[i].level);
        EXPECT_EQ(a.conditionals[i].branches, b.conditionals[i].branches);
        EXPECT_EQ(a.conditionals[i].end_line, b.conditionals[i].end_line);
    }
    EXPECT_EQ(a.conditionals_listed, b.conditionals_listed);
    ASSERT_EQ(a.includes.size(), b.includes.size());
    for (std::size_t i = 0; i < a.includes.size(); ++i) {
        EXPECT_EQ(a.includes[i].line, b.includes[i].line);
        EXPECT_EQ(a.includes[i].level, b.includes[i].level);
        EXPECT_EQ(a.includes[i].file_name, b.includes[i].file_name);
        EXPECT_EQ(a.includes[i].found_path, b.includes[i].found_path);
    }
    ASSERT_EQ(a.macro_definitions.size(), b.macro_definitions.size());
    for (std::size_t i = 0; i < a.macro_definitions.size(); ++i) {
        EXPECT_EQ(a.macro_definitions.name(a.macro_definitions[i]), b.macro_definitions.name(b.macro_definitions[i]));
        EXPECT_EQ(a.macro_definitions[i].line, b.macro_definitions[i].line);
        EXPECT_EQ(a.macro_definitions[i].depth, b.macro_definitions[i].depth);
        EXPECT_EQ(a.macro_definitions[i].includes_before, b.macro_definitions[i].includes_before);
    }
    expect_same_facts(a.macro_facts, b.macro_facts);
    EXPECT_EQ(a.work_file_made, b.work_file_made);
    EXPECT_EQ(a.functions_found, b.functions_found);
    EXPECT_EQ(a.functions.names, b.functions.names);
    EXPECT_EQ(a.functions.comments, b.functions.comments);
    ASSERT_EQ(a.functions.events.size(), b.functions.events.size());
    for (std::size_t i = 0; i < a.functions.events.size(); ++i)
        EXPECT_TRUE(same_event(a.functions.events[i], b.functions.events[i])) << i;
    ASSERT_EQ(a.functions.declared.size(), b.functions.declared.size());
    for (std::size_t i = 0; i < a.functions.declared.size(); ++i) {
        EXPECT_EQ(a.functions.declared[i].name, b.functions.declared[i].name);
        EXPECT_EQ(a.functions.declared[i].kind, b.functions.declared[i].kind);
        EXPECT_EQ(a.functions.declared[i].line, b.functions.declared[i].line);
        EXPECT_EQ(a.functions.declared[i].file_local, b.functions.declared[i].file_local);
    }
    // full_value makes one entry, so equal sizes also make index 0 valid in both lists.
    ASSERT_EQ(a.metrics.size(), b.metrics.size());
    EXPECT_TRUE(same_metrics(a.metrics[0], b.metrics[0]));
    EXPECT_EQ(a.xref_found, b.xref_found);
    expect_same_xref(a.xref, b.xref);
    EXPECT_EQ(a.trailing_comment, b.trailing_comment);
    EXPECT_EQ(a.site_lines.made, b.site_lines.made);
    // Checked against the number itself, so the two lines below can index the only skipped range,
    // 6 to 8.
    ASSERT_EQ(b.site_lines.skipped.size(), 1u);
    EXPECT_EQ(b.site_lines.skipped[0].first, 6);
    EXPECT_EQ(b.site_lines.skipped[0].last, 8);
    EXPECT_EQ(a.site_lines.depth, b.site_lines.depth);
    EXPECT_EQ(a.site_lines.error_report, b.site_lines.error_report);
}

TEST(ResultsCodec, TheLeanFormKeepsNoListingBytes) {
    // A changeable copy, because the hashes are prepared on the value's own file lists before it
    // is encoded.
    SourceResults a = full_value();
    // The record's hashes, made ahead as a worker makes them.
    for (results::CapturedStep* step :
         {&a.conditional_listing, &a.preprocessed, &a.include_tree, &a.nesting, &a.function_xref})
        step->files.prepare_for_record(platform::WrittenFiles());
    const std::optional<SourceResults> back = decode_results(encode_results(a, Form::Lean));
    ASSERT_TRUE(back);
    // Every listing comes back as the size and hash of its file, without
    // its bytes; the groups other steps read and the include list kept.
    for (const auto& [step, size, made, at] :
         {std::tuple{&back->conditional_listing, 5u, &a.conditional_listing, 0u},
          std::tuple{&back->preprocessed, 1u, &a.preprocessed, 1u}, std::tuple{&back->include_tree, 3u, &a.include_tree, 0u},
          std::tuple{&back->nesting, 3u, &a.nesting, 0u}, std::tuple{&back->function_xref, 5u, &a.function_xref, 0u}}) {
        // The loop runs the same checks for five steps; the trace adds the path of the listing to
        // a failure message.
        SCOPED_TRACE(made->files.files()[at].path);
        EXPECT_TRUE(step->made);
        // Holds for both files of the preprocessed step: leaving out bytes must not drop the
        // entry, and the index used next depends on it.
        ASSERT_EQ(step->files.files().size(), made->files.files().size());
        const auto& file = step->files.files()[at];
        EXPECT_TRUE(file.bytes.empty());
        EXPECT_FALSE(file.is_private);
        EXPECT_EQ(file.left_out, std::optional<std::size_t>(size));
        // The hash is worked out again from the bytes still held by the original, so a hash taken
        // of the emptied text would not match.
        EXPECT_EQ(file.sha256, platform::sha256_of(made->files.files()[at].bytes));
        EXPECT_EQ(file.path, made->files.files()[at].path);
        EXPECT_FALSE(step->files.stands_on_disk());
    }
    EXPECT_EQ(back->includes.size(), 2u);
    EXPECT_EQ(back->conditionals.size(), 2u);
    EXPECT_TRUE(back->conditionals_listed);
    // The work file as the number of its bytes, without a hash.
    const auto& files = back->preprocessed.files;
    EXPECT_TRUE(files.files()[0].is_private);
    EXPECT_TRUE(files.files()[0].bytes.empty());
    EXPECT_TRUE(files.files()[0].sha256.empty());
    // The zero byte inside the work file's text counts like the others: "w", zero, "r", "k" make
    // 4.
    EXPECT_EQ(files.files()[0].left_out, std::optional<std::size_t>(4));
    EXPECT_TRUE(files.private_bytes_left_out());
    // The macro facts go with the work file's bytes; the #define list stays.
    EXPECT_TRUE(back->macro_facts.empty());
    EXPECT_TRUE(back->macro_facts.main_definitions().empty());
    // LIMIT, MAIN and BACK, the three that full_value adds.
    EXPECT_EQ(back->macro_definitions.size(), 3u);
    // Left out again when stored again, with their hashes.
    const std::optional<SourceResults> twice = decode_results(encode_results(*back));
    // The second encoding does not ask for the lean form, yet there are no bytes left to measure
    // or hash. The sizes 4 and 3 and the hash must therefore be carried over from the first
    // decoding, not worked out from empty texts.
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->preprocessed.files.files()[0].left_out, std::optional<std::size_t>(4));
    EXPECT_EQ(twice->nesting.files.files()[0].left_out, std::optional<std::size_t>(3));
    EXPECT_EQ(twice->nesting.files.files()[0].sha256, platform::sha256_of("nst"));
}

// A source that reads a.h, in it b.h, then b.h again from the source
// (no guard), with definitions in each, the source's own around them; the
// depth and the records before tell where each one is.
SourceResults with_headers(const std::string& own) {
    SourceResults s;
    // Each record gives line, level, name as written and path found. A definition's depth is one
    // more than the level of the file it stands in: the source is depth 1, a.h is 2, and b.h is 3
    // when read through a.h but 2 when read from the source.
    s.includes = {{1, 1, "A.H", "inc/a.h"}, {2, 2, "B.H", "inc/b.h"}, {5, 1, "B.H", "inc/b.h"}};
    s.macro_definitions.add(own, 1, 1, 0);
    s.macro_definitions.add("A_ONE", 1, 2, 1);
    s.macro_definitions.add("A_TWO", 3, 2, 1);
    s.macro_definitions.add("B_ONE", 4, 3, 2);
    // Two includes have been read by now, but depth 2 means level 1, and the latest record of that
    // level is a.h. This definition therefore belongs to a.h, after b.h has ended, and not to b.h.
    s.macro_definitions.add("A_THREE", 9, 2, 2);
    s.macro_definitions.add(own + "_2", 7, 1, 2);
    // With three records before it, depth 2 now points to the third one, b.h read from the source.
    // Name and line equal those of the B_ONE above, so both readings of b.h give the same part.
    s.macro_definitions.add("B_ONE", 4, 2, 3);
    // Depth 6 would need an include of level 5, and the deepest one here is level 2.
    s.macro_definitions.add("FROM_NOWHERE", 2, 6, 3);  // at a depth no file is open
    return s;
}

// The key holds the whole content, so equal parts get one key and different parts can never share
// one. This makes the part counts below exact.
std::string whole_key(std::string_view bytes) { return "k" + std::string(bytes); }

TEST(ResultsCodec, DefinitionsKeptApartComeBackAndAreShared) {
    SharedParts shared{whole_key, {}};
    // The two sources differ only in the names of their own definitions; the headers' definitions
    // are identical, which is what sharing needs.
    const SourceResults a = with_headers("ONE_C"), b = with_headers("TWO_C");
    const std::string blob_a = encode_results(a, Form::Lean, &shared);
    // Taken before the second encoding, because that one adds to the same map.
    const std::size_t parts_of_a = shared.parts.size();
    const std::string blob_b = encode_results(b, Form::Lean, &shared);
    // The source's own, a.h's, b.h's (the same both times) and those of no
    // file; of the second source only its own are new.
    EXPECT_EQ(parts_of_a, 4u);
    EXPECT_EQ(shared.parts.size(), 5u);
    // Gives a pointer into the map, or null for a key it does not hold; the map must stay as it is
    // while a decoding uses the pointer.
    const PartLookup lookup = [&shared](const std::string& key) -> const std::string* {
        auto it = shared.parts.find(key);
        return it == shared.parts.end() ? nullptr : &it->second;
    };
    // The first blob is decoded after the second was encoded, so adding parts for one source must
    // not disturb another's.
    for (const auto& [value, blob] : {std::pair{&a, &blob_a}, std::pair{&b, &blob_b}}) {
        const std::optional<SourceResults> back = decode_results(*blob, lookup);
        ASSERT_TRUE(back);
        expect_same_definitions(value->macro_definitions, back->macro_definitions);
    }
    // A part missing, or one that does not hold what the value names, is
    // a damaged value.
    EXPECT_FALSE(decode_results(blob_a));
    for (const auto& [key, bytes] : shared.parts) {
        // A fresh copy in each round, so that only one part is damaged at a time.
        SharedParts changed = shared;
        changed.parts.erase(key);
        // Captures the copy by reference, so the same lookup also sees the contents put in by the
        // inner loop.
        const PartLookup without = [&changed](const std::string& k) -> const std::string* {
            auto it = changed.parts.find(k);
            return it == changed.parts.end() ? nullptr : &it->second;
        };
        // One of the two blobs has to be refused, not both: the part with ONE_C's own definitions
        // is named only by the first blob, and TWO_C's only by the second.
        EXPECT_FALSE(decode_results(blob_a, without) && decode_results(blob_b, without));
        for (const std::string& other : {std::string(), bytes.substr(0, bytes.size() - 1), bytes + bytes}) {
            // Puts the erased key back with wrong content: nothing, one byte too few, or the part
            // twice over. The key is found again, so a refusal now has to come from what the part
            // holds.
            changed.parts[key] = other;
            EXPECT_FALSE(decode_results(blob_a, without) && decode_results(blob_b, without));
        }
    }
}

// Left for later, the definitions are read only when asked for, and come
// back as they would have at once; the parts they name are asked for at
// once all the same, and runs cut short are damage.
TEST(ResultsCodec, DefinitionsLeftForLaterComeBackWhenAsked) {
    SharedParts shared{whole_key, {}};
    const SourceResults a = with_headers("ONE_C");
    const std::string blob = encode_results(a, Form::Lean, &shared);
    std::vector<std::string> asked;
    const PartLookup lookup = [&](const std::string& key) -> const std::string* {
        // Noted before the search, so keys that are not found would be listed too.
        asked.push_back(key);
        auto it = shared.parts.find(key);
        return it == shared.parts.end() ? nullptr : &it->second;
    };
    std::optional<SourceResults> now = decode_results(blob, lookup);
    ASSERT_TRUE(now);
    // Takes the list of keys and leaves it empty, so that the next decoding starts a list of its
    // own to compare with this one.
    const std::vector<std::string> asked_now = std::exchange(asked, {});
    std::optional<SourceResults> later = decode_results(blob, lookup, Definitions::Later);
    ASSERT_TRUE(later);
    EXPECT_EQ(asked, asked_now);
    EXPECT_EQ(later->macro_definitions.size(), 0u);
    // Only the definitions wait; the include list is there at once.
    EXPECT_EQ(later->includes.size(), a.includes.size());
    // Copied before the definitions are taken back, while the value still holds its stored runs;
    // the damage below is done to this copy.
    SourceResults damaged = *later;
    ASSERT_TRUE(take_back_definitions(*later));
    const auto& x = now->macro_definitions;
    expect_same_definitions(x, later->macro_definitions);
    EXPECT_TRUE(take_back_definitions(*later));  // nothing left: they stay
    EXPECT_EQ(later->macro_definitions.size(), x.size());

    // Changes a new StoredDefinitions and hangs it into the damaged value, leaving the object it
    // was copied from untouched.
    auto cut = std::make_shared<StoredDefinitions>(*damaged.made_for_run.stored_definitions);
    cut->runs.pop_back();
    damaged.made_for_run.stored_definitions = cut;
    EXPECT_FALSE(take_back_definitions(damaged));
    // With no lookup at all the parts cannot be found, and that is refused during decoding even
    // when the definitions are left for later.
    EXPECT_FALSE(decode_results(blob, {}, Definitions::Later));
}

TEST(ResultsCodec, AnEmptyValueComesBackEmpty) {
    const std::optional<SourceResults> back = decode_results(encode_results(SourceResults{}));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->work_file_made);
    // Absent, not an empty text: the merge tells a source without a comment line from one whose
    // last comment is empty.
    EXPECT_FALSE(back->trailing_comment);
    EXPECT_TRUE(back->preprocessed.files.files().empty());
}

// The bytes under the compression, and a frame made around other ones.
std::string plain_of(const std::string& blob) {
    // Skips the four letters at the front of the frame.
    std::size_t at = 4;
    // Reads a number stored seven bits to a byte, lowest bits first, with the top bit set while
    // more bytes follow. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. It does not check
    // for the end of the blob, so plain_of has to be given a whole frame.
    auto number = [&] {
        std::uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(blob[at++]);
            v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return v;
        }
    };
    // The format version, read only to step over it; the next number is the length of the plain
    // bytes.
    number();
    std::string plain(number(), '\0');
    // uncompress takes the room available through this variable and writes back the length it
    // produced.
    uLongf size = plain.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                         reinterpret_cast<const Bytef*>(blob.data() + at), blob.size() - at),
              Z_OK);
    return plain;
}

// Does the reverse of plain_of: four letters, version, length, compressed body. Tests can so wrap
// any bytes in a correct frame, and a refusal then comes from the bytes inside it.
std::string frame_of(const std::string& plain) {
    std::string out = "QRSR";
    out.push_back(static_cast<char>(RESULTS_FORMAT_VERSION));
    // Writes the length in the form plain_of reads: 300 becomes AC 02. The test for the end comes
    // after the write, so length 0 still gets its one byte.
    for (std::uint64_t v = plain.size(); ; v >>= 7) {
        out.push_back(static_cast<char>((v & 0x7F) | (v >= 0x80 ? 0x80 : 0)));
        if (v < 0x80) break;
    }
    // compressBound gives the most room the body may need; compress then sets the size really
    // used, and the rest is cut off on return.
    uLongf size = compressBound(plain.size());
    std::string body(size, '\0');
    compress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    return out + body.substr(0, size);
}

TEST(ResultsCodec, DamagedBlobsAreRefused) {
    const std::string blob = encode_results(full_value());
    const std::string plain = plain_of(blob);
    // Shows that a frame made here from unchanged bytes is accepted, so the refusals below are due
    // to the damage and not to frame_of.
    ASSERT_TRUE(decode_results(frame_of(plain)));
    // Cut short anywhere: the compressed bytes, or the value under them.
    for (std::size_t n = 0; n < blob.size(); ++n) EXPECT_FALSE(decode_results(blob.substr(0, n))) << n;
    // The frame states the shortened length and unpacks without error, so only the reading of the
    // value itself can notice that something is missing.
    for (std::size_t n = 0; n < plain.size(); ++n) EXPECT_FALSE(decode_results(frame_of(plain.substr(0, n)))) << n;
    // A byte longer, of another version, no frame.
    EXPECT_FALSE(decode_results(frame_of(plain + "x")));
    std::string other = blob;
    // Index 4 is the version, right after the four letters.
    other[4] = static_cast<char>(RESULTS_FORMAT_VERSION + 1);
    EXPECT_FALSE(decode_results(other));
    EXPECT_FALSE(decode_results("not a blob"));
    // A length no body of these bytes can make: refused before room is made.
    EXPECT_FALSE(decode_results(std::string("QRSR\x01\x96\x96\xff\xff\x0a", 10)));
    // Every byte changed in turn: answered either way, never read past.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Flipping all eight bits makes sure the byte really differs. The result is not checked,
        // because a changed letter in a text still leaves a readable value; what counts is that
        // decoding returns.
        std::string changed = plain;
        changed[i] = static_cast<char>(changed[i] ^ 0xFF);
        (void)decode_results(frame_of(changed));
    }
}

TEST(ResultsCodec, TextsComeBack) {
    // An empty text between two others must keep its place, and the last one holds a zero byte,
    // hence the explicit length 2.
    const std::vector<std::string> texts = {"a", "", std::string("\0b", 2)};
    EXPECT_EQ(decode_texts(encode_texts(texts)), texts);
    EXPECT_FALSE(decode_texts(encode_texts(texts).substr(0, 6)));
}

TEST(ResultsCodec, LookupsComeBack) {
    // Flat lists of paths taken two by two, so each has an even length. They mix equal pairs,
    // empty first or second halves, neighbours with a common beginning such as "inc/a.h" and
    // "inc/ab.h", and bytes outside ASCII.
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"inc/a.h", ""},
        {"inc/a.h", "inc/a.h", "inc/ab.h", "", "inc/", "inc/", "lib/x.h", "other/x.h", "", ""},
        {"", "found/for/nothing.h", "\x82\xa0.h", "\x82\xa0.h"},
    };
    for (const std::vector<std::string>& pairs : lists) {
        const std::string blob = encode_lookups(pairs);
        EXPECT_EQ(decode_lookups(blob), pairs);
        for (std::size_t n = 0; n < blob.size(); ++n) EXPECT_FALSE(decode_lookups(blob.substr(0, n))) << n;
    }
    // A path without its partner cannot be stored, and the answer is an empty string. That cannot
    // be taken for an empty list, whose blob decodes, while the loop above shows that zero bytes
    // are refused.
    EXPECT_TRUE(encode_lookups({"odd"}).empty());
    // A beginning longer than the path before, a kind of path found of its own.
    EXPECT_FALSE(decode_lookups(frame_of(std::string("\x01\x01\x00\x00", 4))));
    // The literal is split before "a" because the letter is a hex digit and would otherwise become
    // part of the escape in front of it.
    EXPECT_FALSE(decode_lookups(frame_of(std::string("\x01\x00\x01" "a" "\x03", 5))));
    // Differs from the line above only in its last byte, 1 in place of 3, so it is that byte which
    // made the other one fail.
    EXPECT_TRUE(decode_lookups(frame_of(std::string("\x01\x00\x01" "a" "\x01", 5))));
}

// Numbers must rise strictly. The lists cover none, one, a start at 0, and a jump from 300 to the
// largest signed 64-bit value.
TEST(ResultsCodec, NumbersInAscendingOrderAndBack) {
    for (const std::vector<std::uint64_t>& numbers :
         {std::vector<std::uint64_t>{}, {7}, {1, 2, 300, 0x7FFF'FFFF'FFFF'FFFFull}, {0, 1}}) {
        const std::string blob = encode_numbers(numbers);
        EXPECT_EQ(decode_numbers(blob), numbers);
        for (std::size_t n = 0; n < blob.size(); ++n) EXPECT_FALSE(decode_numbers(blob.substr(0, n))) << n;
    }
    // Falling or repeated numbers are not sorted or merged by the encoder; it answers with an
    // empty string, which the decoder refuses as the loop above shows for length 0.
    EXPECT_TRUE(encode_numbers({2, 1}).empty());
    EXPECT_TRUE(encode_numbers({3, 3}).empty());
    // A number twice, one past the largest.
    EXPECT_FALSE(decode_numbers(frame_of(std::string("\x02\x05\x00", 3))));
    // Read as in plain_of, the last ten bytes are 2^64 - 1. Added to the first number, 1, the sum
    // no longer fits in 64 bits and would wrap round to 0, so it has to be refused.
    EXPECT_FALSE(decode_numbers(frame_of(std::string("\x02\x01\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12))));
}

}  // namespace
}  // namespace quorix::results
