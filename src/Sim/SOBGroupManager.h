#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class SOBGroup;
class Squadron;
class SquadronList;

/// Owns the sob groups and finds them by their exact names. A group lasts as long as the universe.
class SOBGroupManager final : public Saveable {
public:
    using Groups = std::map<std::string, std::unique_ptr<SOBGroup>, std::less<>>;

    SOBGroupManager();
    ~SOBGroupManager() override;

    SOBGroup* find(std::string_view name) const;
    SOBGroup* findOrCreate(std::string_view name);
    /// The list must outlive every use of the group.
    SOBGroup* findOrCreatePlayerGroup(std::string_view name, SquadronList& squadrons, int playerIndex);
    /// A group under the next generated name; null when a script has taken that name.
    SOBGroup* createUniqueGroup();
    /// By name.
    const Groups& getGroups() const { return m_SOBGroups; }

    /// Tells every group.
    void onSquadronSwitchedOwner(Squadron* squadron);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

private:
    void saveGroups(SaveGameData& data) const;
    void loadGroups(SaveGameData& data);

    Groups m_SOBGroups;
    std::int32_t m_id = 0;  // of the next generated name
};
