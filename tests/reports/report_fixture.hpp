// A run in a fresh current folder: work files written by hand go through
// extract_functions into one table, and the reports are written there as
// QUORIX.TRE, QUORIX.DEF and QUORIX.USE.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "analysis/function_extraction.hpp"
#include "common/messages.hpp"
#include "support/test_support.hpp"

namespace quorix::reports {

struct ReportFixture : ::testing::Test {
    ReportFixture() {
        for (const char* w : {"int", "void", "char", "return", "if"}) ctx.keywords.add(w);
    }

    void extract(const std::string& name, const std::string& text) {
        test::write_file("QUORIX.TMP", text);
        analysis::extract_functions(ctx, scanner, table, names.emplace_back(name), "QUORIX.TMP");
    }

    // n lines, the given ones holding text (line numbers from 1).
    static std::string lines(int n, std::initializer_list<std::pair<int, const char*>> texts) {
        std::vector<std::string> all(static_cast<size_t>(n));
        for (const auto& [line, text] : texts) all[static_cast<size_t>(line - 1)] = text;
        std::string out;
        for (const std::string& l : all) out += l + "\n";
        return out;
    }

    test::TempDir dir{true};
    test::CaptureConsole console;
    RunContext ctx{console};
    analysis::Scanner scanner{ctx};
    analysis::FunctionTable table;
    std::deque<std::string> names;
};

}  // namespace quorix::reports
