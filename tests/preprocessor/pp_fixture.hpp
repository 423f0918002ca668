// A preprocessor run in a fresh current directory: sources are written as
// bytes (the Japanese texts of the tests compile to Shift-JIS, as the
// program's own do), the main source A.C is preprocessed into QUORIX.TMP,
// and the work file and the check report A.ERR are read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/messages.hpp"
#include "common/run_context.hpp"
#include "preprocessor/preprocessor.hpp"
#include "support/test_support.hpp"

namespace quorix::test {

class PreprocessorTest : public ::testing::Test {
protected:
    PreprocessorTest() : ctx(console), dir(true) { ctx.options.mode_flags = MODE_ERROR_REPORT; }

    void file(const std::string& name, std::string_view bytes) { write_file(dir.path() / name, bytes); }

    // Preprocesses A.C (or main) and returns the work file.
    std::string run(std::string_view source, const std::string& main = "A.C") {
        file(main, source);
        return run_existing(main);
    }
    std::string run_existing(const std::string& main = "A.C") {
        pp().preprocess_file(main, "QUORIX.TMP", "A");
        return read_file(dir.path() / "QUORIX.TMP");
    }
    // Runs and returns the text of the fatal error that ended it.
    std::string run_fatal(std::string_view source) {
        file("A.C", source);
        return fatal_text_of([&] { pp().preprocess_file("A.C", "QUORIX.TMP", "A"); });
    }

    std::string report() const { return read_file(dir.path() / "A.ERR"); }
    // The report without its heading; fails when the heading is wrong.
    std::string messages() const {
        std::string r = report();
        std::string h = heading();
        EXPECT_EQ(r.substr(0, h.size()), h);
        return r.size() >= h.size() ? r.substr(h.size()) : r;
    }
    static std::string heading() {
        return std::string(REPORT_BANNER) + MessageTable[MSG_TITLE_PREPROCESS] + RULE_LINE + "\n";
    }

    preprocessor::Preprocessor& pp() {
        if (!pp_) pp_ = std::make_unique<preprocessor::Preprocessor>(ctx);
        return *pp_;
    }

    CaptureConsole console;
    RunContext ctx;
    TempDir dir;

private:
    std::unique_ptr<preprocessor::Preprocessor> pp_;
};

}  // namespace quorix::test
