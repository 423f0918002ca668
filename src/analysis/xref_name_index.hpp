// The stores under the cross-reference tables: a hash index that finds a
// name's number among names kept elsewhere, a pool that grows by fixed
// blocks, and an arena for name bytes.
//
// A run over a large tree holds millions of names and places.  Kept as one
// small object each, with a node, a string and a vector of their own, they
// cost several allocations and some two hundred bytes apiece; kept here they
// cost their bytes and a few words.  The pool and the arena grow by blocks,
// so growing never copies what they hold nor holds it twice, and what they
// hand out keeps its address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace quorix::analysis {

// The hash a name is filed by (32-bit FNV-1a over its bytes).
inline std::uint32_t xref_name_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char b : name) h = (h ^ b) * 16777619u;
    return h;
}

// Numbers of names, found by hash and by a comparison the caller gives.
// Open addressing with linear probing, at most half full.
class XrefNameIndex {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    // The number of the name with hash whose is_name(number) holds, or NONE.
    template <class IsName>
    std::uint32_t find(std::uint32_t hash, IsName is_name) const {
        if (slots_.empty()) return NONE;
        for (std::size_t i = hash & mask(); slots_[i].number != NONE; i = (i + 1) & mask())
            if (slots_[i].hash == hash && is_name(slots_[i].number)) return slots_[i].number;
        return NONE;
    }

    // Files number under hash; the name must not be filed yet.
    void add(std::uint32_t hash, std::uint32_t number) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        place(Slot{hash, number});
        ++count_;
    }

    void clear() {
        // A table grown for a large set is not kept for the small ones after.
        if (slots_.size() > SMALL_SLOTS)
            std::vector<Slot>().swap(slots_);
        else
            std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t number = NONE;
    };
    static constexpr std::size_t SMALL_SLOTS = 4096;

    std::size_t mask() const { return slots_.size() - 1; }
    void place(Slot slot) {
        std::size_t i = slot.hash & mask();
        while (slots_[i].number != NONE) i = (i + 1) & mask();
        slots_[i] = slot;
    }
    void grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.number != NONE) place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Elements numbered from 0 in the order added, kept in blocks of
// 2^BLOCK_SHIFT.  At most 2^32 - 1 of them; one more is refused as the end
// of memory.
template <class T, unsigned BLOCK_SHIFT>
class XrefBlockPool {
public:
    static constexpr std::size_t BLOCK = std::size_t{1} << BLOCK_SHIFT;

    std::uint32_t size() const { return size_; }
    std::uint32_t push_back(const T& value) {
        if (size_ == 0xFFFFFFFFu) throw std::bad_alloc();
        if (size_ == blocks_.size() * BLOCK) blocks_.push_back(std::make_unique_for_overwrite<T[]>(BLOCK));
        (*this)[size_] = value;
        return size_++;
    }
    T& operator[](std::uint32_t i) { return blocks_[i >> BLOCK_SHIFT][i & (BLOCK - 1)]; }
    // The count elements from i, when they stand in one block; else null.
    const T* run(std::uint32_t i, std::uint32_t count) const {
        return (i & (BLOCK - 1)) + std::size_t{count} <= BLOCK ? &blocks_[i >> BLOCK_SHIFT][i & (BLOCK - 1)] : nullptr;
    }
    const T& operator[](std::uint32_t i) const { return blocks_[i >> BLOCK_SHIFT][i & (BLOCK - 1)]; }
    void clear() {
        blocks_.resize(blocks_.empty() ? 0 : 1);  // the first block serves again
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::uint32_t size_ = 0;
};

// Name bytes, each name whole in one block; a name longer than a block
// has a block of its own.
class XrefNameArena {
public:
    // A copy of name that keeps its address until clear.
    std::string_view keep(std::string_view name) {
        if (name.empty()) return {};
        if (name.size() > BLOCK - used_) {
            if (name.size() > BLOCK) {
                blocks_.push_back(std::make_unique_for_overwrite<char[]>(name.size()));
                used_ = BLOCK;  // full at once
                std::memcpy(blocks_.back().get(), name.data(), name.size());
                return std::string_view(blocks_.back().get(), name.size());
            }
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(BLOCK));
            used_ = 0;
        }
        char* at = blocks_.back().get() + used_;
        std::memcpy(at, name.data(), name.size());
        used_ += name.size();
        return std::string_view(at, name.size());
    }
    void clear() {
        blocks_.clear();
        used_ = BLOCK;
    }

private:
    static constexpr std::size_t BLOCK = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = BLOCK;  // of the newest block
};

}  // namespace quorix::analysis
