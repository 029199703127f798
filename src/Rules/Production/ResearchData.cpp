/*
 * Reads a research item from a script table, takes its price from the player in instalments and,
 * once it is paid, puts its upgrade on the player's ships. start() moves an idle item to
 * Researching; each progress() call then pays what instalment() asks and the player can afford,
 * and complete() runs when the money spent reaches the cost. That money is the only measure of
 * progress, as no elapsed time is kept. refund() returns part of it and makes the item idle.
 */
#include "Rules/Production/ResearchData.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/Payment.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Static/SobStatic.h"

namespace {

constexpr std::size_t kMaxTextLength = 259;

}  // namespace

const SaveTable ResearchData::s_fields{
    "ResearchData",
    DependencyData::s_fields,
    {saveField<&ResearchData::m_nCost>("m_nCost", Deterministic),
     saveField<&ResearchData::m_isRestricted>("m_isRestricted", Deterministic),
     saveField<&ResearchData::m_nTime>("m_nTime", Deterministic),
     saveField<&ResearchData::m_nMoneySpent, INT32_MAX>("m_nMoneySpent", Deterministic),
     saveField<&ResearchData::m_nDisplayPriority>("m_nDisplayPriority", Deterministic),
     saveField<&ResearchData::m_State, State::Done>("m_State", Deterministic),
     saveField<&ResearchData::m_TargetType, TargetType::Ship>("m_TargetType", Deterministic),
     saveField<&ResearchData::m_UpgradeType, UpgradeType::None>("m_UpgradeType", Deterministic),
     saveField<&ResearchData::m_targetId>("m_targetId", Deterministic),
     saveField<&ResearchData::m_Target>("m_Target", Deterministic),
     saveField<&ResearchData::m_upgradeTypeUnion>("m_upgradeTypeUnion", Deterministic),
     saveField<&ResearchData::m_UpgradeValue>("m_UpgradeValue", Deterministic),
     saveField<&ResearchData::m_ShortDisplayedName>("m_ShortDisplayedName"),
     saveField<&ResearchData::m_DisplayedName>("m_DisplayedName"),
     saveField<&ResearchData::m_Description>("m_Description"), saveField<&ResearchData::m_icon>("m_icon")}};

ResearchData::ResearchData(const Scriptory& lua, Player& player)
    : DependencyData(player, lua.GetOr("Name", "")), m_id(VkrIdentify::getResearchId(getName())),
      m_nCost(limitCost(lua.GetOr("Cost", 0))), m_nTime(lua.GetOr("Time", 0)),
      m_nDisplayPriority(lua.GetOr("DisplayPriority", 0)),
      m_DisplayedName(readLocalised(lua, "DisplayedName", kMaxTextLength)),
      m_ShortDisplayedName(readLocalised(lua, "ShortDisplayedName", kMaxTextLength)),
      m_Description(readLocalised(lua, "Description", kMaxTextLength)), m_icon(lua.GetOr("Icon", "")) {
    setRequirements(lua.GetOr("RequiredResearch", ""), {}, lua.GetOr("RequiredSubSystems", ""));
    readUpgrade(lua);
    // This has to come after readUpgrade(), which sets the target type and name that it works
    // from.
    resolveTarget();
}

void ResearchData::readUpgrade(const Scriptory& lua) {
    m_UpgradeType = static_cast<UpgradeType>(lua.GetOr("UpgradeType", static_cast<int>(m_UpgradeType)));
    m_TargetType = static_cast<TargetType>(lua.GetOr("TargetType", static_cast<int>(m_TargetType)));
    lua.Get("TargetName", m_Target);
    lua.Get("UpgradeValue", m_UpgradeValue);
    const std::string subject = lua.GetOr("UpgradeName", "");
    // The upgrade type decides whether the number means a multiplier or an ability. For None it
    // keeps its default of 1, which applyUpgrade() never gets to use.
    if (m_UpgradeType == UpgradeType::Modifier)
        m_upgradeTypeUnion = static_cast<std::int32_t>(MultiplierContainer::typeFromName(subject));
    else if (m_UpgradeType == UpgradeType::Ability)
        m_upgradeTypeUnion = abilityFromName(subject);
}

void ResearchData::resolveTarget() {
    if (m_TargetType == TargetType::Family) {
        m_targetId = FamilyList::instance().display.getIndex(m_Target);
    } else if (!m_Target.empty() && SobStatic::findOrLoad(SobType::Ship, m_Target)) {
        m_targetId = VkrIdentify::getSobId(m_Target);
    } else if (m_TargetType == TargetType::Ship) {
        dbTracef("RESEARCH ERROR: target of \"%s\" is invalid (target is \"%s\"), setting to no upgrade target",
                 getName().c_str(), m_Target.c_str());
        // An empty target name ends here too. The item can still be researched and required by
        // others, but appliesTo() now refuses every ship.
        m_UpgradeType = UpgradeType::None;
    }
}

void ResearchData::postLoad() {
    m_id = VkrIdentify::getResearchId(getName());
    const std::size_t subjects = m_UpgradeType == UpgradeType::Ability ? AbilityFlags().size() : kMultiplierTypeCount;
    // The cast turns a negative number into a huge one, so -1 fails the same test as a number past
    // the end.
    saveCheck(static_cast<std::size_t>(m_upgradeTypeUnion) < subjects, "research upgrade");
    saveCheck(m_nCost == limitCost(m_nCost), "research cost");
}

bool ResearchData::appliesTo(const Ship& ship) const {
    if (m_UpgradeType == UpgradeType::None)
        return false;
    switch (m_TargetType) {
    case TargetType::AllShips: return true;
    case TargetType::Family: return static_cast<std::uint32_t>(ship.getSobStatic().getDisplayFamily()) == m_targetId;
    case TargetType::Ship: return VkrIdentify::hash(ship.getSobName()) == m_targetId;
    }
    dbFatalf("Unknown target type for an upgrade found in upgrade %s",
             Localizer::LocString2String(m_DisplayedName).c_str());
}

void ResearchData::applyUpgrade(Ship& ship) const {
    if (!appliesTo(ship))
        return;
    if (m_UpgradeType == UpgradeType::Ability)
        return ship.setAbilityActive(static_cast<AbilityType>(m_upgradeTypeUnion), m_UpgradeValue != 0.0f);
    if (m_UpgradeType != UpgradeType::Modifier)
        dbFatalf("trying to apply an unknown upgrade type %d in upgrade %s", static_cast<int>(m_UpgradeType),
                 Localizer::LocString2String(m_DisplayedName).c_str());

    const auto type = static_cast<MultiplierType>(m_upgradeTypeUnion);
    ship.getMultipliers().setUpgradeFactor(type, m_UpgradeValue);
    if (type == MultiplierType::MaxHealth)
        ship.scaleHealth(m_UpgradeValue);
}

void ResearchData::start(float alreadyPaidFraction) {
    if (m_State != State::Idle)
        return;
    m_State = State::Researching;
    // Credits a share without charging the player: a cost of 1000 and a fraction of 0.25 start the
    // item at 250 units spent. Money already spent is left as it is.
    if (m_nMoneySpent == 0)
        m_nMoneySpent = toFixedRU(clampRef(toInt(static_cast<float>(m_nCost) * alreadyPaidFraction), 0, kMaxWholeRU));
}

FixedRU ResearchData::instalment(float dt) const {
    const FixedRU remaining = std::max(toFixedRU(std::max(m_nCost, 0)) - m_nMoneySpent, 0);
    // Without a research time the whole rest falls due in one step, which also keeps the division
    // below from dividing by zero.
    if (m_nTime <= 0)
        return remaining;
    const double laboratories = getPlayer().getResearchSubSystemCount();
    const auto speed =
        static_cast<float>(Math::pow(laboratories, double{ITweak::i()->researchData.researchShipExponent}));
    // Take a cost of 600, a time of 60, one laboratory and steps of 0.1 seconds: 614400 * 102 /
    // 1024 is 61200, and a sixtieth of that is 1020, just under one unit. Rounding down makes this
    // 603 steps instead of 600, the last paying the 360 that remain.
    return std::min(scaleRU(scaleRU(toFixedRU(m_nCost), dt) / m_nTime, speed), remaining);
}

bool ResearchData::progress(float dt) {
    if (m_State != State::Researching)
        return m_State == State::Done;

    Player& player = getPlayer();
    const FixedRU funds = std::max(player.getResourceUnitsRaw(), 0);
    const FixedRU due = instalment(dt);
    // A shortage alone raises no event: with 3 units due and 2 in hand, the 2 are paid and the
    // research merely slows. The event needs less than one whole unit in hand.
    if (funds < due && funds < kOneRU)
        raiseGameEvent(GameEvent_Research{&player, this, GameEvent_Research::NoFunds});
    const FixedRU paid = std::min(due, funds);
    m_nMoneySpent += paid;
    player.subtractResourceUnits(paid);

    // An item that costs nothing passes this test on its first step.
    if (m_nMoneySpent >= toFixedRU(m_nCost))
        complete();
    return m_State == State::Done;
}

void ResearchData::complete() {
    if (m_State == State::Done)
        return;
    // This reaches the ships that the player has now, sleeping ones included; a ship that joins
    // later needs its own applyUpgrade() call.
    for (const Selection* ships : {&getPlayer().getOwnedShips(), &getPlayer().getSleepingShips()})
        for (Sob* ship : *ships)
            applyUpgrade(*ship->asShip());
    m_State = State::Done;
}

void ResearchData::refund() {
    // With 400 units spent and a ratio of 0.75, the player gets 300 back. Clearing the sum
    // afterwards lets a later start() credit a paid fraction again.
    getPlayer().addResourceUnits(scaleRU(m_nMoneySpent, ITweak::i()->buildData.buildCancelRefundRatio),
                                 ResourceReason::Refund);
    m_nMoneySpent = 0;
    m_State = State::Idle;
}
