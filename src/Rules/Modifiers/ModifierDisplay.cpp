/*
 * Reads a colour for each named ability and multiplier once, at construction, and later pairs
 * those colours with the radii of a type's effects.
 */
#include "Rules/Modifiers/ModifierDisplay.h"

#include "Rules/Modifiers/MultiplierContainer.h"
#include "Scriptory/Scriptory.h"

ModifierDisplay::ModifierDisplay() {
    Scriptory lua{{}, Scriptory::DataBudget};
    lua.LoadFile("data:ui/modifiers.lua");
    // Serves both tables: fromName turns an entry's name into the index of its colour. Colours
    // that the file does not give keep their initial value.
    const auto read = [&lua](const char* table, auto& colours, auto fromName) {
        const auto entries = lua.Enter(table);
        lua.ForEachTable(
            [&](const std::string& name) { lua.Get("colour", colours[static_cast<std::size_t>(fromName(name))]); });
    };
    read("Abilities", m_abilityColours, abilityFromName);
    read("Multipliers", m_multiplierColours, MultiplierContainer::typeFromName);
}

std::vector<ModifierDisplay::Entry> ModifierDisplay::describe(const ModifierEffects& effects) const {
    std::vector<Entry> entries;
    for (const auto& effect : effects) {
        // The effect's class decides which colour table applies, and the variant keeps that choice
        // for the reader of the entry.
        if (const auto* multiplier = dynamic_cast<const ModifierMultiplier*>(effect.get()))
            entries.push_back({m_multiplierColours[toIndex(multiplier->type)], effect->radius, multiplier->type});
        else if (const auto* ability = dynamic_cast<const ModifierAbility*>(effect.get()))
            entries.push_back({m_abilityColours[ability->ability], effect->radius, ability->ability});
    }
    return entries;
}
