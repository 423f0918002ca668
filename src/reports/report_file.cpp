#include "reports/report_file.hpp"

#include "common/fatal.hpp"

namespace quorix::reports {

std::unique_ptr<platform::OutputFile> create_report(const std::string& path, const char* failure_text) {
    auto out = platform::OutputFile::create(path);
    if (out == nullptr) fatal_error(failure_text);
    return out;
}

}  // namespace quorix::reports
