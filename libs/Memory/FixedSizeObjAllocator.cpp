#include "Memory/FixedSizeObjAllocator.h"

// Free slots are marked, so that the address sanitizer still catches the use of a freed object.
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size)
#define ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif

namespace {

constexpr std::size_t kSlotGranularity = 8;

}  // namespace

SlotPool::SlotPool(std::size_t objectSize, std::size_t slotsPerBlock)
    : m_slotSize((objectSize + kSlotGranularity - 1) / kSlotGranularity * kSlotGranularity),
      m_slotsPerBlock(slotsPerBlock) {}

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
        m_freeSlots.reserve(capacity() + m_slotsPerBlock);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(m_slotSize * m_slotsPerBlock));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < m_slotsPerBlock; ++i)
        free(m_blocks.back().get() + i * m_slotSize);
    return true;
}
