#pragma once

#include <cstddef>
#include <cstdint>

/// Asks memory early for every cache line that holds part of the bytes, from the line of the first to that of the last:
/// an object need not start a line. Only a hint to the processor; it changes nothing that a program can see.
inline void prefetchLines(const void* place, std::size_t bytes) {
    constexpr std::uintptr_t CacheLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(place);
    for (std::uintptr_t line = start & ~(CacheLine - 1); line < start + bytes; line += CacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
