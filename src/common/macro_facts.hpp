// What the preprocessing of one source tells the analysis of it about
// macros (with --modern): for each name that a #define or #undef touched,
// the changes in the order they were met, each at the line of the main
// source where it happened (the directive's own line, or the line of the
// #include through which the header that holds it was read).  A change is
// in force on the lines after its own, so the analysis can ask what a name
// is where it stands: a function-like macro is no function there, and an
// object-like macro whose replacement holds `static` makes the declaration
// it begins file-local.  The #define lines of the main source itself are
// kept too, for the tags of the macros a source defines.
//
// The facts are made by the preprocessor and read by the analysis of the
// same source; they are dropped with the source's other per-file results.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorix {

class MacroFacts {
public:
    enum class Kind : unsigned char { Undefined, ObjectLike, FunctionLike };

    struct Change {
        int line;  // of the main source; in force after it
        Kind kind;
        bool makes_static;  // its replacement holds `static` (through other macros too)
    };

    // A macro defined in the main source at its own line.
    struct MainDefinition {
        std::string name;
        int line;
    };

    // A #define read at main-source line line; body is its replacement as
    // stored (parameter references are marks that hold no letters).
    void define(std::string_view name, int line, bool function_like, std::string_view body, bool in_main_source) {
        const bool holds_static = body_makes_static(body, line);
        changes_[std::string(name)].push_back(
            {line, function_like ? Kind::FunctionLike : Kind::ObjectLike, holds_static});
        if (in_main_source) main_definitions_.push_back({std::string(name), line});
    }
    void undefine(std::string_view name, int line) {
        auto it = changes_.find(name);
        if (it != changes_.end()) it->second.push_back({line, Kind::Undefined, false});
    }

    // What name is on line line: the last change before that line, or
    // undefined.
    Change at(std::string_view name, int line) const {
        auto it = changes_.find(name);
        if (it == changes_.end()) return {0, Kind::Undefined, false};
        const std::vector<Change>& list = it->second;
        auto after = std::upper_bound(list.begin(), list.end(), line,
                                      [](int l, const Change& c) { return l <= c.line; });
        if (after == list.begin()) return {0, Kind::Undefined, false};
        return *(after - 1);
    }
    bool is_function_like(std::string_view name, int line) const {
        return at(name, line).kind == Kind::FunctionLike;
    }
    bool makes_static(std::string_view name, int line) const {
        const Change c = at(name, line);
        return c.kind == Kind::ObjectLike && c.makes_static;
    }
    bool empty() const { return changes_.empty(); }

    const std::vector<MainDefinition>& main_definitions() const { return main_definitions_; }

    // The changes of each name, for results stored apart from the run, and
    // their taking back: a name's changes in the order met, and the main
    // source's definitions in order.
    template <class Visit>
    void for_each_name(Visit visit) const {
        for (const auto& [name, changes] : changes_) visit(name, changes);
    }
    void restore_changes(std::string name, std::vector<Change> changes) {
        changes_[std::move(name)] = std::move(changes);
    }
    void restore_main_definition(std::string name, int line) { main_definitions_.push_back({std::move(name), line}); }

private:
    // Whether a replacement holds the word static, itself or through an
    // object-like macro in force that does.
    bool body_makes_static(std::string_view body, int line) const {
        size_t i = 0;
        while (i < body.size()) {
            const unsigned char c = static_cast<unsigned char>(body[i]);
            if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < body.size() && is_word_char(static_cast<unsigned char>(body[j]))) ++j;
            const std::string_view word = body.substr(i, j - i);
            if (word == "static" || makes_static(word, line + 1)) return true;
            i = j;
        }
        return false;
    }
    static bool is_word_char(unsigned char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Change>, Hash, std::equal_to<>> changes_;
    std::vector<MainDefinition> main_definitions_;
};

}  // namespace quorix
