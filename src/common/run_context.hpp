// The run-wide settings every subsystem reads: the option record of the
// classic letters and the settings of the long options, the three lists of
// the configuration and function list files, what the configuration tells
// of the host compiler, the console and the language of its texts.
// One RunContext exists per run; it is passed explicitly, never global.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/conditional_groups.hpp"
#include "common/extended_options.hpp"
#include "common/host_compiler.hpp"
#include "common/limits.hpp"
#include "common/names.hpp"
#include "common/texts.hpp"
#include "platform/console.hpp"

namespace quorix {

// Bits of RunOptions::output_flags, one per output.
enum OutputFlag : std::uint8_t {
    OUT_CALL_TREE = 0x01,      // -t  combined_name.TRE
    OUT_NESTING = 0x02,        // -n  output_base.NST
    OUT_CALL_SITES = 0x04,     // -u  combined_name.USE
    OUT_DEFINITIONS = 0x08,    // -d  combined_name.DEF
    OUT_XREF = 0x10,           // -x  combined_name.XRF
    OUT_FUNCTION_XREF = 0x20,  // -X  output_base.XRF
    OUT_INCLUDE_TREE = 0x40,   // -I  output_base.ICT
    OUT_CONDITIONALS = 0x80,   // -m  output_base.MCR
};

// The outputs made from the work file: all but the conditional-compilation
// listing, which reads the source itself.  The preprocessor runs for a file
// only when one of them is asked for.
inline constexpr std::uint8_t WORK_FILE_OUTPUTS = OUT_CALL_TREE | OUT_NESTING | OUT_CALL_SITES | OUT_DEFINITIONS |
                                                  OUT_XREF | OUT_FUNCTION_XREF | OUT_INCLUDE_TREE;
// The outputs read from the function extraction of each work file.
inline constexpr std::uint8_t FUNCTION_OUTPUTS = OUT_CALL_TREE | OUT_CALL_SITES | OUT_DEFINITIONS;

// Bits of RunOptions::mode_flags.
enum ModeFlag : std::uint8_t {
    MODE_WHOLE_STRUCT_NAMES = 0x01,  // -s
    MODE_RIGHT_ALIGN = 0x02,         // -h
    MODE_ERROR_REPORT = 0x04,        // -E
    MODE_FUNCTION_LIST = 0x08,       // set once the -f list has been read
    MODE_COMMENTS = 0x10,            // -c
    MODE_NO_NESTED_COMMENTS = 0x20,  // -C
};

struct RunOptions {
    std::uint8_t output_flags = 0;
    std::uint8_t mode_flags = 0;
    std::string input_path;      // empty, or a directory prefix ending with '\'
    std::string output_path;     // likewise
    std::string combined_name = DEFAULT_COMBINED_NAME;
    std::string work_directory;  // from [work] of QUORIX.CFG
    int tree_depth = MAX_TREE_DEPTH;

    bool output(std::uint8_t flag) const { return (output_flags & flag) != 0; }
    bool mode(std::uint8_t flag) const { return (mode_flags & flag) != 0; }
};

// The words that are never function names, in file order (duplicates kept).
// Membership is answered from a set; the answer is the same as comparing
// with each entry in turn.
class KeywordList {
public:
    void clear() {
        words_.clear();
        index_.clear();
    }
    void add(const std::string& word) {
        words_.push_back(word);
        index_.insert(word);
    }
    bool contains(std::string_view word) const { return index_.find(word) != index_.end(); }
    const std::vector<std::string>& words() const { return words_; }
    int count() const { return static_cast<int>(words_.size()); }

private:
    std::vector<std::string> words_;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> index_;
};

// Include directories in the order given, each ending with '\' (at most 10).
using IncludePathList = std::vector<std::string>;

// The functions the call tree starts from with -f, in list order (at most 30,
// each as the list spells it; RunContext::listed_name gives the form the
// analysis holds names in).
using FunctionList = std::vector<std::string>;

struct RunContext {
    explicit RunContext(platform::ConsoleSink& console_sink) : console(console_sink) {}

    RunOptions options;
    ExtendedOptions extended;
    KeywordList keywords;
    IncludePathList include_paths;
    FunctionList function_list;
    HostCompiler host;  // the --modern sections of QUORIX.CFG
    platform::ConsoleSink& console;
    // A name of the -f list in the form the analysis holds names: whole
    // with --modern, otherwise cut to the classic 31 characters.
    std::string listed_name(const std::string& name) const { return extended.modern ? name : cut_name(name); }
    // Whether an output is collected for the exports only, not written.
    bool collects_only(std::uint8_t flag) const { return (extended.unwritten_outputs & flag) != 0; }
    // Whether an output is asked for and written.
    bool writes(std::uint8_t flag) const { return options.output(flag) && !collects_only(flag); }
    // The language of the console texts and the reports (--lang, else
    // QUORIX_LANG, else Japanese), and whether the run chose it: a run that
    // chose one is also told on the console what it asked for and did not
    // get (a function list name no source defines).
    Language language = Language::Japanese;
    bool language_chosen = false;
    // The configuration file the run read, for the texts that point to it.
    std::string configuration_path;
    const char* text(TextId id) const { return texts_of(language)[id]; }
    // When set, the conditional-compilation listing puts the #if groups of
    // the source it lists here, for the exports to keep.
    ConditionalGroups* kept_conditionals = nullptr;
};

}  // namespace quorix
