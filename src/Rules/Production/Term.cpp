/*
 * Turns the text of a requirement into a tree of terms and evaluates it for a player or a ship.
 * parse makes one leaf for each name and one group for each pair of parentheses, and the result is
 * itself a group, even for a single name. Leaves hold only the hash of their name, so names has to
 * scan the text again to give the names back.
 */
#include "Rules/Production/Term.h"

#include "Debug/Debug.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/ResearchManager.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/VkrIdentify.h"
#include "Util/Text.h"

#include <string>
#include <utility>

namespace {

/// A save could not hold deeper groups.
constexpr std::size_t kDeepestNesting = 64;

}  // namespace

const SaveTable Term::s_fields{"Term",
                               {saveField<&Term::m_SubTerms>("m_SubTerms", Deterministic),
                                saveField<&Term::m_JoinType, Join::Or>("m_JoinType", Deterministic),
                                saveField<&Term::m_ValueID>("m_ValueID", Deterministic),
                                saveField<&Term::m_Type, Type::SubSystem>("m_Type", Deterministic),
                                saveField<&Term::m_bNegated>("m_bNegated", Deterministic)}};

Term Term::parse(std::string_view source, Type typeOfNames) {
    std::string text(source);
    std::erase_if(text, isAsciiSpace);

    // The groups still open, innermost last; the first is the whole requirement. For "A&(B|!C)" it
    // ends with A, joined by And, and a group of B, joined by Or, and a negated C.
    std::vector<Term> open(1);
    bool negate = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '!') {
            negate = true;
        } else if (c == '&' || c == '|') {
            if (!open.back().m_SubTerms.empty())
                open.back().m_SubTerms.back().m_JoinType = c == '&' ? Join::And : Join::Or;
        } else if (c == '(') {
            // The outermost group counts in the size, so 64 nested parentheses pass and the 65th
            // is fatal.
            if (open.size() > kDeepestNesting)
                dbFatalf("Too many parentheses in the requirement %s", text.c_str());
            open.emplace_back().m_bNegated = std::exchange(negate, false);
        } else if (c == ')') {
            if (open.size() == 1)
                continue;
            open[open.size() - 2].m_SubTerms.push_back(std::move(open.back()));
            open.pop_back();
        } else {
            // A "!" does not end a name, only begins one. The name has at least one character, so
            // the step below cannot go backwards.
            const std::string name = text.substr(i, text.find_first_of("&|()", i) - i);
            Term& leaf = open.back().m_SubTerms.emplace_back();
            leaf.m_Type = typeOfNames;
            leaf.m_ValueID = VkrIdentify::hash(name);
            leaf.m_bNegated = std::exchange(negate, false);
            i += name.size() - 1;
        }
    }
    return std::move(open.front());
}

std::vector<std::string> Term::names(std::string_view source) {
    std::string text(source);
    std::erase_if(text, isAsciiSpace);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::string_view("!&|()").find(text[i]) != std::string_view::npos)
            continue;
        found.push_back(text.substr(i, text.find_first_of("&|()", i) - i));
        i += found.back().size() - 1;
    }
    return found;
}

bool Term::evaluate(const Player& player, const Ship* ship) const {
    if (m_Type == Type::Research)
        return player.getResearchManager().hasDoneResearch(m_ValueID) != m_bNegated;
    if (m_Type == Type::SubSystem)
        return (ship ? ship->hasSubSystemOfType(m_ValueID) : player.hasActiveSubSystemOfType(m_ValueID)) != m_bNegated;
    if (m_SubTerms.empty())
        return true;

    // Starting from true and And lets the first term decide alone. For "A|B&C" with A true and C
    // false, the Or gives true and the And then false.
    bool holds = true;
    Join join = Join::And;
    for (const Term& term : m_SubTerms) {
        holds = join == Join::And ? holds && term.evaluate(player, ship) : holds || term.evaluate(player, ship);
        join = term.m_JoinType;
    }
    return holds != m_bNegated;
}

void Term::addLackedSubSystems(const Player& player, const Ship* ship, std::vector<std::uint32_t>& lacked) const {
    // Leaves out the whole group below a "!". Joins are not considered: for "A|B" with A present,
    // a lacking B is still listed.
    if (m_bNegated)
        return;
    if (m_Type == Type::SubSystem && m_ValueID != 0 &&
        !(ship ? ship->hasSubSystemOfType(m_ValueID) : player.hasActiveSubSystemOfType(m_ValueID)))
        lacked.push_back(m_ValueID);
    for (const Term& term : m_SubTerms)
        term.addLackedSubSystems(player, ship, lacked);
}
