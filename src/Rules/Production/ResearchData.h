#pragma once

#include "Rules/Players/ResourceUnits.h"
#include "Rules/Production/DependencyData.h"

#include <cstdint>
#include <string>

/// One item of a race's research list, as one player has it: what it costs, how far it has come and what it improves.
class ResearchData final : public DependencyData {
public:
    // All are saved, and the last two are written in scripts, by value.
    enum class State : std::int32_t { Idle = 0, Researching = 1, Done = 2 };
    enum class TargetType : std::int32_t { AllShips = 0, Family = 1, Ship = 2 };
    enum class UpgradeType : std::int32_t { Modifier = 0, Ability = 1, None = 2 };

    /// Reads the current table of a research file.
    ResearchData(const Scriptory& lua, Player& player);
    /// An empty item for a saved game to fill.
    ResearchData() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    std::uint32_t getId() const { return m_id; }
    State getState() const { return m_State; }
    /// In whole units.
    std::int32_t getCost() const { return m_nCost; }
    /// In seconds, without research subsystems.
    std::int32_t getTime() const { return m_nTime; }
    FixedRU getMoneySpent() const { return m_nMoneySpent; }
    bool isRestricted() const { return m_isRestricted; }
    void setRestricted(bool restricted) { m_isRestricted = restricted; }

    // The upgrade
    TargetType getTargetType() const { return m_TargetType; }
    const std::string& getTargetName() const { return m_Target; }
    /// The index of a display family, or the identifier of a ship type.
    std::uint32_t getTargetId() const { return m_targetId; }
    UpgradeType getUpgradeType() const { return m_UpgradeType; }
    bool appliesTo(const Ship& ship) const;
    void applyUpgrade(Ship& ship) const;

    // For the interface
    std::int32_t getDisplayPriority() const { return m_nDisplayPriority; }
    const std::u16string& getDisplayedName() const { return m_DisplayedName; }
    const std::u16string& getDescription() const { return m_Description; }
    const std::string& getIcon() const { return m_icon; }

    // For the research manager
    void start(float alreadyPaidFraction);
    /// Pays for one step, and returns whether the item is done.
    bool progress(float dt);
    /// Upgrades all the player's ships, once.
    void complete();
    /// Gives back a share of what was paid, and makes the item idle again.
    void refund();

private:
    void readUpgrade(const Scriptory& lua);
    void resolveTarget();
    FixedRU instalment(float dt) const;

    std::uint32_t m_id = 0;
    bool m_isRestricted = false;
    std::int32_t m_nCost = 0;
    std::int32_t m_nTime = 0;
    FixedRU m_nMoneySpent = 0;
    State m_State = State::Idle;

    TargetType m_TargetType = TargetType::AllShips;
    std::string m_Target;
    std::uint32_t m_targetId = 0;
    UpgradeType m_UpgradeType = UpgradeType::None;
    std::int32_t m_upgradeTypeUnion = 1;  // a MultiplierType or an AbilityType
    float m_UpgradeValue = 1.0f;

    std::int32_t m_nDisplayPriority = 0;
    std::u16string m_DisplayedName;
    std::u16string m_ShortDisplayedName;
    std::u16string m_Description;
    std::string m_icon;
};
