/*
 * Builds the English text that says which path could not be used and why. The host is asked about
 * the path when the text is made, not when the operation failed, so the answer reflects the state
 * at that later moment. The reading, writing and folder variants differ only in the question put
 * to the host and share one wording step; the work-file variant puts a hint about the folder
 * setting in front.
 */
#include "common/culprit.hpp"

#include "common/fatal.hpp"
#include "common/format.hpp"
#include "platform/path_problem.hpp"

namespace quorix {

namespace {

std::string described(std::string_view core_path, platform::PathProblem problem) {
    using platform::PathProblem;
    // An empty path stands for the current folder and is shown as "./", so the message never has a
    // gap where the path belongs.
    const std::string shown = core_path.empty() ? std::string("./") : platform::shown_path(core_path);
    TextId reason = TXT_REASON_MISSING;
    switch (problem) {
        case PathProblem::None: return shown;
        case PathProblem::Missing: reason = TXT_REASON_MISSING; break;
        case PathProblem::FolderMissing: reason = TXT_REASON_FOLDER_MISSING; break;
        case PathProblem::NotReadable: reason = TXT_REASON_NOT_READABLE; break;
        case PathProblem::NotWritable: reason = TXT_REASON_NOT_WRITABLE; break;
        case PathProblem::IsFolder: reason = TXT_REASON_IS_FOLDER; break;
        case PathProblem::NotFolder: reason = TXT_REASON_NOT_FOLDER; break;
    }
    return fill_text(Language::English, reason, shown);
}

}  // namespace

std::string work_file_culprit(const RunContext& ctx, std::string_view work_path) {
    const std::string& folder = ctx.options.work_directory;
    const std::string shown_folder = folder.empty() ? std::string("./") : platform::shown_path(folder);
    const TextId hint = folder.empty() ? TXT_WORK_FOLDER_DEFAULT : TXT_WORK_FOLDER_HINT;
    std::string text =
        format(ENGLISH_TEXTS[hint], shown_folder.c_str(), platform::shown_path(ctx.configuration_path).c_str());
    const platform::PathProblem problem = platform::folder_problem(folder);
    text += ENGLISH_TEXTS[TXT_CULPRIT_SEPARATOR];
    // The folder is judged first, since a fault there explains the file's failure too; only when
    // it shows none is the file itself examined for writing.
    text += problem != platform::PathProblem::None ? described(folder, problem) : writing_culprit(work_path);
    return text;
}

std::string reading_culprit(std::string_view core_path) {
    return described(core_path, platform::reading_problem(core_path));
}

std::string writing_culprit(std::string_view core_path) {
    return described(core_path, platform::writing_problem(core_path));
}

std::string folder_culprit(std::string_view core_folder) {
    return described(core_folder, platform::folder_problem(core_folder));
}

}  // namespace quorix
