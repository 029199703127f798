#pragma once

#include <algorithm>
#include <cstddef>

/// Makes room for `count` entries in a list that is kept and refilled. When it must grow it takes at least twice the
/// room it had, so that a list whose size creeps up from one fill to the next is made anew a few times, not at each.
template <class List>
void reserveGrowing(List& list, std::size_t count) {
    if (count > list.capacity())
        list.reserve(std::max(count, 2 * list.capacity()));
}
