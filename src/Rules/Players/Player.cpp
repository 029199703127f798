/*
 * Changes a player's name and resources and tells those who listen. Each resource change is stored
 * first and then passed to the observers, so they find the new balance in the player.
 */
#include "Rules/Players/Player.h"

#include "Sim/GameEvents.h"

#include <algorithm>
#include <limits>

namespace {

/// Hard computer players get about 1.4 times what they gather.
constexpr FixedRU kResourceBonusFactor = 1433;

/// A fortune stops growing rather than turning into a debt.
FixedRU saturate(std::int64_t amount) {
    using Limits = std::numeric_limits<FixedRU>;
    return static_cast<FixedRU>(std::clamp<std::int64_t>(amount, Limits::min(), Limits::max()));
}

}  // namespace

void Player::setName(std::u16string_view name) {
    m_name = name;
    raiseGameEvent(NDGameEvent_PlayerNameChanged{nullptr, this});
}

void Player::addResourceUnits(FixedRU amount, ResourceReason reason) {
    // Refunds and transfers get no bonus, or cancelling and handing over would create resources:
    // 100 gathered become about 140, while 100 refunded stay 100.
    if (m_resourceBonus && reason != ResourceReason::Refund && reason != ResourceReason::Transfer)
        amount = multiplyFixed(amount, kResourceBonusFactor);
    m_resourceUnits = saturate(std::int64_t{m_resourceUnits} + amount);
    // Observers must not register or leave during the call, as that would change the vector being
    // walked.
    for (Observer* observer : m_observers)
        observer->onResourcesAdded(*this, amount, reason);
}

void Player::subtractResourceUnits(FixedRU amount) {
    // Nothing stops the balance at zero, so the caller has to check the funds.
    m_resourceUnits = saturate(std::int64_t{m_resourceUnits} - amount);
    for (Observer* observer : m_observers)
        observer->onResourcesSpent(*this, amount);
}

void Player::addObserver(Observer& observer) {
    if (std::ranges::find(m_observers, &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void Player::removeObserver(Observer& observer) {
    std::erase(m_observers, &observer);
}

Player::SquadronCounts Player::countSquadrons(int family, int shipType) const {
    return {m_census.countOfFamily(family), m_census.countOfShipType(shipType)};
}
