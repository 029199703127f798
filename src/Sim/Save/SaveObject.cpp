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

/// Gaps start being closed once they are at least this many, and half of the copy.
constexpr std::size_t kFewestGapsToClose = 1024;
/// How many entries each registration and each removal moves on while the gaps are being closed. The copy holds every
/// object of a large battle: closed up at once, it would weigh on the one step in which commands let go of many, while
/// a few at a time spread it over the steps that follow, each of which registers and removes hundreds.
constexpr std::size_t kEntriesClosedEachTime = 4;

/// The copy of the list, in blocks that stay where they are: a battle registers objects by the thousand in one step,
/// and a copy in one piece would move everything it holds each time it doubled.
///
/// Gaps are closed a little at a time, in order: the entries before `m_read` have been moved down to before `m_write`,
/// everything between the two is a gap, and the rest is still to come. So the copy keeps the order of the list all the
/// while, and each entry's place is told to its object as it moves.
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
    void clear() {
        m_size = 0;
        m_closing = false;
    }

    bool closingGaps() const { return m_closing; }
    void startClosingGaps() {
        m_closing = true;
        m_read = m_write = 0;
    }

    /// Moves the next `count` entries down, calling `moved(object, place)` for each with its new place. Returns how
    /// many gaps the copy has lost, which is none until the last entry has been moved.
    template <class Moved>
    std::size_t closeSomeGaps(std::size_t count, Moved&& moved) {
        for (const std::size_t end = std::min(m_size, m_read + count); m_read < end; ++m_read) {
            CopiedObject& entry = (*this)[m_read];
            if (!entry.object)
                continue;
            if (m_write != m_read) {
                moved(*entry.object, static_cast<std::uint32_t>(m_write));
                (*this)[m_write] = entry;
                entry = {};
            }
            ++m_write;
        }
        if (m_read < m_size)
            return 0;
        const std::size_t dropped = m_size - m_write;
        m_size = m_write;
        m_closing = false;
        return dropped;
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
    bool m_closing = false;
    std::size_t m_read = 0;   // while closing: the next entry to move
    std::size_t m_write = 0;  // and where it goes
};

/// Never destroyed, as objects may leave the list at the very end of the program.
ListCopy& listCopy() {
    static auto* copy = new ListCopy;
    return *copy;
}
std::size_t g_gaps = 0;

void closeSomeGaps(ListCopy& copy, auto moved) {
    g_gaps -= copy.closeSomeGaps(kEntriesClosedEachTime, moved);
}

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
    ListCopy& copy = listCopy();
    m_copyPlace = static_cast<std::uint32_t>(copy.size());
    copy.push_back({this});
    if (copy.closingGaps())
        closeSomeGaps(copy, [](SaveObject& object, std::uint32_t place) { object.m_copyPlace = place; });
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
    } else if (copy.closingGaps() || (g_gaps >= kFewestGapsToClose && 2 * g_gaps > copy.size())) {
        if (!copy.closingGaps())
            copy.startClosingGaps();
        closeSomeGaps(copy, [](SaveObject& object, std::uint32_t place) { object.m_copyPlace = place; });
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
