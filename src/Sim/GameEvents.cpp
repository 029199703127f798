/*
 * Turns an event into its line for the events screen. getText() asks textOf() for the id of a
 * localised string, with NoText standing for none, and has the Localizer look it up. Completed
 * research gives 5602 and its string; research merely started gives 0 and so nullopt.
 */
#include "Sim/GameEvents.h"

#include "Localizer/Localizer.h"
#include "Sob/SobFlags.h"

namespace {

enum EventText : Localizer::LocID {
    NoText = 0,
    UnitBuilt = 5600,
    SubSystemBuilt = 5601,
    ResearchCompleted = 5602,
    PlayerKilled = 5603,
    ShipDestroyed = 5604,
    HeavyDamage = 5605,
    ResourcesExhausted = 5606,
    AllianceFormed = 5607,
    AllianceBroken = 5608,
    ObjectiveAdded = 5609,
    ObjectiveCompleted = 5610,
    ObjectiveFailed = 5611,
};

EventText textOf(const GameEvent_PlayerAlliance& event) {
    if (event.state == GameEvent_PlayerAlliance::Formed)
        return AllianceFormed;
    // Offers and gifts of resources or squadrons have no line.
    return event.state == GameEvent_PlayerAlliance::Broken ? AllianceBroken : NoText;
}

EventText textOf(const NDGameEvent_Objectives& event) {
    if (event.change == NDGameEvent_Objectives::Added)
        return ObjectiveAdded;
    // Any change other than Added or Completed reads as failed.
    return event.change == NDGameEvent_Objectives::Completed ? ObjectiveCompleted : ObjectiveFailed;
}

// The kind is tested before the state within it, as some kinds have a line for certain states
// only. The two overloads above must stay declared before this one: the calls with *alliance and
// *objective pick them by exact type, and would otherwise come back here without end.
EventText textOf(const GameEventSys::Event& event) {
    if (event.as<GameEvent_BuildUnitComplete>())
        return UnitBuilt;
    if (event.as<GameEvent_BuildSubSystemComplete>())
        return SubSystemBuilt;
    if (event.as<GameEvent_PlayerKilled>())
        return PlayerKilled;
    if (const auto* research = event.as<GameEvent_Research>())
        return research->state == GameEvent_Research::Completed ? ResearchCompleted : NoText;
    if (const auto* removed = event.as<GameEvent_ShipRemoved>())
        return removed->reason == KillReason::Weapon ? ShipDestroyed : NoText;
    if (const auto* combat = event.as<GameEvent_Combat>())
        return combat->combatKind == GameEvent_Combat::HeavilyDamaged ? HeavyDamage : NoText;
    if (const auto* collection = event.as<GameEvent_ResourceCollection>())
        return collection->state == GameEvent_ResourceCollection::NothingLeft ? ResourcesExhausted : NoText;
    if (const auto* alliance = event.as<GameEvent_PlayerAlliance>())
        return textOf(*alliance);
    if (const auto* objective = event.as<NDGameEvent_Objectives>())
        return textOf(*objective);
    return NoText;
}

}  // namespace

std::optional<std::u16string> GameEventSys::Event::getText() const {
    const Localizer::LocID text = textOf(*this);
    if (text == NoText)
        return std::nullopt;
    return Localizer::ConvertLocIDToLocalized(text);
}
