#include "Sim/SobID.h"

#include "Sim/Save/SaveValue.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t kTypeMask = (1u << SobID::kTypeBits) - 1;

/// The records of the listed ids of one kind, by serial, in pages that go when their last record leaves.
///
/// A kind's serials are handed out one after the other and most objects leave not long after those made with them,
/// so a step's new and leaving objects share a few pages, and the pages hold a span of serials about as wide as the
/// objects alive. Records restored from a save, whose ids may lie anywhere, are kept apart by id, so that a file
/// cannot make a page for each of its handles.
class RecordTable {
public:
    using Record = std::shared_ptr<SobIDShared>;

    /// Null when the serial has no record.
    const Record* find(std::uint32_t serial) const {
        const Page* page = pageOf(serial / kPageSize);
        if (const Record* record = page ? &page->records[serial % kPageSize] : nullptr; record && *record)
            return record;
        if (m_restored.empty())
            return nullptr;
        const auto found = m_restored.find(serial);
        return found != m_restored.end() ? &found->second : nullptr;
    }

    /// Lists a new object's record under the serial, in place of any that was.
    void put(std::uint32_t serial, Record record) {
        if (!m_restored.empty())
            m_restored.erase(serial);
        Page* page = pageOf(serial / kPageSize);
        if (!page)
            page = &makePage(serial / kPageSize);
        Record& slot = page->records[serial % kPageSize];
        if (!slot)
            ++page->listed;
        slot = std::move(record);
    }

    /// Lists a restored record under a serial that has none.
    void putRestored(std::uint32_t serial, Record record) { m_restored.emplace(serial, std::move(record)); }

    /// Takes the serial's record off the list if it is `listed`.
    void erase(std::uint32_t serial, const Record& listed) {
        Page* page = pageOf(serial / kPageSize);
        if (page && listed && page->records[serial % kPageSize] == listed) {
            page->records[serial % kPageSize].reset();
            if (--page->listed == 0)
                dropPage(serial / kPageSize);
        } else if (const auto found = m_restored.find(serial); found != m_restored.end() && found->second == listed) {
            m_restored.erase(found);
        }
    }

    void clear() {
        m_pages.clear();
        m_firstPage = 0;
        m_spare.reset();
        m_restored.clear();
    }

private:
    static constexpr std::uint32_t kPageSize = 256;  // 4 KiB of records

    struct Page {
        std::array<Record, kPageSize> records{};
        std::uint32_t listed = 0;
    };

    Page* pageOf(std::uint32_t number) const {
        return number - m_firstPage < m_pages.size() && number >= m_firstPage ? m_pages[number - m_firstPage].get()
                                                                              : nullptr;
    }

    Page& makePage(std::uint32_t number) {
        if (m_pages.empty())
            m_firstPage = number;
        if (number < m_firstPage) {
            std::vector<std::unique_ptr<Page>> grown(m_firstPage - number);
            std::ranges::move(m_pages, std::back_inserter(grown));
            m_pages = std::move(grown);
            m_firstPage = number;
        }
        if (number - m_firstPage >= m_pages.size())
            m_pages.resize(number - m_firstPage + 1);
        std::unique_ptr<Page>& page = m_pages[number - m_firstPage];
        page = m_spare ? std::move(m_spare) : std::make_unique<Page>();
        return *page;
    }

    /// An emptied page is kept for the next, as a kind's pages come and go all through a battle.
    void dropPage(std::uint32_t number) {
        m_spare = std::move(m_pages[number - m_firstPage]);
        const auto firstKept = std::ranges::find_if(m_pages, [](const auto& kept) { return kept != nullptr; });
        m_firstPage += static_cast<std::uint32_t>(firstKept - m_pages.begin());
        m_pages.erase(m_pages.begin(), firstKept);
    }

    std::vector<std::unique_ptr<Page>> m_pages;  // the page of serials from (m_firstPage + i) * kPageSize at i
    std::uint32_t m_firstPage = 0;
    std::unique_ptr<Page> m_spare;  // empty, when there is one
    std::unordered_map<std::uint32_t, Record> m_restored;
};

// Only ever asked, never walked, so their order cannot reach the game.
std::array<RecordTable, kTypeMask + 1> s_records;
std::array<std::uint32_t, kTypeMask + 1> s_lastSerials{};

RecordTable& tableOf(std::uint32_t id) {
    return s_records[id & kTypeMask];
}

/// The largest serial that an id holds.
constexpr std::uint32_t kMostSerial = ~std::uint32_t{0} >> SobID::kTypeBits;

/// Only from a load. A file's serial at the top would leave the kind's next object an id that wraps round to 0 or to
/// one already given, and the game would have two objects of one id.
void raiseCounter(std::size_t type, std::uint32_t serial) {
    saveCheck(serial < kMostSerial, "object id");
    s_lastSerials[type] = std::max(s_lastSerials[type], serial);
}

}  // namespace

SobID::SobID(std::uint32_t id) {
    if (const RecordTable::Record* found = tableOf(id).find(id >> kTypeBits)) {
        m_shared = *found;
        m_id = id;
    }
}

SobID SobID::of(const Sob* sob) {
    return sob ? sob->getSobID() : SobID();
}

SobID SobID::borrowed(const Sob* sob) {
    SobID handle;
    if (sob) {
        const SobID& own = sob->getSobID();
        handle.m_shared = std::shared_ptr<SobIDShared>(std::shared_ptr<SobIDShared>(), own.m_shared.get());
        handle.m_id = own.m_id;
    }
    return handle;
}

bool SobID::startModule() {
    s_lastSerials = {};
    return true;
}

bool SobID::stopModule() {
    s_lastSerials = {};
    for (RecordTable& table : s_records)
        table.clear();
    return true;
}

void SobID::saveCounters(SaveGameData& data) {
    for (std::size_t type = 0; type < kDeterministicSobTypeCount; ++type)
        data.write(s_lastSerials[type]);
}

void SobID::loadCounters(SaveGameData& data) {
    for (std::size_t type = 0; type < kDeterministicSobTypeCount; ++type)
        raiseCounter(type, data.read<std::uint32_t>());
}

void SobID::assignNew(Sob& sob) {
    const std::size_t type = toIndex(sob.getSobType());
    m_id = static_cast<std::uint32_t>(type) | ++s_lastSerials[type] << kTypeBits;
    m_shared = std::make_shared<SobIDShared>(SobIDShared{&sob});
    tableOf(m_id).put(getSerial(), m_shared);
}

void SobID::reset(std::uint32_t id) {
    clear();
    if (id == 0)
        return;
    raiseCounter(id & kTypeMask, id >> kTypeBits);
    m_id = id;
    if (const RecordTable::Record* found = tableOf(id).find(getSerial())) {
        m_shared = *found;
    } else {
        m_shared = std::make_shared<SobIDShared>();
        tableOf(id).putRestored(getSerial(), m_shared);
    }
}

void SobID::bind(std::uint32_t id, Sob& sob) {
    saveCheck(id != 0 && (id & kTypeMask) == toIndex(sob.getSobType()), "object id");
    reset(id);
    saveCheck(!m_shared->sob || m_shared->sob == &sob, "object id");
    m_shared->sob = &sob;
}

void SobID::release() {
    if (!m_shared)
        return;
    m_shared->sob = nullptr;
    tableOf(m_id).erase(getSerial(), m_shared);
}

Sob* SobID::getLiving() const {
    Sob* sob = get();
    return sob && !sob->isDead() ? sob : nullptr;
}

Ship* SobID::getShip() const {
    Sob* sob = get();
    return sob ? sob->asShip() : nullptr;
}

SobWithMesh* SobID::getSobWithMesh() const {
    Sob* sob = get();
    return sob ? sob->asSobWithMesh() : nullptr;
}
