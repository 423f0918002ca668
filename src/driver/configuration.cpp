// Both files are read in pieces of at most 79 bytes, as a fixed 80-byte
// line buffer delivers them: a longer line arrives as several pieces and
// each piece is handled as a line of its own.  Nothing is trimmed.  A piece
// whose first byte is NUL holds no text, like an empty line, and is passed
// over in both files.
#include "driver/configuration.hpp"

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "common/names.hpp"
#include "platform/input_file.hpp"
#include "platform/paths.hpp"

namespace quorix::driver {

namespace {

enum class Section { None, Work, Keywords, Include };

// One piece without its line feed; false at end of file.
bool read_config_line(platform::InputFile& in, std::string& line) {
    if (!in.read_piece(line, CONFIG_PIECE_BYTES)) return false;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

// An empty line (also one that begins with NUL) or a ';' comment line.
bool is_blank_or_comment(const std::string& line) { return line.empty() || line[0] == '\0' || line[0] == ';'; }

std::string with_separator(const std::string& dir) {
    if (!dir.empty() && dir.back() == '\\') return dir;
    return dir + '\\';
}

std::string configuration_path(const std::string& program_path) {
    size_t cut = program_path.find_last_of("/\\");
    std::string directory =
        cut == std::string::npos ? platform::executable_directory() : program_path.substr(0, cut + 1);
    return directory + CONFIG_FILE_NAME;
}

}  // namespace

void read_configuration(RunContext& ctx, const std::string& program_path, const std::string& config_path) {
    std::string path = config_path.empty() ? configuration_path(program_path) : config_path;

    ctx.options.work_directory.clear();
    ctx.include_paths.clear();
    ctx.keywords.clear();
    Section section = Section::None;

    auto in = platform::InputFile::open(path);
    if (!in) fatal_error(MSG_CONFIG_OPEN);

    std::string line;
    while (read_config_line(*in, line)) {
        if (!line.empty() && line[0] == '[') {
            std::string header = line;
            for (char& c : header)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (header == "[work]") section = Section::Work;
            else if (header == "[keywords]") section = Section::Keywords;
            else if (header == "[include]") section = Section::Include;
            continue;
        }
        if (is_blank_or_comment(line)) continue;
        switch (section) {
            case Section::None: break;
            case Section::Work: ctx.options.work_directory = with_separator(line); break;
            case Section::Keywords:
                ctx.keywords.add(line);
                if (ctx.keywords.count() > MAX_KEYWORDS) fatal_error(MSG_TOO_MANY_KEYWORDS);
                break;
            case Section::Include:
                if (static_cast<int>(ctx.include_paths.size()) < MAX_INCLUDE_PATHS)
                    ctx.include_paths.push_back(with_separator(line));
                break;
        }
    }
}

void read_function_list(RunContext& ctx, const std::string& name) {
    ctx.function_list.clear();
    auto in = platform::InputFile::open(ctx.options.input_path + name);
    if (!in) fatal_error(MSG_FUNCTION_LIST_OPEN);
    std::string line;
    while (read_config_line(*in, line)) {
        if (is_blank_or_comment(line)) continue;
        if (static_cast<int>(ctx.function_list.size()) < MAX_LISTED_FUNCTIONS)
            ctx.function_list.push_back(cut_name(line));
    }
    ctx.options.mode_flags |= MODE_FUNCTION_LIST;
}

}  // namespace quorix::driver
