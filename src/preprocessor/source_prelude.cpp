// What a source is read after: the macro settings of the command line or
// of its compile command, and the files its compile command forces in with
// -include.  They are read as a text of their own, the prelude, before the
// main source: one "#define NAME VALUE" or "#undef NAME" line per setting,
// in order, then one '#include "FILE"' line per forced include, so that
// each acts exactly as that line would at the top of the source, with the
// same messages; a forced include is looked for first in the compiler's
// folder (where the prelude stands, as it were), then as a quoted name.  The prelude is read before the work file is handed to
// the writer: none of it, and nothing of the files it includes, reaches
// the work file, which stays the main source line for line.
//
// Its messages are located in the prelude itself, by its name and line
// ("<コマンドライン> 2: ..." for the second setting).  Its #include records
// are those of the main source's level, with line 0: in the include tree a
// forced include stands before the includes of the first line, with the
// headers it includes below it.
#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

namespace {

}  // namespace

void FileSession::apply_macro_settings(const std::vector<MacroSetting>& settings) {
    for (const MacroSetting& setting : settings) {
        prelude_ += setting.kind == MacroSetting::Kind::Define ? "#define " : "#undef ";
        prelude_ += setting.directive_text();
        prelude_ += '\n';
    }
}

void FileSession::read_prelude() {
    std::string text = prelude_;
    for (const std::string& file : settings_.forced_includes) text += "#include \"" + file + "\"\n";
    if (text.empty()) return;
    in_prelude_ = true;
    input_.push_file(platform::InputFile::from_bytes(text), ctx_.text(DIAG_PRELUDE_NAME));
    run_directive_loop();
    in_prelude_ = false;
    // The main source starts at the start of a line.
    tok_.line_feed_read();
}

}  // namespace quorix::preprocessor
