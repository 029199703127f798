/*
 * Serves fixed-size slots from a stack of free ones, filled a block at a time. When the stack is
 * empty, allocate has grow add a block, whose slots enter through free just as returned ones do.
 * Memory exhaustion surfaces as null, not as an exception.
 */
#include "Memory/FixedSizeObjAllocator.h"

#include <algorithm>

// Free slots are marked, so that the address sanitizer still catches the use of a freed object.
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer the marking expands to nothing.
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace {

constexpr std::size_t kSlotGranularity = 8;

std::size_t slotGranularity(std::size_t alignment) {
    return std::max(alignment, kSlotGranularity);
}

}  // namespace

// Rounds up to whole granules: 20 bytes at alignment 4 take 24.
SlotPool::SlotPool(std::size_t objectSize, std::size_t slotsPerBlock, std::size_t alignment)
    : m_slotSize((objectSize + slotGranularity(alignment) - 1) / slotGranularity(alignment) *
                 slotGranularity(alignment)),
      m_slotsPerBlock(slotsPerBlock), m_alignment(std::align_val_t{std::max(alignment, alignof(std::max_align_t))}) {}

void* SlotPool::allocate() {
    if (m_freeSlots.empty() && !grow())
        return nullptr;
    void* slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(slot, m_slotSize);
    return slot;
}

void SlotPool::free(void* slot) noexcept {
    if (!slot)
        return;
    ASAN_POISON_MEMORY_REGION(slot, m_slotSize);
    m_freeSlots.push_back(slot);  // grow has reserved room for every slot
}

bool SlotPool::grow() {
    try {
        // Both lists get their room before the block is taken, so that the push_back in free,
        // which is noexcept, never has to allocate.
        m_freeSlots.reserve(capacity() + m_slotsPerBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.emplace_back(static_cast<std::byte*>(::operator new[](m_slotSize* m_slotsPerBlock, m_alignment)),
                              BlockDelete{m_alignment});
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < m_slotsPerBlock; ++i)
        free(m_blocks.back().get() + i * m_slotSize);
    return true;
}
