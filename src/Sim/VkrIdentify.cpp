/*
 * Keeps two tables in one shared instance, for sobs and for research, that lead from the hash of a
 * name to its upper-case spelling. The hash gives the identifier of a name, but the way back needs
 * the table, so a name must be registered or asked for before its identifier can be looked up. A
 * sob entry also points at static data, which may arrive later than the name and go earlier.
 * startup has to run first, as self asserts that the instance exists.
 */
#include "Sim/VkrIdentify.h"

#include "Debug/Debug.h"
#include "Util/Text.h"

#include <memory>

namespace {

constexpr VkrIdentify::Id kHashFactor = 31;

std::unique_ptr<VkrIdentify> s_instance;

VkrIdentify& self() {
    dbAssert(s_instance);
    return *s_instance;
}

void checkCollision(const char* kind, std::string_view name, const std::string& stored) {
    if (!strEqualNoCase(name, stored))
        dbFatalf("VkrIdentify: Error: %s name (%s) collides with (%s).", kind, std::string(name).c_str(),
                 stored.c_str());
}

}  // namespace

bool VkrIdentify::startup() {
    s_instance = std::make_unique<VkrIdentify>();
    return true;
}

bool VkrIdentify::shutdown() {
    s_instance.reset();
    return true;
}

// Works modulo 2^32: "ab" is taken as 'A', 'B' and gives 65 * 31 + 66 = 2081. The cast to int8_t
// makes bytes above 127 negative whether or not the platform's char is signed. A result of 0
// becomes 1, which keeps kNoId free.
VkrIdentify::Id VkrIdentify::hash(std::string_view name) {
    Id id = 0;
    for (const char c : name)
        id = id * kHashFactor + static_cast<Id>(static_cast<std::int8_t>(asciiUpper(c)));
    return id == kNoId ? 1 : id;
}

// try_emplace leaves an existing entry alone, so a type that getSobId named earlier gets its
// static data here under the same identifier. The collision check comes before the pointer is
// stored.
VkrIdentify::Id VkrIdentify::registerSob(std::string_view name, SobStatic* staticData) {
    const Id id = hash(name);
    SobEntry& entry = self().m_sobs.try_emplace(id, SobEntry{toUpper(name)}).first->second;
    checkCollision("Sob", name, entry.name);
    entry.staticData = staticData;
    return id;
}

VkrIdentify::Id VkrIdentify::registerResearch(std::string_view name) {
    const Id id = hash(name);
    checkCollision("Research", name, self().m_research.try_emplace(id, toUpper(name)).first->second);
    return id;
}

// Does nothing without an instance, so static data may still be deleted after shutdown.
void VkrIdentify::forgetSobStatic(const SobStatic* staticData) {
    if (!s_instance)
        return;
    for (auto& [id, entry] : s_instance->m_sobs)
        if (entry.staticData == staticData)
            entry.staticData = nullptr;
}

VkrIdentify::Id VkrIdentify::getSobId(std::string_view name) {
    if (name.empty())
        return kNoId;
    const Id id = hash(name);
    if (!hasSobId(id))
        self().m_sobs[id].name = toUpper(name);
    return id;
}

VkrIdentify::Id VkrIdentify::getResearchId(std::string_view name) {
    if (name.empty())
        return kNoId;
    const Id id = hash(name);
    if (!hasResearchId(id))
        self().m_research[id] = toUpper(name);
    return id;
}

bool VkrIdentify::hasSobId(Id id) {
    return self().m_sobs.contains(id);
}

bool VkrIdentify::hasResearchId(Id id) {
    return self().m_research.contains(id);
}

// The reference stays valid until shutdown, since map entries do not move and none is erased.
const VkrIdentify::SobEntry& VkrIdentify::sobEntry(Id id) {
    const auto found = self().m_sobs.find(id);
    if (found == self().m_sobs.end())
        dbFatalf("VkrIdentify: Error: Accessing unknown sob ID (%08X)", id);
    return found->second;
}

const std::string& VkrIdentify::getSobName(Id id) {
    return sobEntry(id).name;
}

SobStatic* VkrIdentify::getSobStatic(Id id) {
    return sobEntry(id).staticData;
}

const std::string& VkrIdentify::getResearchName(Id id) {
    const auto found = self().m_research.find(id);
    if (found == self().m_research.end())
        dbFatalf("VkrIdentify: Error: Accessing unknown research ID (%08X)", id);
    return found->second;
}

void VkrIdentify::listSobNames(std::vector<std::string>& names) {
    for (const auto& [id, entry] : self().m_sobs)
        names.push_back(entry.name);
}

void VkrIdentify::listResearchNames(std::vector<std::string>& names) {
    for (const auto& [id, name] : self().m_research)
        names.push_back(name);
}
