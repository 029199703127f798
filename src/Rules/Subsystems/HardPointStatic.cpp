/*
 * Turns the script's name for a hardpoint's damage behaviour into a value and decides which
 * subsystems may be mounted there. The default subsystem also joins the fitting list, so accepts()
 * admits it again after it has been lost.
 */
#include "Rules/Subsystems/HardPointStatic.h"

#include "Rules/Subsystems/SubSystemStatic.h"
#include "Sim/VkrIdentify.h"
#include "Util/NameLists.h"

#include <algorithm>

HardpointType HardPointStatic::hardpointTypeFromName(std::string_view name) {
    static constexpr std::pair<const char*, HardpointType> kNames[] = {
        {"Indestructible", HardpointType::Indestructible},
        {"Damageable", HardpointType::Damageable},
        {"Destroyable", HardpointType::Destroyable}};
    if (const auto type = findByNameNoCase(kNames, name))
        return *type;
    dbFatalf("Unknown HardpointType %s", std::string(name).c_str());
}

void HardPointStatic::setDefaultSubSystemId(std::string_view subSystemName) {
    if (!subSystemName.empty()) {
        const SubSystemStatic* subSystem = SubSystemStatic::find(subSystemName);
        if (!subSystem)
            dbFatalf("HardPointStatic::setDefaultSubSystemId: Error: Cannot find subsystem called %s",
                     std::string(subSystemName).c_str());
        type = subSystem->subSystemType;
    }
    // The empty name reaches this point too: it skips the lookup above, leaves the type as it was,
    // and its identifier still joins the list.
    defaultSubSystemId = VkrIdentify::getSobId(subSystemName);
    fittingSubSystemIds.push_back(defaultSubSystemId);
}

bool HardPointStatic::accepts(std::uint32_t subSystemId) const {
    return std::ranges::count(fittingSubSystemIds, subSystemId) > 0;
}
