/*
 * Keeps a named group of squadrons that can be changed by pointer, by squadron name or from
 * another group. The methods work through m_squadrons, which for a player's group is a list handed
 * in by the caller, so a change to such a group changes that list itself. Ownership changes arrive
 * through onSquadronSwitchedOwner(), which leaves player groups alone.
 */
#include "Sim/SOBGroup.h"

#include "Rules/Players/Player.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

namespace {

// Compares without regard to case and returns the first match, so of several squadrons with the
// same name only one is ever reached.
Squadron* findSquadronByName(std::string_view name) {
    for (const auto& [id, squadron] : Universe::instance().getSquadrons())
        if (strEqualNoCase(squadron->getName(), name))
            return squadron.get();
    return nullptr;
}

}  // namespace

// The m_squadrons pointer has no entry here; only the owned list is saved.
const SaveTable SOBGroup::s_fields{
    "SOBGroup",
    {saveField<&SOBGroup::m_name>("m_name", Deterministic),
     saveField<&SOBGroup::m_squadronsOwned>("m_squadronsOwned", Deterministic | PostLoad),
     saveField<&SOBGroup::m_playerSaveIndex>("m_playerSaveIndex", Deterministic),
     saveField<&SOBGroup::m_removeSwitchOwnerSquadron>("m_removeSwitchOwnerSquadron", Deterministic)}};

SOBGroup::SOBGroup(std::string_view name) : SaveObject(true), m_name(name) {}

// Keeps the address of the list, which must therefore outlive the group.
SOBGroup::SOBGroup(std::string_view name, SquadronList& playersSquadrons, int playerIndex)
    : SaveObject(false), m_name(name), m_squadrons(&playersSquadrons), m_playerSaveIndex(playerIndex) {}

void SOBGroup::addSquadron(Squadron* squadron) {
    if (squadron)
        m_squadrons->add(squadron);
}

void SOBGroup::addSquadronByName(std::string_view name) {
    if (Squadron* squadron = findSquadronByName(name))
        m_squadrons->add(squadron);
    else
        dbTracef("Warning: addSquadronToSOBGroup could not find squadron (%s)", std::string(name).c_str());
}

// An unknown name is passed over silently, whereas addSquadronByName() traces a warning.
void SOBGroup::removeSquadronByName(std::string_view name) {
    if (Squadron* squadron = findSquadronByName(name))
        m_squadrons->remove(squadron);
}

void SOBGroup::addGroup(const SOBGroup& other) {
    m_squadrons->addList(other.getSquadrons());
}

// The count is taken before the first push: a group of three appended to itself is pushed three
// more, and the loop still ends.
void SOBGroup::appendGroup(const SOBGroup& other) {
    // By index, as a script may append a group to itself.
    for (std::size_t i = 0, count = other.getSquadrons().size(); i < count; ++i)
        m_squadrons->pushBack(other.getSquadron(i));
}

bool SOBGroup::containsSquadron(const Squadron* squadron) const {
    return m_squadrons->contains(squadron);
}

Squadron* SOBGroup::getSquadron(std::size_t index) const {
    return m_squadrons->get(index);
}

// The first squadron that has a player decides, even in a group of mixed ownership. An empty group
// gives kNoPlayer.
int SOBGroup::getPlayerOwner() const {
    for (const Squadron* squadron : *m_squadrons)
        if (const Player* player = squadron->getPlayer())
            return player->getIndex();
    return kNoPlayer;
}

vector3 SOBGroup::getAveragePosition() const {
    return m_squadrons->getAveragePosition();
}

matrix3 SOBGroup::getOrientation() const {
    // Only a group of exactly one squadron has an orientation, that of its first ship; otherwise
    // the identity is returned.
    const Sob* ship = m_squadrons->size() == 1 ? getSquadron(0)->getFirstShip() : nullptr;
    return ship ? ship->getOrientation() : matrix3::identity();
}

void SOBGroup::onSquadronSwitchedOwner(Squadron* squadron) {
    // The manager tells every group, so the squadron need not be a member of this one.
    if (m_removeSwitchOwnerSquadron && !isPlayerGroup())
        m_squadrons->remove(squadron);
}
