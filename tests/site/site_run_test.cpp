// Runs of the built program with --html over the fixture tree: the pages
// it must hold, the source's markup shown as text, the #if 0 group's lines
// dimmed, the site the same for every --jobs, and every page valid HTML to
// tidy (skipped where tidy is not installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/program_run.hpp"

namespace quorix::test {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the site by its relative path.
std::map<std::string, std::string> site_files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = read_file(e.path());
    return files;
}

class SiteRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quorix_site_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        for (const auto& e : fs::directory_iterator(QUORIX_SITE_FIXTURE)) fs::copy(e.path(), dir_ / e.path().filename());
        install_program(dir_, default_test_config());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::map<std::string, std::string> site(const std::string& jobs) {
        const std::string folder = "site" + jobs;
        const RunResult r = run_program(dir_, {"-Ec", "--jobs=" + jobs, "--html=" + folder, "-oout/", "*.c"});
        EXPECT_EQ(r.status, 0) << r.console;
        return site_files(dir_ / folder);
    }

    fs::path dir_;
};

TEST_F(SiteRun, PagesOfTheFixture) {
    const auto files = site("1");
    for (const char* name : {"index.html", "search.js", "site.css", "site.js", "s/0.html", "s/1.html", "s/2.html",
                             "h/0/0.html"})
        EXPECT_TRUE(files.contains(name)) << name;
    // Nothing the drawings needed while the site was written stays in it.
    for (const auto& [name, bytes] : files) EXPECT_FALSE(name.starts_with('.')) << name;
    // hostile.c sorts first: its markup stands as text, nowhere as markup.
    const std::string& hostile = files.at("s/0.html");
    EXPECT_EQ(hostile.find("<img"), std::string::npos);
    EXPECT_EQ(hostile.find("<iframe"), std::string::npos);
    EXPECT_EQ(hostile.find("<b id"), std::string::npos);
    EXPECT_NE(hostile.find("&lt;/script&gt;&lt;script&gt;window.HOSTILE_RAN"), std::string::npos);
    // main.c: the lines of the #if 0 group are left out, the #else group's kept.
    const std::string& main_page = files.at("s/1.html");
    EXPECT_NE(main_page.find("<span class=\"l x\" id=\"L11\">"), std::string::npos);
    EXPECT_NE(main_page.find("<span class=\"l x\" id=\"L14\">"), std::string::npos);
    EXPECT_NE(main_page.find("<span class=\"l\" id=\"L16\">"), std::string::npos);
    EXPECT_NE(main_page.find("<span class=\"l x\" id=\"L24\">"), std::string::npos);
    // The file-local clamp is called in util.c and defined there.
    EXPECT_NE(files.at("s/2.html").find("<a class=\"c\" href=\"#L"), std::string::npos);
    // The #include of util.h leads to its page.
    EXPECT_NE(main_page.find("href=\"../h/0/0.html\""), std::string::npos);
}

// The texts of the cells of one table row (the text between <td> and
// </td>, tags inside taken out), or of its headings with "th".
std::vector<std::string> cells(std::string_view row, std::string_view cell = "td") {
    std::vector<std::string> out;
    const std::string open = "<" + std::string(cell), close = "</" + std::string(cell) + ">";
    for (size_t at = row.find(open); at != std::string_view::npos; at = row.find(open, at)) {
        at += open.size();
        if (row[at] != '>' && row[at] != ' ') continue;  // another element's name
        at = row.find('>', at) + 1;
        std::string text;
        bool in_tag = false;
        for (size_t end = row.find(close, at); at < end; ++at) {
            if (row[at] == '<') in_tag = true;
            if (!in_tag) text += row[at];
            if (row[at] == '>') in_tag = false;
        }
        out.push_back(text);
    }
    return out;
}

// The cells of the row of a table (from its id) whose first cell is first,
// by heading (sort buttons' texts).
std::map<std::string, std::string> row_of(const std::string& page, const std::string& table, const std::string& first) {
    const size_t start = page.find("id=\"" + table + "\"");
    if (start == std::string::npos) return {};
    const size_t end = page.find("</table>", start);
    const std::string_view t = std::string_view(page).substr(start, end - start);
    const size_t head_end = t.find("</thead>");
    std::vector<std::string> headings = cells(t.substr(0, head_end), "th");
    for (size_t at = t.find("<tr>", head_end); at != std::string_view::npos; at = t.find("<tr>", at + 1)) {
        const std::vector<std::string> row = cells(t.substr(at, t.find("</tr>", at) - at));
        if (row.empty() || row[0] != first) continue;
        std::map<std::string, std::string> by_heading;
        for (size_t i = 0; i < row.size() && i < headings.size(); ++i) by_heading[headings[i]] = row[i];
        return by_heading;
    }
    return {};
}

TEST_F(SiteRun, FunctionFiguresInTheTableAndOnTheFunctionPage) {
    const auto files = site("1");
    // main (main.c 27-34): 3 statements, the for body one level deep, no
    // parameter, complexity 1 + for, calls add_items, twice and report.
    const auto main_row = row_of(files.at("index.html"), "function-table", "main");
    const std::map<std::string, std::string> main_figures = {
        {"Lines", "8"},  {"Statements", "3"}, {"Brace depth", "1"}, {"Parameters", "0"},
        {"Complexity", "2"}, {"Fan-in", "0"}, {"Fan-out", "3"},     {"#if depth", "0"}};
    for (const auto& [heading, figure] : main_figures) EXPECT_EQ(main_row.count(heading) ? main_row.at(heading) : "?", figure) << heading;
    // The numeric columns sort as numbers.
    EXPECT_NE(files.at("index.html").find("<th data-type=\"n\"><button type=\"button\" class=\"sort\">Complexity</button>"),
              std::string::npos);
    // clamp (util.c 3-9), called by add_items and scale: its page's row.
    std::string clamp_page;
    for (const auto& [name, bytes] : files)
        if (name.starts_with("f/") && bytes.find("<h1>clamp") != std::string::npos) clamp_page = bytes;
    const auto clamp_row = row_of(clamp_page, "metrics", "util.c:4");
    const std::map<std::string, std::string> clamp_figures = {
        {"Span", "3&#8211;9"}, {"Lines", "7"}, {"Statements", "2"}, {"Brace depth", "1"}, {"Parameters", "1"},
        {"Complexity", "2"}, {"Fan-in", "2"}, {"Fan-out", "0"}};
    for (const auto& [heading, figure] : clamp_figures)
        EXPECT_EQ(clamp_row.count(heading) ? clamp_row.at(heading) : "?", figure) << heading;
}

TEST_F(SiteRun, LongSourceIsSplitIntoParts) {
    // 9,000 lines: three parts of at most 4,000; a call on line 8,500 to a
    // function defined on line 2 links into the first part.
    std::ofstream out(dir_ / "long.c", std::ios::binary);
    out << "int first(void)\n{ return 1; }\n";
    for (int line = 3; line < 8500; ++line) out << "int v" << line << ";\n";
    out << "int last(void) { return first(); }\n";
    for (int line = 8501; line <= 9000; ++line) out << "\n";
    out.close();
    const RunResult r = run_program(dir_, {"-dx", "--html=long", "-oout/", "long.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    const auto files = site_files(dir_ / "long");
    ASSERT_TRUE(files.contains("s/0.html") && files.contains("s/0-2.html") && files.contains("s/0-3.html"));
    EXPECT_FALSE(files.contains("s/0-4.html"));
    const std::string& third = files.at("s/0-3.html");
    EXPECT_NE(third.find("id=\"L8001\""), std::string::npos);
    EXPECT_NE(third.find("id=\"L9000\""), std::string::npos);
    EXPECT_EQ(third.find("id=\"L8000\""), std::string::npos);
    EXPECT_NE(third.find("<a class=\"c\" href=\"../s/0.html#L2\">first</a>"), std::string::npos);
    EXPECT_NE(files.at("s/0.html").find("<a href=\"0-3.html\">3</a>"), std::string::npos);
}

TEST_F(SiteRun, SameSiteForEveryJobs) {
    const auto one = site("1");
    const auto four = site("4");
    ASSERT_EQ(one.size(), four.size());
    for (const auto& [name, bytes] : one) EXPECT_TRUE(four.at(name) == bytes) << name;
}

TEST_F(SiteRun, EveryPageIsValidToTidy) {
    if (std::system("command -v tidy >/dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
    const auto files = site("2");
    for (const auto& [name, bytes] : files) {
        if (!name.ends_with(".html")) continue;
        // tidy's status: 0 clean, 1 warnings only, 2 errors.
        const std::string command = "tidy -errors -q '" + (dir_ / ("site2/" + name)).string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << name;
    }
}

bool dot_on_path() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

// The page of the function named name (its <h1>), empty when none.
std::string function_page(const std::map<std::string, std::string>& files, const std::string& name) {
    for (const auto& [file, bytes] : files)
        if (file.starts_with("f/") && bytes.find("<h1>" + name + "</h1>") != std::string::npos) return bytes;
    return {};
}

// A function that no function calls and that calls none has no picture but
// a note; one that calls itself, or that calls or is called, is drawn.
TEST_F(SiteRun, DrawingOnlyWhereThereIsSomethingToDraw) {
    std::ofstream(dir_ / "calls.c") << "int lonely(void) { return 7; }\n"
                                       "int countdown(int n) { return n ? countdown(n - 1) : 0; }\n"
                                       "int leaf(void) { return 1; }\n"
                                       "int root(void) { return leaf(); }\n";
    const RunResult r = run_program(dir_, {"-d", "--html=calls", "-oout/", "calls.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    const auto files = site_files(dir_ / "calls");
    const std::string lonely = function_page(files, "lonely");
    EXPECT_NE(lonely.find("<p class=\"missing\">No function of this run calls it, and it calls none: there is "
                          "nothing to draw.</p>"),
              std::string::npos);
    EXPECT_EQ(lonely.find("<svg"), std::string::npos);
    for (const char* drawn : {"countdown", "leaf", "root"}) {
        const std::string page = function_page(files, drawn);
        EXPECT_EQ(page.find("nothing to draw"), std::string::npos) << drawn;
        if (dot_on_path()) {
            EXPECT_NE(page.find("<svg"), std::string::npos) << drawn;
        }
    }
}

// Where dot cannot make a drawing (a dot that fails, or none on PATH),
// with one thread and with several: the page lists the calls and says why
// the picture is missing.
TEST_F(SiteRun, WhyAPictureIsMissing) {
    std::ofstream(dir_ / "calls.c") << "int leaf(void) { return 1; }\n"
                                       "int root(void) { return leaf(); }\n";
    fs::create_directories(dir_ / "failing");
    std::ofstream(dir_ / "failing" / "dot") << "#!/bin/sh\nexit 3\n";
    fs::permissions(dir_ / "failing" / "dot", fs::perms::owner_all);
    fs::create_directories(dir_ / "none");
    struct Case {
        const char* folder;
        const char* jobs;
        const char* reason;
    } const cases[] = {
        {"failing", "1", "Graphviz could not draw this graph."},
        {"failing", "3", "Graphviz could not draw this graph."},
        {"none", "3", "Graphviz (the dot program) was not found on PATH when the site was written."},
    };
    for (const Case& c : cases) {
        const std::string site = std::string(c.folder) + c.jobs;
        const RunResult r = run_program(dir_, {"-d", std::string("--jobs=") + c.jobs, "--html=" + site, "-oout/", "calls.c"},
                                        {"PATH=" + (dir_ / c.folder).string()});
        ASSERT_EQ(r.status, 0) << r.console;
        const auto files = site_files(dir_ / site);
        for (const char* name : {"leaf", "root"}) {
            const std::string page = function_page(files, name);
            EXPECT_EQ(page.find("<svg"), std::string::npos) << site << " " << name;
            EXPECT_NE(page.find(std::string("<p class=\"missing\">No picture: ") + c.reason +
                                " The lists above give the same calls.</p>"),
                      std::string::npos)
                << site << " " << name;
            EXPECT_NE(page.find(">calls.c:2</a>"), std::string::npos) << site << " " << name;
        }
        for (const auto& [file, bytes] : files) EXPECT_FALSE(file.starts_with('.')) << site << " " << file;
    }
}

// More functions than one run of dot draws: a chain of 1,000, each calling
// the next, shared out over 3 runs of dot with one thread and over 8 with
// three.  Every page holds its own drawing, the same whichever run made it
// and however many threads wrote the pages.
TEST_F(SiteRun, ManyDrawingsSharedOutOverRunsOfDot) {
    if (!dot_on_path()) GTEST_SKIP() << "dot is not installed";
    constexpr int COUNT = 1000;
    {
        std::ofstream out(dir_ / "chain.c");
        for (int i = COUNT - 1; i >= 0; --i) {
            out << "int f" << i << "(void) { return ";
            if (i + 1 < COUNT)
                out << "f" << i + 1 << "()";
            else
                out << "0";
            out << "; }\n";
        }
    }
    std::map<std::string, std::string> sites[2];
    for (int k = 0; k < 2; ++k) {
        const std::string folder = k == 0 ? "chain1" : "chain3";
        const RunResult r = run_program(dir_, {"-d", k == 0 ? "--jobs=1" : "--jobs=3", "--html=" + folder, "-oout/",
                                               "chain.c"});
        ASSERT_EQ(r.status, 0) << r.console;
        sites[k] = site_files(dir_ / folder);
    }
    EXPECT_TRUE(sites[0] == sites[1]);
    for (int i : {0, 1, 399, 400, 401, 998, 999}) {
        const std::string page = function_page(sites[0], "f" + std::to_string(i));
        ASSERT_FALSE(page.empty()) << i;
        // One drawing, its graph named as in every other, its box labelled.
        EXPECT_EQ(page.find("<svg"), page.rfind("<svg")) << i;
        EXPECT_NE(page.find("<g id=\"graph0\""), std::string::npos) << i;
        EXPECT_NE(page.find(">f" + std::to_string(i) + "</text>"), std::string::npos) << i;
    }
}

// A page that cannot be written (a folder with a file in it stands at
// its name) ends the run with its name, however many threads write: the
// index page, which waits for the source pages, does not wait for ever.
TEST_F(SiteRun, PageThatCannotBeWrittenEndsTheRun) {
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
        fs::remove_all(dir_ / "blocked");
        fs::create_directories(dir_ / "blocked" / "s" / "0.html" / "in");
        const RunResult r = run_program(dir_, {"-Ec", jobs, "--html=blocked", "-oout/", "*.c"});
        EXPECT_EQ(r.status, 1) << jobs;
        EXPECT_NE(r.console.find("blocked/s/0.html"), std::string::npos) << jobs << r.console;
    }
}

// A report before the site that cannot be written ends the run while the
// drawings, begun beside the reports, are under way: they stop, and the
// site's folder, made for them, goes with them.  The .XRF report is
// written before the site too.
TEST_F(SiteRun, RunEndedBeforeTheSiteLeavesNoSiteFolder) {
    std::ofstream(dir_ / "calls.c") << "int leaf(void) { return 1; }\nint root(void) { return leaf(); }\n";
    for (const auto& [flag, report] : {std::pair{"-d", "QUORIX.DEF"}, std::pair{"-x", "QUORIX.XRF"}}) {
        fs::create_directories(dir_ / "out" / report / "in");
        for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
            const RunResult r = run_program(dir_, {flag, jobs, "--html=fresh", "-oout/", "calls.c"});
            EXPECT_EQ(r.status, 1) << report << jobs;
            EXPECT_FALSE(fs::exists(dir_ / "fresh")) << report << jobs;
        }
        fs::remove_all(dir_ / "out" / report);
    }
}

// The cross-reference a source page carries for its identifiers: the
// first 12 places of a name (each with its first 16 lines and the count
// of all) and the count of all its places.  shared_counter stands on
// lines 1 and 2 of each of 14 sources, and on lines 1-20 of a00.c.
TEST_F(SiteRun, WhereElseANameIsUsed) {
    for (int i = 0; i < 14; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "a%02d.c", i);
        std::ofstream out(dir_ / name);
        out << "extern int shared_counter;\nint f" << i << "(void) { return shared_counter; }\n";
        if (i == 0)
            for (int line = 3; line <= 20; ++line) out << "int g" << line << "(void) { return shared_counter; }\n";
    }
    const RunResult r = run_program(dir_, {"-x", "--html=uses", "-oout/", "a*.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string page = read_file(dir_ / "uses" / "s" / "0.html");
    const std::string open = "<script type=\"application/json\" id=\"xref\">";
    const size_t at = page.find(open);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + open.size();
    const nlohmann::json doc = nlohmann::json::parse(page.substr(from, page.find("</script>", from) - from));
    const nlohmann::json& uses = doc.at("uses").at("shared_counter");
    EXPECT_EQ(uses.at(0), 14);
    const nlohmann::json& places = uses.at(1);
    ASSERT_EQ(places.size(), 12u);
    std::vector<int> first16;
    for (int line = 1; line <= 16; ++line) first16.push_back(line);
    EXPECT_EQ(places.at(0).at(1).get<std::vector<int>>(), first16);
    EXPECT_EQ(places.at(0).at(2), 20);
    for (size_t k = 1; k < 12; ++k) {
        EXPECT_EQ(places.at(k).at(1).get<std::vector<int>>(), (std::vector<int>{1, 2})) << k;
        EXPECT_EQ(places.at(k).at(2), 2) << k;
        // Each file is named by its source's number, which its page has.
        EXPECT_EQ(places.at(k).at(0), static_cast<int>(k)) << k;
        char file[16];
        std::snprintf(file, sizeof file, "a%02d.c", static_cast<int>(k));
        EXPECT_EQ(doc.at("files").at(std::to_string(k)), file) << k;
    }
}

// A header's page lists each place that includes it once, with the
// sources read through it; a list of sources that many headers share
// stands on a page of its own.
TEST_F(SiteRun, IncludersOnceAndSharedListsOfSources) {
    std::ofstream(dir_ / "common.h") << "int common;\n";
    std::ofstream(dir_ / "inner.h") << "#include \"common.h\"\n";
    std::ofstream(dir_ / "few.h") << "int few;\n";
    std::ofstream(dir_ / "pair.h") << "#include \"few.h\"\n";
    for (int i = 0; i < 17; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "a%02d.c", i);
        std::ofstream out(dir_ / name);
        out << "#include \"inner.h\"\n";
        if (i == 0) out << "#include \"common.h\"\n";
        if (i < 2) out << "#include \"pair.h\"\n";
    }
    const RunResult r = run_program(dir_, {"-x", "--html=site", "-oout/", "a*.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    const auto files = site_files(dir_ / "site");
    // The headers by path: common.h, few.h, inner.h, pair.h.
    const std::string& common = files.at("h/0/0.html");
    EXPECT_NE(common.find("Included by (2 places)"), std::string::npos);
    EXPECT_NE(common.find("inner.h</a>:1 (read for 17 sources)</li>"), std::string::npos);
    EXPECT_NE(common.find("a00.c</a>:2</li>"), std::string::npos);
    EXPECT_NE(common.find("Read for <a href=\"../../h/r/0.html\">17 sources</a>."), std::string::npos);
    const std::string& shared = files.at("h/r/0.html");
    for (int i = 0; i < 17; ++i)
        EXPECT_NE(shared.find("href=\"../../s/" + std::to_string(i) + ".html\""), std::string::npos) << i;
    EXPECT_NE(shared.find("href=\"../../h/0/0.html\""), std::string::npos);
    EXPECT_NE(shared.find("href=\"../../h/0/2.html\""), std::string::npos);
    EXPECT_EQ(shared.find("href=\"../../h/0/1.html\""), std::string::npos);
    EXPECT_FALSE(files.contains("h/r/1.html"));
    const std::string& few = files.at("h/0/1.html");
    EXPECT_NE(few.find("Included by (1 place)"), std::string::npos);
    EXPECT_NE(few.find("pair.h</a>:1 (read for 2 sources)</li>"), std::string::npos);
    EXPECT_NE(few.find("<summary>Read for 2 sources</summary>\n<p><a href=\"../../s/0.html\">"), std::string::npos);
    EXPECT_NE(few.find(",\n<a href=\"../../s/1.html\">"), std::string::npos);
}

// A classic run cuts names at 30 characters in its reports; the site
// shows each name whole, as the source spells it.
TEST_F(SiteRun, NamesWholeInAClassicRun) {
    const std::string name = "a_function_whose_name_is_longer_than_thirty";
    std::ofstream(dir_ / "long.c") << "int " << name << "(void) { return 0; }\nint main(void) { return " << name
                                   << "(); }\n";
    const RunResult r = run_program(dir_, {"-d", "--html=site", "-oout/", "long.c"});
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string index = read_file(dir_ / "site" / "index.html");
    EXPECT_NE(index.find(">" + name + "<"), std::string::npos);
}

}  // namespace
}  // namespace quorix::test
