/*
 * Sorts ship types into classes that Lua scripts fill, and answers questions about them for both
 * scripts and C++ callers. The constructor binds the script functions and constants; scripts then
 * add types and names, which land in m_classes. Every lookup goes through find(), which checks the
 * class number, and the reading methods reach it through typesOf(). Queries made before the
 * scripts have filled a class see it as empty. Squadron counts are not stored but summed afresh
 * from the simulation on each call.
 */
#include "CPUPlayer/CpuClassifier.h"

#include "CPUPlayer/CpuCommon.h"
#include "CPUPlayer/CpuDebugText.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

#include <algorithm>

// The bound functions keep this pointer, so the classifier must stay at the same address for as
// long as scripts can call them.
CpuClassifier::CpuClassifier(CpuCommon& common, LuaLibrary& functions) : m_common(common) {
    functions
        .bind(
            "AddToClass",
            [this](std::uint32_t type, CpuClass role) {
                // Types stay in the order they were added, which is the order classAt() exposes.
                // Repeats are kept too: a type added twice, with 3 squadrons, adds 6 to the counts
                // below, while isOfClass() is unaffected.
                if (Class* found = find(role))
                    found->types.push_back(type);
            },
            "AddToClass(shipType, class)")
        .does("Adds the ship type to the class: one of the class constants.");
    functions
        .bind(
            "AddClassName",
            [this](CpuClass role, std::string name) {
                if (Class* found = find(role))
                    found->name = std::move(name);
            },
            "AddClassName(class, name)")
        .does("Names the class, for the computer player's log.");
    functions.bind("isOfClass", this, &CpuClassifier::isOfClass, "isOfClass(shipType, class)")
        .does("Whether the ship type is in the class.");
    functions
        .bind(
            "classSize", [this](CpuClass role) { return static_cast<unsigned>(typesOf(role).size()); },
            "classSize(class)")
        .does("How many ship types the class holds.");
    functions.bind("classAt", this, &CpuClassifier::classAt, "classAt(class, index)")
        .does("The ship type at that place in the class, counting from 0.");
    functions.bind("numActiveOfClass", this, &CpuClassifier::numActiveOfClass, "numActiveOfClass(player, class)")
        .does("How many squadrons of the class's types the player has.");
    functions.bind("numQueueOfClass", this, &CpuClassifier::numQueueOfClass, "numQueueOfClass(class)")
        .does("How many squadrons of the class's types the computer player has, with those being built.");

    functions.constant("eMotherShip", CpuClass::MotherShip);
    functions.constant("eCollector", CpuClass::Collector);
    functions.constant("eRefinery", CpuClass::Refinery);
    functions.constant("eBuilder", CpuClass::Builder);
    functions.constant("eScout", CpuClass::Scout);
    functions.constant("eDropOff", CpuClass::DropOff);
    functions.constant("eFighter", CpuClass::Fighter);
    functions.constant("eFrigate", CpuClass::Frigate);
    functions.constant("eCorvette", CpuClass::Corvette);
    functions.constant("eCapital", CpuClass::Capital);
    functions.constant("eAntiFighter", CpuClass::AntiFighter);
    functions.constant("eAntiCorvette", CpuClass::AntiCorvette);
    functions.constant("eAntiFrigate", CpuClass::AntiFrigate);
    functions.constant("ePlatform", CpuClass::Platform);
    functions.constant("eNonThreat", CpuClass::NonThreat);
    functions.constant("eSalvageDropOff", CpuClass::SalvageDropOff);
    functions.constant("eHyperspaceGate", CpuClass::HyperspaceGate);
    functions.constant("eCapture", CpuClass::Capture);
    functions.constant("eShield", CpuClass::Shield);
    functions.constant("eSubSystemAttackers", CpuClass::SubSystemAttackers);
    functions.constant("eNonCriticalSubSys", CpuClass::NonCriticalSubSys);
    functions.constant("eGoodRepairAttackers", CpuClass::GoodRepairAttackers);
    functions.constant("eMaxCount", CpuClass::Count);
    // One past the highest class number that find() accepts, so it serves as a loop bound and is
    // not itself a class.
    functions.constant("eMaxUserCount", kClassCount);
}

// Null for a number out of range, after logging it. Class numbers come from scripts, so callers
// must test the result. The unsigned cast lets one comparison reject negative values as well,
// since they wrap to large ones.
CpuClassifier::Class* CpuClassifier::find(CpuClass role) {
    const auto index = static_cast<std::uint32_t>(role);
    if (index < kClassCount)
        return &m_classes[index];
    dbTracef("CPUPLAYER -- there is no class %u", index);
    return nullptr;
}

// An unknown class reads as an empty one, so callers can loop or take the size without a check.
// The empty list is static because a reference to it is returned. The const_cast only reuses
// find(); nothing is changed through it.
const std::vector<std::uint32_t>& CpuClassifier::typesOf(CpuClass role) const {
    static const std::vector<std::uint32_t> none;
    const Class* found = const_cast<CpuClassifier*>(this)->find(role);
    return found ? found->types : none;
}

bool CpuClassifier::isOfClass(std::uint32_t type, CpuClass role) const {
    return std::ranges::count(typesOf(role), type) > 0;
}

bool CpuClassifier::is(const Squadron& squadron, CpuClass role) const {
    return isOfClass(squadron.getTypeKey(), role);
}

// Returns 0 when the index is past the end: with two types, indices 0 and 1 are valid and 2 is
// logged. An unknown class logs twice, once in find() and once here.
std::uint32_t CpuClassifier::classAt(CpuClass role, std::uint32_t index) const {
    if (index < typesOf(role).size())
        return typesOf(role)[index];
    dbTracef("CPUPLAYER -- class %u has no entry %u", static_cast<unsigned>(role), index);
    return 0;
}

// Works for any player, through a proxy made for that player on the spot. A player index that
// yields no player counts as having no squadrons.
unsigned CpuClassifier::numActiveOfClass(int playerIndex, CpuClass role) const {
    Player* player = Universe::instance().getPlayer(playerIndex);
    if (!player)
        return 0;
    const SimProxy side(*player);
    unsigned count = 0;
    for (const std::uint32_t type : typesOf(role))
        count += side.numSquadrons(type);
    return count;
}

// Starts from the active count and adds what is queued, so 3 active and 2 queued give 5. It takes
// no player, because the queue is read from the computer player's own proxy.
unsigned CpuClassifier::numQueueOfClass(CpuClass role) const {
    unsigned count = numActiveOfClass(m_common.playerIndex(), role);
    for (const std::uint32_t type : typesOf(role))
        count += m_common.simProxy.numSquadronsQueued(type);
    return count;
}

void CpuClassifier::drawDebug(CpuDebugText& text, int playerIndex) const {
    text.line("ClassifierMode");
    for (std::uint32_t index = 0; index < kClassCount; ++index) {
        const auto role = static_cast<CpuClass>(index);
        // Queues are known here only for the computer player itself; for another player the figure
        // is 0, even beside a higher active count.
        const unsigned queued = playerIndex == m_common.playerIndex() ? numQueueOfClass(role) : 0;
        // Classes that no script has named are left out of the display.
        if (const std::string& name = m_classes[index].name; !name.empty())
            text.line(strFormat("Class(%s) active(%d) inc_queue(%d)", name.c_str(), numActiveOfClass(playerIndex, role),
                                queued));
    }
}
