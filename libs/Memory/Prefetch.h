#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

/// Asks memory early for every cache line that holds part of the bytes, from the line of the first to that of the last:
/// an object need not start a line. Only a hint to the processor; it changes nothing that a program can see.
inline void prefetchLines(const void* place, std::size_t bytes) {
    constexpr std::uintptr_t CacheLine = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(place);
    for (std::uintptr_t line = start & ~(CacheLine - 1); line < start + bytes; line += CacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

/// The same for an object whose size is known when compiling: one instruction a line, without a loop.
template <class T>
void prefetchObject(const T* object) {
    constexpr std::uintptr_t CacheLine = 64;
    // The lines that the object covers when it starts a line; one more when, starting further on, it runs into the
    // next.
    constexpr std::size_t AlignedLines = (sizeof(T) + CacheLine - 1) / CacheLine;
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    const auto* first = reinterpret_cast<const char*>(start & ~(CacheLine - 1));
    const auto fetch = [first]<std::size_t... Line>(std::index_sequence<Line...>) {
        (__builtin_prefetch(first + Line * CacheLine), ...);
    };
    fetch(std::make_index_sequence<AlignedLines>{});
    if (start % CacheLine + sizeof(T) > AlignedLines * CacheLine)
        __builtin_prefetch(first + AlignedLines * CacheLine);
}

/// The same for `Bytes` from `place`, a number known when compiling: one instruction a line and one for the last line,
/// which the strides pass over when the bytes do not start a line. No loop and no test.
template <std::size_t Bytes>
void prefetchSpan(const void* place) {
    static_assert(Bytes > 0);
    constexpr std::size_t CacheLine = 64;
    const auto* first = static_cast<const char*>(place);
    const auto fetch = [first]<std::size_t... Line>(std::index_sequence<Line...>) {
        (__builtin_prefetch(first + Line * CacheLine), ...);
    };
    fetch(std::make_index_sequence<(Bytes + CacheLine - 1) / CacheLine>{});
    __builtin_prefetch(first + Bytes - 1);
}
