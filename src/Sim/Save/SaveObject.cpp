#include "Sim/Save/SaveObject.h"

#include "Sim/Save/SaveTable.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

SaveObject* g_firstObject = nullptr;
SaveObject* g_lastObject = nullptr;

/// An entry of the copy of the list. What the hash wants of an object depends only on its class, so it is asked once.
struct CopiedObject {
    enum class Counted : std::uint8_t { NotAskedYet, Yes, No };

    SaveObject* object = nullptr;  // null once it has left the list
    std::uint32_t nameHash = 0;
    Counted counted = Counted::NotAskedYet;
};

/// Gaps are closed once they are at least this many, and half of the copy.
constexpr std::size_t kFewestGapsToClose = 1024;

/// The copy of the list, in blocks that stay where they are: a battle registers objects by the thousand in one step,
/// and a copy in one piece would move everything it holds each time it doubled.
class ListCopy {
public:
    std::size_t size() const { return m_size; }
    CopiedObject& operator[](std::size_t place) { return m_blocks[place / kBlockSize][place % kBlockSize]; }

    void push_back(const CopiedObject& entry) {
        if (m_size == m_blocks.size() * kBlockSize)
            m_blocks.push_back(std::make_unique<CopiedObject[]>(kBlockSize));
        (*this)[m_size++] = entry;
    }

    /// Keeps the blocks for the objects to come.
    void clear() { m_size = 0; }

    /// Drops the entries of objects that have left, keeping the order of the rest, and calls `moved(object, place)`
    /// for each with its new place.
    /// Block by block: the copy holds every object of a large battle, and this comes in the middle of a step. The
    /// entries before the first gap stay where they are, and so are neither written nor told. Out of line, so that an
    /// ordinary removal keeps nothing for it.
    template <class Moved>
    [[gnu::noinline]] void closeGaps(Moved&& moved) {
        std::size_t kept = 0;
        CopiedObject* to = nullptr;  // where the entry at `kept` goes, once the first gap is behind
        std::size_t room = 0;        // entries left from `to` to the end of its block
        for (std::size_t first = 0; first < m_size; first += kBlockSize) {
            const CopiedObject* const block = m_blocks[first / kBlockSize].get();
            const std::size_t count = std::min(kBlockSize, m_size - first);
            std::size_t i = 0;
            if (!to) {
                while (i < count && block[i].object)
                    ++i;
                kept += i;
                if (i == count)
                    continue;
                to = &(*this)[kept];
                room = kBlockSize - kept % kBlockSize;
            }
            for (; i < count; ++i) {
                const CopiedObject entry = block[i];
                if (!entry.object)
                    continue;
                if (room == 0) {
                    to = m_blocks[kept / kBlockSize].get();
                    room = kBlockSize;
                }
                moved(*entry.object, static_cast<std::uint32_t>(kept));
                *to++ = entry;
                --room;
                ++kept;
            }
        }
        m_size = kept;
    }

    template <class Visit>
    void forEach(Visit&& visit) {
        for (std::size_t first = 0; first < m_size; first += kBlockSize) {
            CopiedObject* const block = m_blocks[first / kBlockSize].get();
            const std::size_t count = std::min(kBlockSize, m_size - first);
            for (std::size_t i = 0; i < count; ++i)
                visit(block[i]);
        }
    }

private:
    static constexpr std::size_t kBlockSize = 1024;  // 16 KiB

    std::vector<std::unique_ptr<CopiedObject[]>> m_blocks;
    std::size_t m_size = 0;
};

/// Never destroyed, as objects may leave the list at the very end of the program.
ListCopy& listCopy() {
    static auto* copy = new ListCopy;
    return *copy;
}
std::size_t g_gaps = 0;

}  // namespace

SaveObject::List::Iterator SaveObject::List::begin() const {
    return Iterator(g_firstObject);
}

SaveObject::SaveObject(bool registerNow) {
    if (registerNow)
        registerObject();
}

SaveObject::~SaveObject() {
    unregisterObject();
    if (m_loadSlot)
        *m_loadSlot = nullptr;
}

void SaveObject::registerObject() {
    m_registrationRequested = true;
    if (m_registered)
        return;
    m_registered = true;
    m_copyPlace = static_cast<std::uint32_t>(listCopy().size());
    listCopy().push_back({this});
    m_previousObject = g_lastObject;
    (g_lastObject ? g_lastObject->m_nextObject : g_firstObject) = this;
    g_lastObject = this;
}

void SaveObject::unregisterObject() {
    if (!m_registered)
        return;
    m_registered = false;
    ListCopy& copy = listCopy();
    copy[m_copyPlace] = {};
    if (++g_gaps == copy.size()) {
        copy.clear();
        g_gaps = 0;
    } else if (g_gaps >= kFewestGapsToClose && 2 * g_gaps > copy.size()) {
        copy.closeGaps([](SaveObject& object, std::uint32_t place) { object.m_copyPlace = place; });
        g_gaps = 0;
    }
    (m_previousObject ? m_previousObject->m_nextObject : g_firstObject) = m_nextObject;
    (m_nextObject ? m_nextObject->m_previousObject : g_lastObject) = m_previousObject;
    m_previousObject = m_nextObject = nullptr;
}

void SaveObject::moveToEndOfList() {
    unregisterObject();
    registerObject();
}

void SaveObject::withdrawRegistration() {
    unregisterObject();
    m_registrationRequested = false;
}

std::uint32_t SaveObject::hashClassesInOrder() {
    std::uint32_t hash = 0;
    std::uint32_t place = 1;
    listCopy().forEach([&](CopiedObject& entry) {
        if (!entry.object)
            return;
        if (entry.counted == CopiedObject::Counted::NotAskedYet) {
            const bool counted = entry.object->isDeterministic() && !entry.object->isListedLate();
            entry.counted = counted ? CopiedObject::Counted::Yes : CopiedObject::Counted::No;
            entry.nameHash = entry.object->saveTable().nameHash();
        }
        if (entry.counted == CopiedObject::Counted::Yes)
            hash += entry.nameHash ^ place++;
    });
    return hash;
}
