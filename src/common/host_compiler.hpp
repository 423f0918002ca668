// What the host C compiler tells a --modern run, from the sections of
// QUORIX.CFG that the build learnt from it: the macros it predefines
// ([define], each line the text after "#define ") and the names that
// __has_attribute, __has_c_attribute and __has_builtin answer with a value
// other than 0 in #if ([has_attribute], [has_c_attribute], [has_builtin]).
// A name these sections do not list is one the compiler does not know: its
// answer is 0.  A configuration without the sections leaves them empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorix {

class FeatureAnswers {
public:
    void clear() { answers_.clear(); }
    void add(std::string_view name, std::int64_t value) { answers_.insert_or_assign(std::string(name), value); }
    // The value listed for name, 0 when it is not listed.
    std::int64_t answer(std::string_view name) const {
        auto it = answers_.find(name);
        return it == answers_.end() ? 0 : it->second;
    }
    size_t size() const { return answers_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> answers_;
};

struct HostCompiler {
    std::vector<std::string> predefined_macros;  // "NAME VALUE" or "NAME(PARAMS) VALUE", in file order
    FeatureAnswers attributes;                   // __has_attribute
    FeatureAnswers c_attributes;                 // __has_c_attribute
    FeatureAnswers builtins;                     // __has_builtin

    void clear() {
        predefined_macros.clear();
        attributes.clear();
        c_attributes.clear();
        builtins.clear();
    }
};

}  // namespace quorix
