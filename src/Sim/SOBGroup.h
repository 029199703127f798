#pragma once

#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Squadron/SquadronList.h"

#include <cstdint>
#include <string>
#include <string_view>

/// A named list of squadrons, by which scripts refer to units. Most groups have a list of their own; a player's group
/// is a live view of that player's squadrons, and is made again after a load rather than saved.
class SOBGroup final : public SaveObject {
public:
    static constexpr int kNoPlayer = -1;

    explicit SOBGroup(std::string_view name = {});
    SOBGroup(std::string_view name, SquadronList& playersSquadrons, int playerIndex);

    const std::string& getName() const { return m_name; }
    bool isPlayerGroup() const { return m_squadrons != &m_squadronsOwned; }
    SquadronList& getSquadrons() { return *m_squadrons; }
    const SquadronList& getSquadrons() const { return *m_squadrons; }

    /// Ignores null and members.
    void addSquadron(Squadron* squadron);
    /// Squadrons' names ignore case; of several with one name, the oldest is meant.
    void addSquadronByName(std::string_view name);
    void removeSquadronByName(std::string_view name);
    void addGroup(const SOBGroup& other);
    /// Without the test for squadrons that are members already.
    void appendGroup(const SOBGroup& other);

    bool containsSquadron(const Squadron* squadron) const;
    /// Null when out of range.
    Squadron* getSquadron(std::size_t index) const;
    /// The player of the first squadron that has one, or kNoPlayer.
    int getPlayerOwner() const;
    /// The origin when empty.
    vector3 getAveragePosition() const;
    /// That of the first ship of a lone squadron; the identity for any other group.
    matrix3 getOrientation() const;

    /// Whether a squadron that changes its owner leaves the group. It does unless told otherwise.
    void setRemoveOnOwnerSwitch(bool remove) { m_removeSwitchOwnerSquadron = remove; }
    void onSquadronSwitchedOwner(Squadron* squadron);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    std::string m_name;
    SquadronList m_squadronsOwned;
    SquadronList* m_squadrons = &m_squadronsOwned;
    std::int32_t m_playerSaveIndex = kNoPlayer;
    bool m_removeSwitchOwnerSquadron = true;
};
