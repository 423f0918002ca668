/*
 * Opens a work file for reading and never hands back null: a failed open leaves through
 * fatal_error, naming the folder and cause.
 */
#include "analysis/work_file.hpp"

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/messages.hpp"

namespace quorix::analysis {

std::unique_ptr<platform::InputFile> open_work_file(const RunContext& ctx, const std::string& work_path) {
    auto in = platform::InputFile::open(work_path);
    if (in == nullptr) fatal_error(MSG_WORK_FILE, work_file_culprit(ctx, work_path));
    return in;
}

}  // namespace quorix::analysis
