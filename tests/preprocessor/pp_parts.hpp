// The preprocessor's parts wired as a file session wires them, for tests of
// one part at a time.  Input comes from byte strings; there is no work file
// and no check report, so a test looks at the parts themselves: tokens,
// characters, frames and the text area's mark.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/run_context.hpp"
#include "platform/input_file.hpp"
#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/expansion_stack.hpp"
#include "preprocessor/internal/include_stack.hpp"
#include "preprocessor/internal/input_reader.hpp"
#include "preprocessor/internal/macro_expander.hpp"
#include "preprocessor/internal/text_area.hpp"
#include "preprocessor/internal/tokenizer.hpp"
#include "preprocessor/internal/work_file_writer.hpp"
#include "preprocessor/macro_table.hpp"

namespace quorix::test {

struct PreprocessorParts : preprocessor::EvalExpansion {
    // Opens bytes as an input file called name, on top of the open ones.
    void open(std::string_view bytes, const std::string& name = "T.C") {
        input.push_file(platform::InputFile::from_bytes(bytes), name);
    }
    // What the reader delivers from here to the end of all input.
    std::string rest() {
        std::string s;
        for (int c = input.read_char(); c != 0; c = input.read_char()) s.push_back(static_cast<char>(c));
        return s;
    }
    void expand_eval() override {}

    RunOptions options;
    preprocessor::IncludeStack files;
    preprocessor::Diagnostics diag{options, files};
    preprocessor::TextArea area{diag};
    preprocessor::WorkFileWriter work{diag};
    preprocessor::InputReader input{files, area, work, diag};
    preprocessor::MacroTable macros{diag};
    preprocessor::ExpansionStack expansions{diag};
    preprocessor::Tokenizer tok{input, area, work, diag, expansions, options};
    preprocessor::MacroExpander expander{tok, input, area, macros, expansions, diag, platform::LocalTime{}, *this};
};

}  // namespace quorix::test
