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
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
        add_change(name_number(name), {line, function_like ? Kind::FunctionLike : Kind::ObjectLike, holds_static});
        if (in_main_source) main_definitions_.push_back({std::string(name), line});
    }
    void undefine(std::string_view name, int line) {
        const std::uint32_t number = find(name);
        if (number != NONE) add_change(number, {line, Kind::Undefined, false});
    }

    // What name is on line line: the last change before that line, or
    // undefined.
    Change at(std::string_view name, int line) const {
        const std::uint32_t number = find(name);
        if (number == NONE) return {0, Kind::Undefined, false};
        // The name's changes in the order met, searched as one list (most
        // names have one or two).
        constexpr std::size_t FEW = 8;
        std::array<Change, FEW> few;
        std::vector<Change> many;
        Change* list = few.data();
        if (names_[number].count > FEW) {
            many.resize(names_[number].count);
            list = many.data();
        }
        std::size_t size = 0;
        for (std::uint32_t e = names_[number].first; e != NONE; e = entries_[e].next) list[size++] = entries_[e].change;
        const Change* after =
            std::upper_bound(list, list + size, line, [](int l, const Change& c) { return l <= c.line; });
        if (after == list) return {0, Kind::Undefined, false};
        return *(after - 1);
    }
    bool is_function_like(std::string_view name, int line) const {
        return at(name, line).kind == Kind::FunctionLike;
    }
    bool makes_static(std::string_view name, int line) const {
        const Change c = at(name, line);
        return c.kind == Kind::ObjectLike && c.makes_static;
    }
    bool empty() const { return names_.empty(); }

    const std::vector<MainDefinition>& main_definitions() const { return main_definitions_; }

    // The changes of each name, for results stored apart from the run, and
    // their taking back: a name's changes in the order met, and the main
    // source's definitions in order.
    template <class Visit>
    void for_each_name(Visit visit) const {
        std::vector<Change> changes;
        for (std::uint32_t number = 0; number < names_.size(); ++number) {
            changes.clear();
            for (std::uint32_t e = names_[number].first; e != NONE; e = entries_[e].next)
                changes.push_back(entries_[e].change);
            visit(std::string(name_at(number)), changes);
        }
    }
    void restore_changes(std::string_view name, const std::vector<Change>& changes) {
        const std::uint32_t number = name_number(name);
        for (const Change& c : changes) add_change(number, c);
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

    // The facts are made for every macro of every header a source reads, and
    // dropped once the source is merged: they are held in a few flat tables
    // (the names' bytes, one record per name, one per change, chained per
    // name, and an open-addressed index of the names), so that making and
    // dropping them costs a few allocations, not several per macro.
    static constexpr std::uint32_t NONE = 0xffffffffu;
    struct Name {
        std::uint32_t offset;  // in text_
        std::uint32_t size;
        std::uint32_t hash;
        std::uint32_t first;  // the oldest change in entries_
        std::uint32_t last;   // the newest
        std::uint32_t count;  // of changes
    };
    struct Entry {
        Change change;
        std::uint32_t next;  // the next change of the same name
    };

    static std::uint32_t hash_of(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    }
    std::string_view name_at(std::uint32_t number) const {
        return std::string_view(text_).substr(names_[number].offset, names_[number].size);
    }
    // The number of name, or NONE.
    std::uint32_t find(std::string_view name) const {
        if (slots_.empty()) return NONE;
        const std::uint32_t hash = hash_of(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t number = slots_[i];
            if (number == NONE) return NONE;
            if (names_[number].hash == hash && name_at(number) == name) return number;
        }
    }
    std::uint32_t name_number(std::string_view name) {
        if (const std::uint32_t known = find(name); known != NONE) return known;
        const std::uint32_t number = static_cast<std::uint32_t>(names_.size());
        names_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()),
                          hash_of(name), NONE, NONE, 0});
        text_.append(name);
        if (2 * names_.size() > slots_.size()) grow_index();
        else place(number);
        return number;
    }
    void place(std::uint32_t number) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = names_[number].hash & mask;
        while (slots_[i] != NONE) i = (i + 1) & mask;
        slots_[i] = number;
    }
    void grow_index() {
        slots_.assign(std::bit_ceil(std::max<std::size_t>(64, 4 * names_.size())), NONE);
        for (std::uint32_t n = 0; n < names_.size(); ++n) place(n);
    }
    void add_change(std::uint32_t number, Change change) {
        const std::uint32_t e = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({change, NONE});
        Name& n = names_[number];
        if (n.first == NONE)
            n.first = e;
        else
            entries_[n.last].next = e;
        n.last = e;
        ++n.count;
    }

    std::string text_;
    std::vector<Name> names_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // name numbers, NONE where free; a power of two long
    std::vector<MainDefinition> main_definitions_;
};

}  // namespace quorix
