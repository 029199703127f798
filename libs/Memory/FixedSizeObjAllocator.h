#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

/// Hands out slots of one size from blocks that are kept until the pool goes. For the few kinds of object that a battle
/// makes and drops by the thousand. Not for use by several threads.
///
/// Each slot starts at a multiple of `alignment`, a power of two, so that a class that starts a cache line gets one;
/// and at least of 8, as slots are multiples of 8 bytes.
class SlotPool {
public:
    SlotPool(std::size_t objectSize, std::size_t slotsPerBlock, std::size_t alignment = 1);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    /// Raw storage, the slot freed last if there is one; null when memory is exhausted.
    void* allocate();
    void free(void* slot) noexcept;

    std::size_t liveCount() const { return capacity() - m_freeSlots.size(); }
    std::size_t capacity() const { return m_blocks.size() * m_slotsPerBlock; }

private:
    bool grow();

    /// Gives a block back with the alignment that it was taken with.
    struct BlockDelete {
        std::align_val_t alignment{};
        void operator()(std::byte* block) const noexcept { ::operator delete[](block, alignment); }
    };

    std::size_t m_slotSize;
    std::size_t m_slotsPerBlock;
    std::align_val_t m_alignment;
    std::vector<std::unique_ptr<std::byte[], BlockDelete>> m_blocks;
    std::vector<void*> m_freeSlots;
};

/// A pool of slots for objects of type T, growing by N at a time.
template <class T, std::size_t N>
class FixedSizeObjAllocator : public SlotPool {
public:
    FixedSizeObjAllocator() : SlotPool(sizeof(T), N, alignof(T)) {}
};

/// Derive T from this and its new and delete, and so std::make_unique, use a pool:
///
///     class Bullet final : public WeaponFire, public Pooled<Bullet, 1000> { ... };
template <class T, std::size_t N>
class Pooled {
public:
    static void* operator new(std::size_t size) {
        if (size != sizeof(T))  // a class derived from T does not fit the slots
            return ::operator new(size);
        if (void* slot = pool().allocate())
            return slot;
        throw std::bad_alloc();
    }

    static void operator delete(void* object, std::size_t size) noexcept {
        if (size != sizeof(T))
            ::operator delete(object);
        else
            pool().free(object);
    }

    // A class that asks for more than the usual alignment is made and dropped through these.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        if (size != sizeof(T) || alignment != std::align_val_t{alignof(T)})
            return ::operator new(size, alignment);
        if (void* slot = pool().allocate())
            return slot;
        throw std::bad_alloc();
    }

    static void operator delete(void* object, std::size_t size, std::align_val_t alignment) noexcept {
        if (size != sizeof(T) || alignment != std::align_val_t{alignof(T)})
            ::operator delete(object, alignment);
        else
            pool().free(object);
    }

    /// Visible by default, or each shared library would have a pool of its own.
    [[gnu::visibility("default")]] static SlotPool& pool() {
        static auto* instance = new FixedSizeObjAllocator<T, N>;  // never destroyed: statics may hold objects
        return *instance;
    }
};
