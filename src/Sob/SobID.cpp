#include "Sim/SobID.h"

#include "Sim/Save/SaveValue.h"
#include "Sob/Sob.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

constexpr std::uint32_t kTypeMask = (1u << SobID::kTypeBits) - 1;

// Only ever asked, never walked, so its order cannot reach the game.
std::unordered_map<std::uint32_t, std::shared_ptr<SobIDShared>> s_sobIDMap;
std::array<std::uint32_t, kTypeMask + 1> s_lastSerials{};

void raiseCounter(std::size_t type, std::uint32_t serial) {
    s_lastSerials[type] = std::max(s_lastSerials[type], serial);
}

}  // namespace

SobID::SobID(std::uint32_t id) {
    if (const auto found = s_sobIDMap.find(id); found != s_sobIDMap.end()) {
        m_shared = found->second;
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
    s_sobIDMap.clear();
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
    m_shared = s_sobIDMap[m_id] = std::make_shared<SobIDShared>(SobIDShared{&sob});
}

void SobID::reset(std::uint32_t id) {
    clear();
    if (id == 0)
        return;
    std::shared_ptr<SobIDShared>& record = s_sobIDMap[id];
    if (!record)
        record = std::make_shared<SobIDShared>();
    m_shared = record;
    m_id = id;
    raiseCounter(id & kTypeMask, getSerial());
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
    if (const auto found = s_sobIDMap.find(m_id); found != s_sobIDMap.end() && found->second == m_shared)
        s_sobIDMap.erase(found);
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
