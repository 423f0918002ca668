/*
 * Runs FunctionWalker over short in-memory sources and checks which hooks it calls, in which order
 * and with which characters. RecordingWalker turns the hook calls into strings in events, and the
 * fixture's walk() builds a fresh recorder on the shared scanner for each source. The tests
 * compare the complete list, so a missing, repeated or misplaced call fails them.
 */
#include "analysis/function_walker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format.hpp"
#include "support/test_support.hpp"

namespace quorix::analysis {
namespace {

using platform::InputFile;

// Logs every hook; runs of characters given to one hook form one event.
class RecordingWalker final : public FunctionWalker {
public:
    using FunctionWalker::FunctionWalker;
    std::vector<std::string> events;

private:
    void event(const std::string& text) { events.push_back(text); }
    void chars(const char* kind, int c) {
        const std::string head = std::string(kind) + ":";
        // rfind with position 0 is a prefix test. A new event starts when the kind changes, and
        // since the body kinds carry the brace depth, "body1" and "body2" never merge.
        if (events.empty() || events.back().rfind(head, 0) != 0) events.push_back(head);
        events.back().push_back(static_cast<char>(c));
    }
    void on_candidate() override { event(format("candidate %s@%d", candidate_name().c_str(), resume_line())); }
    void on_group_char(int c, InputFile&) override { chars("group", c); }
    void on_comment_line(WalkStage stage) override {
        event(format("comment%d %s", static_cast<int>(stage), scanner().pending_comment.c_str()));
    }
    void on_deciding_char(int c) override { chars("deciding", c); }
    void on_prototype() override { event(format("prototype@%d", scanner().line_counter)); }
    void on_definition() override { event(format("definition@%d", scanner().line_counter)); }
    void on_header_char(int c, InputFile&) override { chars("header", c); }
    void on_body_char(int c, InputFile&) override { chars(format("body%d", brace_depth()).c_str(), c); }
    void on_body_text(std::string_view text) override {
        // Text passed as a whole goes through chars() too, so the events do not depend on how the
        // walker splits a body between text and single characters.
        for (const char c : text) chars(format("body%d", brace_depth()).c_str(), static_cast<unsigned char>(c));
    }
    void on_body_end() override { event("end"); }
    void on_cut_short() override { event("cut"); }
};

struct WalkerFixture : ::testing::Test {
    WalkerFixture() { ctx.keywords.add("int"); }
    std::vector<std::string> walk(std::string_view text) {
        RecordingWalker walker(scanner);
        auto in = InputFile::from_bytes(text);
        walker.walk(*in);
        return walker.events;
    }
    // The order of these members matters: ctx is built from console, and scanner from ctx.
    test::CaptureConsole console;
    RunContext ctx{console};
    Scanner scanner{ctx};
};

TEST_F(WalkerFixture, HooksSeeEachPartOfAFunctionOnce) {
    const std::vector<std::string> expected = {
        "candidate f@1",
        "group:(a,\n",
        "comment1 c1",
        "group: b)",
        "deciding:\ni",
        "definition@4",
        "header:int a;\n",
        "body1: x; ",
        "body2:{",
        "body1:}",
        "body0:}",
        "end",
        "comment0 c1",  // read again by the outer loop after the resume
        "candidate g@6",
        "group:(void)",
        "deciding:;",
        "prototype@6",
    };
    EXPECT_EQ(walk("int f(a,\n#c1\n b)\nint a;\n{ x; {}}\nint g(void);\n"), expected);
}

TEST_F(WalkerFixture, FileEndingBeforeTheBraceCutsTheWalkShort) {
    EXPECT_EQ(walk("f(a"), (std::vector<std::string>{"candidate f@1", "group:(a", "cut"}));
    // The 'b' is enough to decide for a definition, but no brace follows, so the walk finishes
    // with "cut" and not with "end".
    EXPECT_EQ(walk("f(a) b"), (std::vector<std::string>{"candidate f@1", "group:(a)", "deciding: b", "definition@1", "header:b", "cut"}));
}

}  // namespace
}  // namespace quorix::analysis
