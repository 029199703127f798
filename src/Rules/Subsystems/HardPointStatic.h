#pragma once

#include "Math/Matrix.h"
#include "Rules/Subsystems/SubSystemType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What damage does to the subsystem on a hardpoint.
enum class HardpointType : std::int32_t {
    Indestructible = 0,
    Damageable = 1,  ///< It is knocked out, and recovers.
    Destroyable = 2,
};

/// A place on a ship type where a subsystem can be mounted.
class HardPointStatic {
public:
    /// Ignores case. An unknown name is fatal.
    static HardpointType hardpointTypeFromName(std::string_view name);

    /// Loads that subsystem, takes its type and lets it fit. The empty name stands for none.
    void setDefaultSubSystemId(std::string_view subSystemName);
    bool accepts(std::uint32_t subSystemId) const;

    std::string name;
    SubSystemType::Type type = SubSystemType::Type::Unknown;
    SubSystemType::Family family = SubSystemType::Family::Unknown;
    HardpointType hardpointType = HardpointType::Indestructible;
    vector3 position{};     ///< In the ship's frame.
    matrix3 orientation{};  ///< Its columns are side, direction and rest.
    std::uint32_t defaultSubSystemId = 0;
    std::vector<std::uint32_t> fittingSubSystemIds;
};
