// UTF-8 literals (char8_t in C++20) as byte strings, for comparing terminal
// output that must be UTF-8 while plain literals compile to Shift-JIS.
#pragma once

#include <string>

inline std::string u8str(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }
