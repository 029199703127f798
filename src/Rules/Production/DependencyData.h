#pragma once

#include "Rules/Production/Term.h"
#include "Sim/Save/SaveObject.h"

#include <initializer_list>
#include <string>
#include <string_view>

class ResearchManager;
class Scriptory;

/// What a player needs before it may research or build one item.
class DependencyData : public SaveObject {
public:
    /// While on, every requirement counts as met. It ends with the game.
    static void setEverythingUnlocked(bool on);
    static bool isEverythingUnlocked();

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    const std::string& getName() const { return m_Name; }
    /// `builder` may be null; what the item needs of the building ship itself is then not asked.
    virtual bool requirementsMet(const Ship* builder) const;
    /// Whether `builder` carries the subsystems that the item asks of the building ship itself.
    bool builderCarriesWhatItNeeds(const Ship& builder) const;
    /// The subsystem kinds (type-string ids) that the item asks of `builder` and that it lacks.
    std::vector<std::uint32_t> subSystemsLackedBy(const Ship& builder) const;
    /// Whether the research that the item requires is done, whatever it asks of ships and of the fleet.
    bool researchRequirementsMet() const;
    /// The subsystem kinds (type-string ids) that the item asks of the player's fleet and that no active subsystem of
    /// it is, in the order of the text.
    std::vector<std::uint32_t> subSystemsLackedByFleet() const;
    /// Tells the log of each research that the item requires and that no item of `research` is: that could never
    /// be met. Only for items read from a file; `file` names it.
    void traceUnknownResearch(const ResearchManager& research, std::string_view file) const;
    /// Tells the log of each field of the item's table (the current one) that is not among `known`: most often a
    /// misspelt name, which would leave its default in place without a word.
    void traceUnknownFields(const Scriptory& lua, std::initializer_list<std::string_view> known,
                            std::string_view file) const;

protected:
    DependencyData(Player& player, std::string name) : m_Name(std::move(name)), m_pPlayer(&player) {}
    /// An empty item for a saved game to fill.
    DependencyData() = default;

    void setRequirements(std::string_view research, std::string_view shipSubSystems, std::string_view fleetSubSystems);
    /// The text that an entry of the current table names.
    static std::u16string readLocalised(const Scriptory& lua, const char* key, std::size_t maxLength);
    Player& getPlayer() const { return *m_pPlayer; }

private:
    std::string m_Name;
    Player* m_pPlayer = nullptr;
    Term m_pResearchDependency;
    Term m_pShipSubSystemDependency;
    Term m_pFleetSubSystemDependency;
    std::string m_researchText;  ///< as the file wrote it; not saved
};
