#pragma once

#include "Rules/Production/DependencyData.h"
#include "Rules/Subsystems/SubSystemType.h"

#include <cstdint>
#include <string>
#include <string_view>

class SobStatic;

/// What an item builds, which is also the track of a build queue that it is built on. Saved and sent by value.
enum class BuildTrack : std::int32_t { Ship = 0, SubSystem = 1 };
inline constexpr std::size_t kBuildTrackCount = 2;

/// One item of a race's build list, as one player has it: a type of ship or subsystem, and what building it needs.
class BuildData final : public DependencyData {
public:
    /// Reads the current table of the build file `file`. A type that cannot be loaded is fatal, naming the file.
    BuildData(const Scriptory& lua, Player& player, std::string_view file);
    /// An empty item for a saved game to fill.
    BuildData() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// A subsystem also needs a free hardpoint on the builder, which must not carry one of its kind yet.
    bool requirementsMet(const Ship* builder) const override;

    BuildTrack getTypeToBuild() const { return m_TypeToBuild; }
    bool isSubSystem() const { return m_TypeToBuild == BuildTrack::SubSystem; }
    const std::string& getThingToBuild() const { return getName(); }
    std::uint32_t getTypeId() const { return m_typeid; }
    const SobStatic& getStatic() const { return *m_static; }
    /// In whole units.
    std::int32_t getCost() const;
    /// In seconds.
    std::int32_t getBuildTime() const;

    // Unknown and 0 for a ship.
    SubSystemType::Type getSubSystemType() const;
    std::uint32_t getSubSystemTypeStringId() const;

    std::int32_t getDisplayFamilyIndex() const { return m_displayFamilyIndex; }
    std::int32_t getBuildFamilyIndex() const { return m_buildFamilyIndex; }
    std::int32_t getUnitCapsFamilyIndex() const { return m_ucFamilyIndex; }
    std::int32_t getUnitCapsShipTypeIndex() const { return m_ucShipTypeIndex; }

    // For the interface
    /// Orders the items family by family.
    std::int32_t getDisplayPriority() const { return m_nDisplayPriority; }
    const std::u16string& getDisplayedName() const { return m_DisplayedName; }
    const std::u16string& getDescription() const { return m_Description; }

private:
    bool findStatic();

    BuildTrack m_TypeToBuild = BuildTrack::Ship;
    std::uint32_t m_typeid = 0;
    const SobStatic* m_static = nullptr;
    std::int32_t m_displayFamilyIndex = -1;
    std::int32_t m_buildFamilyIndex = -1;
    std::int32_t m_ucFamilyIndex = -1;
    std::int32_t m_ucShipTypeIndex = -1;

    std::int32_t m_nDisplayPriority = 0;
    std::u16string m_DisplayedName;
    std::u16string m_Description;
};
