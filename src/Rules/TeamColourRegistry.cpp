/*
 * Keeps the colours of a game in a vector whose positions are the handles, with one instance that
 * the module functions create, save, load and destroy. Colours are only ever appended, and each
 * lies in its own allocation, so neither a handle nor a reference goes stale when the vector
 * grows. A campaign's colours leave through writeTeamColours and come back through
 * readTeamColours, after which loadedHandle turns their old positions into new handles.
 */
#include "Rules/TeamColourRegistry.h"

#include "Rules/Players/Player.h"
#include "Rules/TeamColour.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"

#include <array>
#include <utility>

namespace {

constexpr const char* kTableName = "TeamColours";

std::unique_ptr<TeamColourRegistry> s_instance;

void writeColour(Scriptory& lua, const char* key, const vector4& colour) {
    lua.SetNumberArray(key, std::array{colour.x, colour.y, colour.z});
}

vector4 readColour(const Scriptory& lua, const char* key) {
    const vector3 rgb = lua.GetOr(key, vector3(1.0f, 1.0f, 1.0f));
    return {rgb.x, rgb.y, rgb.z, 1.0f};
}

}  // namespace

const SaveTable TeamColourRegistry::s_fields{"TeamColourRegistry",
                                             {saveField<&TeamColourRegistry::m_teamColours>("m_teamColours", NotNull)}};

// Defined here, where TeamColour is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
TeamColourRegistry::TeamColourRegistry() = default;
TeamColourRegistry::~TeamColourRegistry() = default;

TeamColourRegistry* TeamColourRegistry::instance() {
    return s_instance.get();
}

bool TeamColourRegistry::startModule() {
    if (s_instance)
        return false;
    s_instance = std::make_unique<TeamColourRegistry>();
    return true;
}

bool TeamColourRegistry::stopModule() {
    // The pointer is already null while the old registry is being destroyed. False means that
    // there was none.
    return std::exchange(s_instance, nullptr) != nullptr;
}

// Needs a started module: the instance is used without a test.
bool TeamColourRegistry::saveModule(SaveGameData& data, SaveMode mode) {
    return s_instance->save(data, mode);
}

bool TeamColourRegistry::loadModule(SaveGameData& data) {
    // The result is ignored on purpose, since an instance that is already there serves as well.
    startModule();
    return s_instance->load(data);
}

std::int32_t TeamColourRegistry::add(const TeamColour& colour) {
    m_teamColours.push_back(std::make_unique<TeamColour>(colour));
    return static_cast<std::int32_t>(m_teamColours.size()) - 1;
}

TeamColour& TeamColourRegistry::getTeamColour(std::int32_t handle) {
    if (isValid(handle))
        return *m_teamColours[handle];
    // Made at the first bad handle and shared by all later ones. It is not in s_fields, so the
    // registry's table does not save it.
    if (!m_fallback) {
        m_fallback = std::make_unique<TeamColour>(Player::kNeutralIndex);
        m_fallback->withdrawRegistration();
    }
    return *m_fallback;
}

void TeamColourRegistry::setTeamColour(std::int32_t handle, const TeamColour& colour) {
    if (isValid(handle))
        *m_teamColours[handle] = colour;
}

void TeamColourRegistry::writeTeamColours(Scriptory& lua) const {
    // Entries of an earlier, longer table would otherwise remain behind the new ones.
    lua.ClearVariable(kTableName);
    const auto table = lua.EnterOrCreate(kTableName);
    int number = 0;
    for (const auto& colour : m_teamColours) {
        // Handle 0 becomes entry 1, handle 1 entry 2.
        const auto entry = lua.EnterOrCreate(++number);
        writeColour(lua, "baseColour", colour->getBaseColour());
        writeColour(lua, "stripeColour", colour->getStripeColour());
        lua.SetString("badgeTexName", colour->getBadgeTextureName());
        writeColour(lua, "trailColour", colour->getTrailColour());
    }
}

void TeamColourRegistry::readTeamColours(Scriptory& lua) {
    m_firstLoaded = static_cast<std::int32_t>(m_teamColours.size());  // a fleet without colours maps no handle
    const auto table = lua.Enter(kTableName);
    if (!table)
        return;
    lua.ForEachTable([&](const std::string&) {
        // The neutral colour supplies what the table does not carry, such as the trail texture.
        TeamColour& colour = *m_teamColours.emplace_back(std::make_unique<TeamColour>(Player::kNeutralIndex));
        colour.setColours(readColour(lua, "baseColour"), readColour(lua, "stripeColour"));
        colour.setTrailColour(readColour(lua, "trailColour"));
        colour.setBadgeTexture(lua.GetOr("badgeTexName", ""));
    });
}

// With two colours present and three read, m_firstLoaded is 2: index 0 gives handle 2, index 2
// gives 4, and 3 gives kNoHandle. The count runs to the end of the vector, so a colour added after
// reading would count as loaded too.
std::int32_t TeamColourRegistry::loadedHandle(std::int32_t index) const {
    const std::int32_t loaded = static_cast<std::int32_t>(m_teamColours.size()) - m_firstLoaded;
    return index >= 0 && index < loaded ? m_firstLoaded + index : kNoHandle;
}
