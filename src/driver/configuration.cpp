// Both files are read in pieces of at most 79 bytes, as a fixed 80-byte
// line buffer delivers them: a longer line arrives as several pieces and
// each piece is handled as a line of its own.  Nothing is trimmed.  A piece
// whose first byte is NUL holds no text, like an empty line, and is passed
// over in both files.
//
// The sections that describe the host compiler ([define], [has_attribute],
// [has_c_attribute], [has_builtin]) are read in every run and used by
// --modern only.  Their lines are read whole, however long: a definition
// cut into pieces would define a wrong macro and a second one made of its
// rest.
#include "driver/configuration.hpp"

#include <cstdint>

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "common/names.hpp"
#include "platform/input_file.hpp"
#include "platform/path_problem.hpp"
#include "platform/paths.hpp"

namespace quorix::driver {

namespace {

enum class Section { None, Work, Keywords, Include, Define, HasAttribute, HasCAttribute, HasBuiltin };

// The sections whose lines are read whole.
bool whole_lines(Section s) {
    return s == Section::Define || s == Section::HasAttribute || s == Section::HasCAttribute ||
           s == Section::HasBuiltin;
}

// One piece (a whole line in the sections read whole) without its line
// feed; false at end of file.
bool read_config_line(platform::InputFile& in, std::string& line, bool whole = false) {
    if (!in.read_piece(line, CONFIG_PIECE_BYTES)) return false;
    std::string more;
    while (whole && (line.empty() || line.back() != '\n') && in.read_piece(more, CONFIG_PIECE_BYTES)) line += more;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

// A "NAME VALUE" line of an answer section (a value too large is the
// largest one); a line of any other form is passed over.
void add_answer(FeatureAnswers& answers, const std::string& line) {
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos || blank == 0 || blank + 1 == line.size()) return;
    std::int64_t value = 0;
    for (size_t i = blank + 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') return;
        const int digit = line[i] - '0';
        value = value > (INT64_MAX - digit) / 10 ? INT64_MAX : value * 10 + digit;
    }
    answers.add(std::string_view(line).substr(0, blank), value);
}

// An empty line (also one that begins with NUL) or a ';' comment line.
bool is_blank_or_comment(const std::string& line) { return line.empty() || line[0] == '\0' || line[0] == ';'; }

std::string with_separator(const std::string& dir) {
    if (!dir.empty() && dir.back() == '\\') return dir;
    return dir + '\\';
}

// The file beside the program when there is one; else the installed
// configuration when there is one; else the path beside the program, whose
// opening then fails with the classic message.  A file beside the program
// is used even when it cannot be read: a broken local configuration is
// reported, never passed over for another one.
std::string configuration_path(const std::string& program_path) {
    size_t cut = program_path.find_last_of("/\\");
    std::string directory =
        cut == std::string::npos ? platform::executable_directory() : program_path.substr(0, cut + 1);
    std::string beside = directory + CONFIG_FILE_NAME;
    if (platform::path_exists(beside)) return beside;
    std::string installed = platform::installed_config_folder(platform::executable_directory());
    if (!installed.empty() && platform::path_exists(installed + CONFIG_FILE_NAME)) return installed + CONFIG_FILE_NAME;
    return beside;
}

}  // namespace

void read_configuration(RunContext& ctx, const std::string& program_path, const std::string& config_path) {
    std::string path = config_path.empty() ? configuration_path(program_path) : config_path;

    ctx.options.work_directory.clear();
    ctx.include_paths.clear();
    ctx.keywords.clear();
    ctx.host.clear();
    Section section = Section::None;

    ctx.configuration_path = path;
    auto in = platform::InputFile::open(path);
    if (!in) fatal_error(MSG_CONFIG_OPEN, reading_culprit(path));

    std::string line;
    while (read_config_line(*in, line, whole_lines(section))) {
        if (!line.empty() && line[0] == '[') {
            std::string header = line;
            for (char& c : header)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (header == "[work]") section = Section::Work;
            else if (header == "[keywords]") section = Section::Keywords;
            else if (header == "[include]") section = Section::Include;
            else if (header == "[define]") section = Section::Define;
            else if (header == "[has_attribute]") section = Section::HasAttribute;
            else if (header == "[has_c_attribute]") section = Section::HasCAttribute;
            else if (header == "[has_builtin]") section = Section::HasBuiltin;
            continue;
        }
        if (is_blank_or_comment(line)) continue;
        switch (section) {
            case Section::None: break;
            case Section::Work: ctx.options.work_directory = with_separator(line); break;
            case Section::Keywords:
                ctx.keywords.add(line);
                if (ctx.keywords.count() > MAX_KEYWORDS)
                    fatal_error(MSG_TOO_MANY_KEYWORDS, format(ENGLISH_TEXTS[TXT_KEYWORD_LIMIT], MAX_KEYWORDS,
                                                              platform::shown_path(path).c_str()));
                break;
            case Section::Include:
                if (static_cast<int>(ctx.include_paths.size()) < MAX_INCLUDE_PATHS)
                    ctx.include_paths.push_back(with_separator(line));
                break;
            case Section::Define: ctx.host.predefined_macros.push_back(line); break;
            case Section::HasAttribute: add_answer(ctx.host.attributes, line); break;
            case Section::HasCAttribute: add_answer(ctx.host.c_attributes, line); break;
            case Section::HasBuiltin: add_answer(ctx.host.builtins, line); break;
        }
    }
}

void read_function_list(RunContext& ctx, const std::string& name) {
    ctx.function_list.clear();
    auto in = platform::InputFile::open(ctx.options.input_path + name);
    if (!in) fatal_error(MSG_FUNCTION_LIST_OPEN, reading_culprit(ctx.options.input_path + name));
    std::string line;
    while (read_config_line(*in, line)) {
        if (is_blank_or_comment(line)) continue;
        if (static_cast<int>(ctx.function_list.size()) < MAX_LISTED_FUNCTIONS)
            ctx.function_list.push_back(line);
    }
    ctx.options.mode_flags |= MODE_FUNCTION_LIST;
}

}  // namespace quorix::driver
