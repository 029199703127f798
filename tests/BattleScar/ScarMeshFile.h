#pragma once

#include "Orvask/IFFWriter.h"

#include <cstdint>

/// Writes one list of a scar mesh's file as the loader reads it: the number of elements, then the elements.
template <class List>
void writeCounted(IFFWriter& file, const List& list) {
    file.write(static_cast<std::uint32_t>(list.size()));
    for (const auto& element : list)
        file.write(element);
}
