/*
 * Compiles the pattern once with regcomp and then asks regexec for a bare yes or no, as REG_NOSUB
 * drops the match positions.
 */
#include "platform/extended_regex.hpp"

#include <regex.h>

#include <stdexcept>

namespace quorix::platform {

struct ExtendedRegex::Compiled {
    regex_t regex;
};

ExtendedRegex::ExtendedRegex(const std::string& pattern) : compiled_(std::make_unique<Compiled>()) {
    const int rc = regcomp(&compiled_->regex, pattern.c_str(), REG_EXTENDED | REG_NOSUB);
    if (rc != 0) {
        char text[256];
        regerror(rc, &compiled_->regex, text, sizeof text);
        // regerror has to read the failed state first; a failed regcomp leaves nothing for
        // regfree.
        compiled_.reset();
        throw std::invalid_argument(text);
    }
}

ExtendedRegex::~ExtendedRegex() {
    if (compiled_ != nullptr) regfree(&compiled_->regex);
}

bool ExtendedRegex::search(const std::string& line) const {
    return regexec(&compiled_->regex, line.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace quorix::platform
