#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ranges>

namespace core {

// Hashes and compares keys made of whole numbers, which the memos look up as views
// into a reused buffer without copying them.
struct NumberSequenceHash {
    using is_transparent = void;
    template <std::ranges::contiguous_range Key>
    std::size_t operator()(const Key& key) const
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const auto value : key) {
            hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct NumberSequenceEqual {
    using is_transparent = void;
    template <std::ranges::contiguous_range A, std::ranges::contiguous_range B>
    bool operator()(const A& a, const B& b) const
    {
        return std::ranges::equal(a, b);
    }
};

}  // namespace core
