// --dot and --include-dot: the call graph's edges against the first-level
// calls of the .TRE of the same run, its -f and -t limits, the include
// graph of the fixture project, and Graphviz rendering both (skipped where
// dot is not installed).
#include <gtest/gtest.h>

#include <map>

#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

using EdgeCounts = std::map<std::pair<std::string, std::string>, int>;

// The text between the first pair of double quotes after key.
std::string quoted_after(const std::string& line, const std::string& key) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
}

// The edges of a call graph as caller and callee names with their labels:
// node lines "fN [label=\"name\", ...]" and edge lines
// "fN -> fM [xlabel=\"count\"];".
EdgeCounts dot_edges(const std::string& dot) {
    std::map<std::string, std::string> names;
    EdgeCounts edges;
    for (const std::string& line : lines_of(dot)) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] != 'f') continue;
        const std::string id = line.substr(first, line.find(' ', first) - first);
        const size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos) {
            names[id] = quoted_after(line, "[label=\"");
        } else {
            const std::string to = line.substr(arrow + 4, line.find(' ', arrow + 4) - arrow - 4);
            edges[{names.at(id), names.at(to)}] += std::stoi(quoted_after(line, "[xlabel=\""));
        }
    }
    return edges;
}

// The first-level calls of a .TRE: the rows right under each root, whose
// tree prefix is ":" and one connector, counted per root and callee.
EdgeCounts tree_first_level_calls(const std::string& tree) {
    EdgeCounts calls;
    std::string root;
    // The connectors in the PC-98 codes the reports draw with.
    const std::string first_level[] = {":　\x86\xBE", ":　\x86\xB6"};
    for (const std::string& line : lines_of(tree)) {
        if (line.starts_with("《関数：")) {
            root = line.substr(std::string("《関数：").size());
            root.resize(root.size() - std::string("》").size());
            continue;
        }
        for (const std::string& mark : first_level) {
            if (line.size() < 16 || line.compare(16, mark.size(), mark) != 0) continue;
            std::string callee = line.substr(16 + mark.size());
            callee = callee.substr(0, callee.find("  "));
            ++calls[{root, callee}];
        }
    }
    return calls;
}

// Renders a graph to SVG with Graphviz; empty when dot is missing.
std::string rendered(const ExportRun& run, const std::string& name) {
    const std::string svg = run.path(name + ".svg").string();
    const std::string command = "dot -Tsvg '" + run.path(name).string() + "' -o '" + svg + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_file(svg);
}

// With --dot-all the graph shows what the call tree shows, the calls of
// names never defined included.
TEST(CallGraph, EdgesAreTheFirstLevelCallsOfTheCallTree) {
    ExportRun run({"-t", "--dot=calls.dot", "--dot-all"});
    ASSERT_EQ(run.status(), 0);
    const EdgeCounts edges = dot_edges(run.file("calls.dot"));
    EXPECT_EQ(edges, tree_first_level_calls(run.file("QUORIX.TRE")));
    const EdgeCounts expected = {{{"main", "setup"}, 1}, {{"main", "twice"}, 2}, {{"main", "printf"}, 1},
                                 {{"twice", "twice"}, 1}, {{"setup", "helper"}, 1}};
    EXPECT_EQ(edges, expected);
}

// By default only the functions defined in the run, and the calls
// between them.
TEST(CallGraph, DefinedFunctionsByDefault) {
    ExportRun run({"-t", "--dot=calls.dot"});
    const EdgeCounts expected = {
        {{"main", "setup"}, 1}, {{"main", "twice"}, 2}, {{"twice", "twice"}, 1}, {{"setup", "helper"}, 1}};
    EXPECT_EQ(dot_edges(run.file("calls.dot")), expected);
    EXPECT_EQ(run.file("calls.dot").find("printf"), std::string::npos);
}

// Two programs in one tree: each main is a node of its own, in its file's
// cluster, with the edges of its own body; a call goes to the definition
// in the caller's file.
TEST(CallGraph, OneNodePerDefinition) {
    ExportRun run({"-t", "--dot=calls.dot"},
                  {{"tool.c", "static void usage(void) { }\nint main(void) {\n    usage();\n    setup();\n}\n"}});
    const std::string dot = run.file("calls.dot");
    EXPECT_NE(dot.find("    f2 [label=\"main\", tooltip=\"main.c:4\"];\n"), std::string::npos) << dot;
    EXPECT_NE(dot.find("    f2_1 [label=\"main\", tooltip=\"tool.c:2\"];\n"), std::string::npos) << dot;
    EXPECT_NE(dot.find("  f2_1 -> "), std::string::npos) << dot;
    const EdgeCounts edges = dot_edges(dot);
    EXPECT_EQ(edges.at({"main", "usage"}), 1);
    EXPECT_EQ(edges.at({"main", "setup"}), 2);  // one edge from each main, each once
}

TEST(CallGraph, NodesInClustersPerFile) {
    ExportRun run({"-t", "--dot=calls.dot", "--dot-all"});
    const std::string dot = run.file("calls.dot");
    EXPECT_NE(dot.find("  subgraph cluster_0 {\n    label=\"main.c\";\n"
                       "    f0 [label=\"debug\", tooltip=\"main.c:14\"];\n"
                       "    f2 [label=\"main\", tooltip=\"main.c:4\"];\n"
                       "    f5 [label=\"twice\", tooltip=\"main.c:16\"];\n  }\n"),
              std::string::npos)
        << dot;
    EXPECT_NE(dot.find("  f3 [label=\"printf\", tooltip=\"not defined in the run\", style=dashed];\n"),
              std::string::npos);
    if (!have_command("dot")) GTEST_SKIP() << "Graphviz dot is not installed";
    const std::string svg = rendered(run, "calls.dot");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("twice"), std::string::npos);
}

// With -f the graph starts at the listed functions; -t bounds how far.
TEST(CallGraph, ListedRootsAndDepth) {
    const std::vector<std::pair<std::string, std::string>> list = {{"roots", "main\n"}};
    ExportRun one({"-froots", "-t1", "--dot=calls.dot"}, list);
    EXPECT_EQ(dot_edges(one.file("calls.dot")), (EdgeCounts{{{"main", "setup"}, 1}, {{"main", "twice"}, 2}}));
    EXPECT_EQ(one.file("calls.dot").find("debug"), std::string::npos);

    ExportRun two({"-froots", "-t2", "--dot=calls.dot"}, list);
    EXPECT_EQ(dot_edges(two.file("calls.dot")),
              (EdgeCounts{{{"main", "setup"}, 1}, {{"main", "twice"}, 2}, {{"twice", "twice"}, 1},
                          {{"setup", "helper"}, 1}}));
}

// A listed name that only a file-local function has (under --modern) is a
// root of the graph as it is of the call tree.
TEST(CallGraph, ListedFileLocalFunctionIsARootAsInTheCallTree) {
    ExportRun run({"--modern", "-froots", "-t1", "--dot=calls.dot", "--dot-all"},
                  {{"roots", "solo\n"}, {"a.c", "static int solo(void) { return helper(); }\n"}});
    ASSERT_EQ(run.status(), 0);
    const EdgeCounts edges = dot_edges(run.file("calls.dot"));
    EXPECT_EQ(edges, (EdgeCounts{{{"solo", "helper"}, 1}}));
    EXPECT_EQ(edges, tree_first_level_calls(run.file("QUORIX.TRE")));
}

TEST(IncludeGraph, SourcesHeadersAndTheLinesOfTheirIncludes) {
    ExportRun run({"-I", "--include-dot=includes.dot"});
    ASSERT_EQ(run.status(), 0);
    EXPECT_EQ(run.file("includes.dot"),
              "digraph includes {\n"
              "  graph [rankdir=LR, newrank=true, fontname=\"sans-serif\"];\n"
              "  node [shape=box, fontname=\"sans-serif\", fontsize=10];\n"
              "  edge [fontname=\"sans-serif\", fontsize=9];\n"
              "  s0 [label=\"main.c\", tooltip=\"main.c\", style=bold];\n"
              "  h0 [label=\"util.h\", tooltip=\"util.h\"];\n"
              "  h1 [label=\"inner.h\", tooltip=\"inner.h\"];\n"
              "  h2 [label=\"MISSING.H\", tooltip=\"not found\", style=dashed];\n"
              "  s1 [label=\"util.c\", tooltip=\"util.c\", style=bold];\n"
              "  s0 -> h0 [label=\"1\"];\n"
              "  h0 -> h1 [label=\"1\"];\n"
              "  s0 -> h2 [label=\"2\"];\n"
              "  s1 -> h0 [label=\"1\"];\n"
              "}\n");
    if (!have_command("dot")) GTEST_SKIP() << "Graphviz dot is not installed";
    EXPECT_NE(rendered(run, "includes.dot").find("<svg"), std::string::npos);
}

TEST(IncludeGraph, DepthLimit) {
    ExportRun run({"-I", "-t1", "--include-dot=includes.dot"});
    const std::string dot = run.file("includes.dot");
    EXPECT_EQ(dot.find("inner.h"), std::string::npos);
    EXPECT_NE(dot.find("  s1 -> h0 [label=\"1\"];\n"), std::string::npos);
}

// The headers of a system folder (one of the [include] section) are one
// node, unless --include-dot-system asks for each.
TEST(IncludeGraph, SystemFoldersAreOneNode) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"full.cfg", read_file(QUORIX_TEST_CONFIG) + "\n[include]\nsys\n"},
        {"sys/a.h", "#include <b.h>\n"},
        {"sys/b.h", "\n"},
        {"prog.c", "#include <a.h>\n#include <b.h>\nint p(void) { return 0; }\n"}};
    ExportRun folded({"--config=full.cfg", "-I", "--include-dot=includes.dot"}, files);
    const std::string dot = folded.file("includes.dot");
    EXPECT_NE(dot.find("  h3 [label=\"sys/\", tooltip=\"system headers\", shape=folder];\n"), std::string::npos) << dot;
    EXPECT_NE(dot.find("  s1 -> h3 [label=\"1, 2\"];\n"), std::string::npos) << dot;
    EXPECT_EQ(dot.find("b.h"), std::string::npos) << dot;
    EXPECT_EQ(dot.find("h3 -> h3"), std::string::npos) << dot;

    ExportRun each({"--config=full.cfg", "-I", "--include-dot=includes.dot", "--include-dot-system"}, files);
    EXPECT_NE(each.file("includes.dot").find("[label=\"b.h\", tooltip=\"sys/b.h\"]"), std::string::npos)
        << each.file("includes.dot");
}

// With -f only the sources that define what the call graph shows.
TEST(IncludeGraph, ListedFunctionsSources) {
    ExportRun run({"-froots", "-t1", "--include-dot=includes.dot"}, {{"roots", "setup\n"}});
    const std::string dot = run.file("includes.dot");
    EXPECT_NE(dot.find("[label=\"util.c\""), std::string::npos) << dot;
    EXPECT_EQ(dot.find("[label=\"main.c\""), std::string::npos) << dot;
}

}  // namespace
}  // namespace quorix::test
