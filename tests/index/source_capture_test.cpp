// Which file holds each #include and #define, read from the include list's
// levels; a directive met again by a later source is kept once; the files
// a source read, itself first.  One header read under other macro states
// keeps every #define any source met there, once, in the order first met,
// whether the digest was made ahead or in the turn.
#include <gtest/gtest.h>

#include "index/source_capture.hpp"

namespace quorix::index {
namespace {

preprocessor::IncludeRecord include(int line, int level, const char* name, const char* found) {
    return {line, level, name, found};
}

TEST(SourceCapture, DirectivesBelongToTheFilesThatHoldThem) {
    ExtendedOptions options;
    options.db_path = "x.db";
    CapturedRun run;
    run.configure(options);
    platform::InputFolders folders;
    const preprocessor::IncludeList includes{
        include(0, 1, "FORCED.H", "forced.h"),  // a forced include, before line 1
        include(1, 1, "A.H", "a.h"),
        include(3, 2, "B.H", "b.h"),
        include(7, 1, "GONE.H", ""),
    };
    preprocessor::MacroDefinitionList definitions;
    definitions.add("IN_FORCED", 1, 2, 1);
    definitions.add("IN_B", 2, 3, 3);
    definitions.add("IN_A", 5, 2, 3);
    definitions.add("IN_SOURCE", 4, 1, 3);
    definitions.add("LAST", 9, 1, 4);
    for (int pass = 0; pass < 2; ++pass) {
        run.begin_source(folders, "", pass == 0 ? "s.c" : "t.c", pass == 0 ? "s.c" : "t.c", {});
        run.keep_preprocessed(folders, includes, definitions);
    }
    const std::vector<std::string>& paths = run.paths();
    auto path = [&](PathId id) { return id == NO_PATH ? std::string("-") : paths[id]; };

    std::vector<std::string> kept;
    for (const CapturedInclude& i : run.includes())
        kept.push_back(path(i.file) + ":" + std::to_string(i.line) + " " + i.name + " " + path(i.found));
    EXPECT_EQ(kept, (std::vector<std::string>{"s.c:0 FORCED.H forced.h", "s.c:1 A.H a.h", "a.h:3 B.H b.h",
                                              "s.c:7 GONE.H -", "t.c:0 FORCED.H forced.h", "t.c:1 A.H a.h",
                                              "t.c:7 GONE.H -"}));
    std::vector<std::string> macros;
    for (const CapturedMacro& m : run.macros()) macros.push_back(m.name + " " + path(m.file) + ":" + std::to_string(m.line));
    EXPECT_EQ(macros, (std::vector<std::string>{"IN_FORCED forced.h:1", "IN_B b.h:2", "IN_A a.h:5",
                                                "IN_SOURCE s.c:4", "LAST s.c:9", "IN_SOURCE t.c:4", "LAST t.c:9"}));
    ASSERT_EQ(run.sources().size(), 2u);
    std::vector<std::string> read;
    for (PathId id : run.sources()[1].files_read) read.push_back(path(id));
    EXPECT_EQ(read, (std::vector<std::string>{"t.c", "forced.h", "a.h", "b.h"}));
}

TEST(SourceCapture, AHeaderUnderOtherMacroStatesKeepsEveryDefinitionOnce) {
    // Each source includes h.h at its line 1 (the last two g.h at line 2
    // too), whose line 4 includes x.h, found where the source's settings
    // say; it defines the macros (name, line) in h.h, then OWN in itself.
    struct Source {
        std::vector<std::pair<const char*, int>> in_header;
        bool includes_g;
        const char* x_found;
    } sources[] = {
        {{{"A", 1}, {"B", 3}}, false, "x1.h"},
        {{{"A", 1}, {"B", 3}}, false, "x1.h"},            // the same blocks: nothing new
        {{{"A", 1}, {"C", 5}, {"B", 3}}, false, "x2.h"},  // another state: C and x2.h only
        {{{"D", 2}}, true, "x1.h"},                        // a line no block had
        {{{"A", 1}, {"B", 3}}, true, "x2.h"},
    };
    for (const bool ahead : {false, true}) {
        ExtendedOptions options;
        options.db_path = "x.db";
        CapturedRun run;
        run.configure(options);
        platform::InputFolders folders;
        int n = 0;
        for (const Source& source : sources) {
            preprocessor::IncludeList includes{include(1, 1, "H.H", "h.h"), include(4, 2, "X.H", source.x_found)};
            if (source.includes_g) includes.push_back(include(2, 1, "G.H", "g.h"));
            preprocessor::MacroDefinitionList definitions;
            for (const auto& [name, line] : source.in_header) definitions.add(name, line, 2, 1);
            definitions.add("OWN", 9, 1, includes.size());
            const std::string name = "s" + std::to_string(++n) + ".c";
            run.begin_source(folders, "", name, name, {});
            const PreprocessedDigest digest = digest_preprocessed(includes, definitions, &run.found_paths());
            run.keep_preprocessed(folders, includes, definitions, ahead ? &digest : nullptr);
        }
        const std::vector<std::string>& paths = run.paths();
        std::vector<std::string> macros;
        for (const CapturedMacro& m : run.macros())
            if (m.name != "OWN") macros.push_back(m.name + " " + paths[m.file] + ":" + std::to_string(m.line));
        EXPECT_EQ(macros, (std::vector<std::string>{"A h.h:1", "B h.h:3", "C h.h:5", "D h.h:2"})) << ahead;
        std::size_t own = 0;
        for (const CapturedMacro& m : run.macros()) own += m.name == "OWN" ? 1 : 0;
        EXPECT_EQ(own, std::size(sources)) << ahead;
        std::vector<std::string> kept;
        for (const CapturedInclude& i : run.includes())
            kept.push_back(paths[i.file] + ":" + std::to_string(i.line) + ">" + paths[i.found]);
        EXPECT_EQ(kept, (std::vector<std::string>{"s1.c:1>h.h", "h.h:4>x1.h", "s2.c:1>h.h", "s3.c:1>h.h",
                                                  "h.h:4>x2.h", "s4.c:1>h.h", "s4.c:2>g.h", "s5.c:1>h.h",
                                                  "s5.c:2>g.h"}))
            << ahead;
    }
}

TEST(SourceCapture, KeepsNothingWithoutTheOption) {
    CapturedRun run;
    run.configure(ExtendedOptions{});
    platform::InputFolders folders;
    run.begin_source(folders, "", "s.c", "s.c", {});
    run.keep_preprocessed(folders, {include(1, 1, "A.H", "a.h")}, {});
    EXPECT_TRUE(run.sources().empty());
    EXPECT_TRUE(run.includes().empty());
}

TEST(SourceCapture, SettingsTextNamesEverySetting) {
    project::SourceSettings s;
    s.include_dirs = {"inc/"};
    s.macros = {*parse_define("N=2"), *parse_undefine("M")};
    s.forced_includes = {"conf.h"};
    s.no_standard_dirs = true;
    EXPECT_EQ(settings_text(s), "I inc/\nD N 2\nU M\ninclude conf.h\nnostdinc\n");
    EXPECT_EQ(settings_text({}), "");
}

}  // namespace
}  // namespace quorix::index
