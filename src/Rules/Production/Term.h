#pragma once

#include "Sim/Save/Saveable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Player;
class Ship;

/// A requirement, or a part of one: a name, or a group of terms.
///
/// The text is names joined by "&" and "|", with "!" and parentheses. There is no precedence: "A|B&C" is "(A|B)&C".
class Term final : public Saveable {
public:
    enum class Type : std::int32_t { Group = 0, Research = 1, SubSystem = 2 };  // saved by value

    /// White space and stray closing parentheses are ignored; a group that is never closed is dropped.
    static Term parse(std::string_view text, Type typeOfNames);
    /// The names of the text, as parse reads them.
    static std::vector<std::string> names(std::string_view text);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// Subsystems are looked for on the ship or, without one, among the player's active ones. An empty term holds.
    bool evaluate(const Player& player, const Ship* ship) const;
    /// The subsystem kinds that the term asks `ship` (without one, the player's active subsystems) to have and that it
    /// lacks, in the order of the text: those named outside any "!", so that adding one of them may meet the term.
    void addLackedSubSystems(const Player& player, const Ship* ship, std::vector<std::uint32_t>& lacked) const;

private:
    enum class Join : std::int32_t { And = 0, Or = 1 };  // saved by value

    std::vector<Term> m_SubTerms;
    Join m_JoinType = Join::And;  // to the next term of its group
    Type m_Type = Type::Group;
    std::uint32_t m_ValueID = 0;
    bool m_bNegated = false;
};
