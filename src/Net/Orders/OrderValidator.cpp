/*
 * Judges orders at two moments. Before one is given, the canPlayerOrder functions tell whether the
 * player may command all of the chosen objects. When one is executed, its values are checked as a
 * whole, and the orders themselves use obeys and keepOwn to leave out objects of other players.
 * The first group takes a player's index, the second the number from the order's header; they
 * differ for the neutral player.
 */
#include "Net/Orders/OrderValidator.h"

#include "Debug/Debug.h"
#include "Net/Orders/Order.h"
#include "Rules/Players/Player.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"

#include <algorithm>

namespace {

constexpr int kAnyPlayer = -1;
/// What the three bits of an order's header make of the neutral player's index. Scripts give orders in its name.
constexpr int kNeutralInOrders = 7;

bool isPlayer(const Player* owner, int orderPlayer) {
    // An object without an owner obeys nobody, and a neutral one obeys only orders from number 7,
    // whatever its own index is.
    return owner && (owner->isNeutral() ? kNeutralInOrders : owner->getIndex()) == orderPlayer;
}

bool canOrder(const Sob& sob, int playerIndex) {
    // Dust clouds and missiles pass before the test for life below, and only for -1. With a
    // player's index they count as illegal types.
    const SobType type = sob.getSobType();
    if (playerIndex == kAnyPlayer && (type == SobType::DustCloud || type == SobType::Missile))
        return true;
    if (type != SobType::Ship && type != SobType::SubSystem) {
        dbTracef("illegal sob group type (%d)(%s) in selection", static_cast<int>(type), sob.getSobName().c_str());
        return false;
    }
    return !sob.isDead() && (playerIndex == kAnyPlayer || sob.getOwnerIndex() == playerIndex);
}

}  // namespace

void OrderValidator::execute(Order& order) {
    if (order.hasValidFields())
        order.execute();
    else
        dbTracef("Dropped an invalid order of type %d from player %d.", static_cast<int>(order.getType()),
                 order.getPlayer());
}

bool OrderValidator::isPoint(const vector3& point) {
    const vector3 size = point.abs();
    // The limit holds for each axis and includes the bound itself. NaN fails too, as its
    // comparisons are false.
    return size.x <= kMaxCoordinate && size.y <= kMaxCoordinate && size.z <= kMaxCoordinate;
}

bool OrderValidator::isPath(std::span<const vector3> points) {
    // The length is tested before the points are walked: 1024 points may pass, 1025 never do.
    return !points.empty() && points.size() <= kMaxPathPoints && std::ranges::all_of(points, isPoint);
}

bool OrderValidator::obeys(const Sob& sob, int orderPlayer) {
    return isPlayer(sob.getOwner(), orderPlayer);
}

bool OrderValidator::obeys(const Squadron& squadron, int orderPlayer) {
    return isPlayer(squadron.getPlayer(), orderPlayer);
}

SquadronList OrderValidator::keepOwn(const SquadronList& squadrons, int orderPlayer) {
    SquadronList own;
    own.reserve(squadrons.size());
    for (Squadron* squadron : squadrons)
        if (obeys(*squadron, orderPlayer))
            own.pushBack(squadron);
    return own;
}

bool canPlayerOrderSobs(const Selection& sobs, int playerIndex) {
    return !sobs.empty() && sobs.all([&](const Sob* sob) { return canOrder(*sob, playerIndex); });
}

bool canPlayerOrderSquadrons(const SquadronList& squadrons, int playerIndex) {
    // all_of is true for an empty list, hence the separate test. Here -1 does not stand for any
    // player.
    return !squadrons.empty() && std::ranges::all_of(squadrons, [&](const Squadron* squadron) {
        return Universe::instance().findSquadronByID(squadron->getID()) && squadron->getPlayerIndex() == playerIndex;
    });
}
