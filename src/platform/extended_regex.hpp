// An extended regular expression (the egrep kind) from the host's regex
// library, for quorix-query's pattern search.
#pragma once

#include <memory>
#include <string>

namespace quorix::platform {

class ExtendedRegex {
public:
    // Throws std::invalid_argument with the library's words when the
    // pattern is malformed.
    explicit ExtendedRegex(const std::string& pattern);
    ~ExtendedRegex();
    ExtendedRegex(const ExtendedRegex&) = delete;
    ExtendedRegex& operator=(const ExtendedRegex&) = delete;

    // Whether the pattern matches somewhere in line (which holds no NUL).
    bool search(const std::string& line) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace quorix::platform
