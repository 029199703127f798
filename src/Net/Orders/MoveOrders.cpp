/*
 * Carries out the orders that send squadrons somewhere, and turns them into bytes and back. An
 * order is built from values or read from a ByteReader, and either way execute() looks the
 * squadrons up again, keeps those of the order's player, lets them leave their strike groups if
 * they are to, and gives out the destinations. Headings for a move, a jump or a mine box come from
 * points held in the order. Each reader constructor must take the fields in the order that write()
 * puts them, the base's first. hasValidFields() judges the order's own values, and execute()
 * relies on them without testing them again.
 */
#include "Net/Orders/MoveOrders.h"

#include "Command/Attack/MineFields.h"
#include "Net/Orders/OrderValidator.h"
#include "Orvask/ByteWriter.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Squadron/Squadron.h"
#include "Squadron/StrikeGroup.h"

using OrderValidator::isPath;
using OrderValidator::isPoint;

namespace {

constexpr CommandOrigin kByPlayer = CommandOrigin::Player;

/// The path shifted by an offset that turns with each leg.
std::vector<vector3> pathBeside(const std::vector<vector3>& path, vector3 previous, const vector3& localOffset) {
    std::vector<vector3> shifted;
    // Each offset is turned by the leg that ends at its point. std::exchange hands over the point
    // before and keeps this one for the next turn: from S along A and B, the legs are S to A and
    // then A to B.
    for (const vector3& point : path)
        shifted.push_back(point + legFrame(point, std::exchange(previous, point)) * localOffset);
    return shifted;
}

}  // namespace

// MoveOrder

MoveOrder::MoveOrder(int player, const SquadronList& squadrons, const vector3& destination, const vector3& origin,
                     bool attackMove)
    : OrderOf(player, squadrons), m_destination(destination), m_origin(origin) {
    // An attack move travels as a flag in the header, which the base writes and reads, so write()
    // and the reading constructor have no field for it.
    setFlag(Option, attackMove);
}

// Members are initialised in the order the class declares them, whatever the order here, so the
// declarations must keep matching write().
MoveOrder::MoveOrder(ByteReader& reader)
    : OrderOf(reader), m_destination(readPoint(reader)), m_origin(readPoint(reader)) {}

void MoveOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_destination, m_origin);
}

bool MoveOrder::hasValidFields() const {
    return isPoint(m_destination) && isPoint(m_origin);
}

// The heading comes from the order's two points and not from where the squadrons are now. Without
// squadrons there are no records, and the loop in execute() does nothing.
std::vector<GroupMoveRecord> MoveOrder::layout(const SquadronList& squadrons) const {
    if (squadrons.empty())
        return {};
    return layoutGroupMove(squadrons, m_origin, m_destination, groupMoveHeading(m_origin, m_destination),
                           DestinationFormation::AlignCentred);
}

void MoveOrder::execute() {
    const SquadronList squadrons = takeSquadrons();
    if (squadrons.size() == 1)
        return moveAlone(*squadrons[0]);

    const vector3 heading = groupMoveHeading(m_origin, m_destination);
    const std::vector<GroupMoveRecord> records = layout(squadrons);
    // Each move plans a path, time enough for the squadrons to come to ask for the lines of one stage of theirs each,
    // as the step's walk does.
    constexpr std::size_t Stages = Squadron::UpdateFetchStages;
    // With three stages, place 0 asks for stage 0 of record 3, stage 1 of record 2 and stage 2 of
    // record 1. Record 3 has thus been asked for its stages 0, 1 and 2 by places 0, 1 and 2, just
    // before its own move. The first records get fewer, and a record past the end is skipped.
    for (std::size_t place = 0; place < records.size(); ++place) {
        for (std::size_t stage = 0; stage < Stages; ++stage)
            if (const std::size_t next = place + Stages - stage; next < records.size())
                records[next].squadron->fetchUpdateEarly(static_cast<Squadron::UpdateFetch>(stage));
        // A squadron that is still in a strike group goes to the destination itself, without a
        // slot or a heading; the others go to their slots, through the approach if the layout gave
        // one.
        const GroupMoveRecord& record = records[place];
        if (record.squadron->getStrikeGroup())
            record.squadron->move(m_destination, isAttackMove(), kByPlayer);
        else if (record.approach)
            record.squadron->moveVia(*record.approach, record.slot, heading, isAttackMove(), kByPlayer);
        else
            record.squadron->moveWithHeading(record.slot, heading, isAttackMove(), kByPlayer);
    }
}

// A short move is a slide, without turning.
void MoveOrder::moveAlone(Squadron& squadron) const {
    // The distance is that of the order's two points, not of the squadron's present position. With
    // a slideMoveRange of 500, a length of exactly 500 still slides.
    if ((m_destination - m_origin).length() > squadron.getShipStatic()->slideMoveRange)
        squadron.moveWithHeading(m_destination, groupMoveHeading(m_origin, m_destination), isAttackMove(), kByPlayer);
    else
        squadron.move(m_destination, isAttackMove(), kByPlayer);
}

// MoveWaypointOrder

MoveWaypointOrder::MoveWaypointOrder(int player, const SquadronList& squadrons, const vector3& reference,
                                     std::vector<vector3> path, int startIndex, bool forward, bool looped)
    : OrderOf(player, squadrons), m_reference(reference), m_path(std::move(path)), m_startIndex(startIndex) {
    setFlag(Option, forward);
    setFlag(SecondOption, looped);
}

MoveWaypointOrder::MoveWaypointOrder(ByteReader& reader)
    : OrderOf(reader), m_reference(readPoint(reader)), m_path(readPointList(reader)),
      m_startIndex(reader.get<std::int32_t>()) {}

void MoveWaypointOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    // The reference is not used by execute(), but the reader takes it from the bytes, so leaving
    // it out here would shift all that follows.
    writer.write(m_reference);
    writePointList(writer, m_path);
    writer.write(m_startIndex);
}

// A path of three points allows the indices 0, 1 and 2. An empty path fails, since no index is
// below its size, and std::ssize keeps the comparison signed.
bool MoveWaypointOrder::hasValidFields() const {
    return isPath(m_path) && m_startIndex >= 0 && m_startIndex < std::ssize(m_path);
}

void MoveWaypointOrder::execute() {
    const WaypointRoute route{m_path, hasFlag(Option), m_startIndex, hasFlag(SecondOption)};
    for (Squadron* squadron : takeSquadrons())
        squadron->waypointMove(route, SobID(), kByPlayer);
}

// MoveTempWaypointOrder

MoveTempWaypointOrder::MoveTempWaypointOrder(ByteReader& reader) : OrderOf(reader), m_path(readPointList(reader)) {}

void MoveTempWaypointOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writePointList(writer, m_path);
}

bool MoveTempWaypointOrder::hasValidFields() const {
    return isPath(m_path);
}

void MoveTempWaypointOrder::execute() {
    const SquadronList squadrons = takeSquadrons();
    if (squadrons.empty())
        return;
    // This order carries no origin, so the group's centre is taken when it executes. The average
    // needs at least one squadron, and the first point needs a path that is not empty.
    const vector3 centre = squadrons.getAveragePosition();
    const vector3& first = m_path.front();
    for (const GroupMoveRecord& record : layoutGroupMove(squadrons, centre, first, groupMoveHeading(centre, first),
                                                         DestinationFormation::AlignBehind)) {
        // The slot's offset is put into the frame of the leg from the centre to the first point,
        // and pathBeside() turns it again for each leg. Both must start from the same centre, or
        // the path would not begin at the slot.
        const vector3 place = legFrame(first, centre).toLocal(record.slot - first);
        record.squadron->waypointMove({pathBeside(m_path, centre, place)}, getTarget(), kByPlayer);
    }
}

// MoveToSobOrder

MoveToSobOrder::MoveToSobOrder(ByteReader& reader)
    : OrderOf(reader), m_offset(readPoint(reader)), m_origin(readPoint(reader)) {}

void MoveToSobOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_offset, m_origin);
}

bool MoveToSobOrder::hasValidFields() const {
    return isPoint(m_offset) && isPoint(m_origin);
}

void MoveToSobOrder::execute() {
    // The target is tested before takeSquadrons(), so that an order whose target is gone leaves
    // the strike groups as they are. The test also covers the use of the target's position below.
    const SobID target = getTarget();
    if (!target.getLiving())
        return;
    const SquadronList squadrons = takeSquadrons();
    if (squadrons.empty())
        return;
    const vector3 position = target.get()->getPosition();
    for (const GroupMoveRecord& record :
         layoutGroupMove(squadrons, m_origin, position + m_offset, groupMoveHeading(m_origin, position),
                         DestinationFormation::AlignBehind)) {
        // Slots are places on the map, while the squadron wants an offset from the target: with
        // the target at x 1000 and a slot at x 1250, it is given 250. Squadrons in a strike group
        // keep their own slot here, but not the approach.
        if (record.approach && !record.squadron->getStrikeGroup())
            record.squadron->moveToSobVia(target, record.slot - position, *record.approach, kByPlayer);
        else
            record.squadron->moveToSob(target, record.slot - position, kByPlayer);
    }
}

// HyperspaceOrder

HyperspaceOrder::HyperspaceOrder(int player, const SquadronList& squadrons, const vector3& destination,
                                 const vector3& origin, bool leaveMap)
    : OrderOf(player, squadrons), m_destination(destination), m_origin(origin) {
    setFlag(Option, leaveMap);
}

HyperspaceOrder::HyperspaceOrder(ByteReader& reader)
    : OrderOf(reader), m_destination(readPoint(reader)), m_origin(readPoint(reader)) {}

void HyperspaceOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_destination, m_origin);
}

bool HyperspaceOrder::hasValidFields() const {
    return isPoint(m_destination) && isPoint(m_origin);
}

void HyperspaceOrder::execute() {
    const SquadronList squadrons = takeSquadrons();
    // Leaving the map makes no use of the two points, though hasValidFields() still checks them,
    // and it is the one command here that is not given as the player's.
    if (hasFlag(Option)) {
        for (Squadron* squadron : squadrons)
            squadron->hyperspaceOffMap(CommandOrigin::Game, true);
    } else if (!squadrons.empty()) {
        const vector3 heading = groupMoveHeading(m_origin, m_destination);
        const vector3 up = vector3::unitY();
        for (const auto& [squadron, position] :
             computeDestinations(squadrons, m_destination, heading, up, DestinationFormation::AlignCentred))
            squadron->hyperspace(position, heading, up, kByPlayer);
    }
}

// LayMinesOrder

LayMinesOrder::LayMinesOrder(ByteReader& reader)
    : OrderOf(reader), m_centre(readPoint(reader)), m_directionPoint(readPoint(reader)), m_corner(readPoint(reader)) {}

void LayMinesOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_centre, m_directionPoint, m_corner);
}

matrix3 LayMinesOrder::getBasis() const {
    // The first column is the heading turned a quarter about the vertical: a heading of (0, 0, 1)
    // gives (1, 0, 0). A vertical heading would leave nothing to normalise.
    const vector3 forward = groupMoveHeading(m_centre, m_directionPoint);
    return matrix3::fromColumns(vector3(forward.z, 0.0f, -forward.x).normalized(), vector3::unitY(), forward);
}

// The box is tested last, so the basis is built from points that have passed isPoint(). execute()
// lays the mines with the same basis and corner offset that are judged here.
bool LayMinesOrder::hasValidFields() const {
    return isPoint(m_centre) && isPoint(m_directionPoint) && isPoint(m_corner) &&
           isMineBoxAllowed(getBasis(), m_corner - m_centre);
}

void LayMinesOrder::execute() {
    const SquadronList squadrons = getOwnSquadrons();
    if (squadrons.empty())
        return;
    // The squadrons leave their strike groups whatever the order's split flag says, which is why
    // takeSquadrons() is not used. A squadron beyond the last share gets no command.
    StrikeGroup::splitForOrder(squadrons);
    const std::vector<MinePoints> shares = layMineBox(getBasis(), m_centre, m_corner - m_centre, squadrons.size());
    for (std::size_t index = 0; index < shares.size() && index < squadrons.size(); ++index)
        squadrons[index]->layMines(shares[index], kByPlayer);
}
