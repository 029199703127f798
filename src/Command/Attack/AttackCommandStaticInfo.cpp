/*
 * Loads attack style scripts into one tuning slot per target family and answers, for a ship's
 * type, which style and priority apply to a family. The getters fall back to a default, or to
 * null, for a family without an entry.
 */
#include "Command/Attack/AttackCommandStaticInfo.h"

#include "Command/Attack/AttackStyle.h"
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"

#include <algorithm>

// Returns the style's type, or nothing if the script has errors or its type is not accepted; the
// slots are then left as they were. A missing file is fatal instead.
std::optional<std::int32_t> AttackCommandStaticInfo::loadAttackStyle(std::string_view scriptName, std::int32_t family) {
    const std::string path = "data:scripts\\attack\\" + std::string(scriptName) + ".lua";
    if (!FilePath::FileExists(path))
        dbFatalf("Unable to load attack style script %s, the file does not exist", path.c_str());
    Scriptory lua{{}, Scriptory::DataBudget};
    setAttackStyleConstants(lua);
    if (!lua.LoadFile(path)) {
        dbTracef("Unable to load attack style script %s, there were errors in the file, see the vkr.log for details",
                 path.c_str());
        return std::nullopt;
    }

    const std::int32_t type = lua.GetOr("AttackStyleName", -1);
    const std::shared_ptr<AttackStyleStatic> tuning = AttackStyle::createStatic(static_cast<AttackStyleType>(type));
    if (!tuning) {
        dbTracef("Unable to load attack style script \"%s\", bad attack style type \"%d\"", path.c_str(), type);
        return std::nullopt;
    }
    if (const auto data = lua.Enter("Data")) {
        tuning->load(lua);
    } else {
        dbTracef("No data found in attack style file \"%s\" for attack style \"%s\", using default", path.c_str(),
                 getAttackStyleName(static_cast<AttackStyleType>(type)));
        // Without a Data table the tuning keeps the values it was created with, and only the way
        // of breaking up is set.
        tuning->howToBreakFormation = BreakStyle::StraightAndScatter;
    }

    // With AllFamilies the slots all share one object. Otherwise at() throws for a family that has
    // no slot.
    if (family == AllFamilies)
        std::ranges::fill(attackStyleStaticByFamily, tuning);
    else
        attackStyleStaticByFamily.at(static_cast<std::size_t>(family)) = tuning;
    return type;
}

const AttackCommandStaticInfo& AttackCommandStaticInfo::of(const Ship& ship) {
    // Shared by all ships whose type has no attack info of its own; being static, it outlives the
    // returned reference.
    static const AttackCommandStaticInfo defaults(0);
    const auto* info = ship.getShipStatic().getCommandInfo<AttackCommandStaticInfo>();
    return info ? *info : defaults;
}

float AttackCommandStaticInfo::getPriority(std::int32_t family) const {
    const auto found = familyPriority.find(family);
    return found != familyPriority.end() ? found->second : defaultFamilyPriority;
}

AttackStyleType AttackCommandStaticInfo::getStyleType(std::int32_t family) const {
    const auto found = attackStyleByFamily.find(family);
    return static_cast<AttackStyleType>(found != attackStyleByFamily.end() ? found->second : defaultAttackStyle);
}

const AttackStyleStatic* AttackCommandStaticInfo::getStyleStatic(std::int32_t family) const {
    // A negative family turns into a huge index and so yields null, like one past the end.
    const auto index = static_cast<std::size_t>(family);
    return index < attackStyleStaticByFamily.size() ? attackStyleStaticByFamily[index].get() : nullptr;
}
