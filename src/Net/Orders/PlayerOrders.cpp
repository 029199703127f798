/*
 * Carries out the orders that concern players and the session: scuttling, surrender, alliances,
 * chat, pausing and leaving. An order is rebuilt by its reader constructor, judged by
 * hasValidFields and then executed, so execute can rely on the ranges checked there. What may have
 * changed since the order was given, such as ownership or a ship's state, is tested in execute
 * itself. Each write must put its fields in the order in which the constructor reads them.
 */
#include "Net/Orders/PlayerOrders.h"

#include "Net/Lockstep/P2PNetwork.h"
#include "Net/Orders/OrderValidator.h"
#include "Net/Recorder.h"
#include "Orvask/ByteWriter.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/GameHost.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"

namespace {

bool areTwoPlayers(int first, int second) {
    const int count = Universe::instance().getPlayerCount();
    // With three players, 0 and 2 pass; 1 and 1 fail as the same player, and 2 and 3 fail because
    // indices end at 2.
    return first != second && first >= 0 && first < count && second >= 0 && second < count;
}

bool canScuttle(const Ship& ship) {
    // A ship without a squadron is refused, and that test must stand before the squadron is asked
    // about hyperspace.
    return ship.canDoAbility(AB_Scuttle) && !ship.isSleeping() && !ship.isInHyperspace() && !ship.isDead() &&
           ship.getSquadron() && !ship.getSquadron()->isInHyperspace();
}

void destroy(Sob& ship) {
    ship.applyDamageFrom(Sob::kInstantKillDamage, nullptr);
}

void setPaused(bool paused) {
    Universe::instance().setPaused(paused);  // which the view hears of, and its pause notice with it
}

}  // namespace

void ToggleAutoLaunchOrder::execute() {
    // A carrier that is gone or not the player's own, or a ship without a hold, leaves the order
    // without effect. The new mode follows from the one at execution, so two toggles in a row
    // cancel out, and any mode other than Launch becomes Launch.
    const Ship* carrier = getOwnShip();
    if (ShipHold* hold = carrier ? carrier->getShipHold() : nullptr)
        hold->setAutoLaunch(hold->getAutoLaunch() == AutoLaunchMode::Launch ? AutoLaunchMode::StayDockedUpToLimit
                                                                            : AutoLaunchMode::Launch);
}

void ScuttleOrder::execute() {
    // The walk goes over a snapshot, so it does not depend on a list that may change as ships die.
    // The conditions are tested at each ship's turn, so one that died earlier in the loop is
    // passed over.
    for (Sob* sob : getSobs().snapshot())
        if (sob->asShip() && canScuttle(*sob->asShip()) && OrderValidator::obeys(*sob, getPlayer()))
            destroy(*sob);
}

void SurrenderOrder::execute() {
    const Player* player = Universe::instance().getPlayer(getPlayer());
    if (!player || !player->isAlive())
        return;
    // Sleeping ships are kept in a selection of their own and have to go as well. The limits on
    // scuttling do not apply here.
    for (const Selection* ships : {&player->getOwnedShips(), &player->getSleepingShips()})
        for (Sob* ship : ships->snapshot())
            destroy(*ship);
}

// Alliances

AllianceOrder::AllianceOrder(ByteReader& reader)
    : OrderOf(reader), m_otherPlayer(reader.get<std::int32_t>()), m_kind(reader.get<AllianceOrderKind>()) {}

void AllianceOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_otherPlayer, m_kind);
}

bool AllianceOrder::hasValidFields() const {
    // The kind is read as a raw number, so it can lie outside the enumeration. The range test
    // relies on the kinds from Form to Give having no gaps.
    return areTwoPlayers(getPlayer(), m_otherPlayer) && m_kind >= AllianceOrderKind::Form &&
           m_kind <= AllianceOrderKind::Give;
}

void AllianceOrder::execute() {
    AllianceManager::instance().executeAllianceOrder(m_kind, getPlayer(), m_otherPlayer);
}

AllianceTransferOrder::AllianceTransferOrder(ByteReader& reader)
    : OrderOf(reader), m_otherPlayer(reader.get<std::int32_t>()), m_amount(reader.get<std::int32_t>()),
      m_squadrons(reader) {}

void AllianceTransferOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_otherPlayer, m_amount);
    m_squadrons.write(writer);
}

bool AllianceTransferOrder::hasValidFields() const {
    // An amount of zero is valid, so squadrons can be given alone.
    return areTwoPlayers(getPlayer(), m_otherPlayer) && m_amount >= 0;
}

void AllianceTransferOrder::execute() {
    // Ownership is tested now and not at submission: a squadron that has changed hands or vanished
    // in between is left out, and the rest of the transfer goes ahead.
    const SquadronList squadrons = OrderValidator::keepOwn(m_squadrons.resolve(), getPlayer());
    AllianceManager::instance().executeAllianceOrder(AllianceOrderKind::Give, getPlayer(), m_otherPlayer, m_amount,
                                                     &squadrons);
}

// The session

ChatOrder::ChatOrder(ByteReader& reader) : OrderOf(reader) {
    // The sender is taken from the order's header and is not a field of the message on the wire,
    // which is why write leaves it out.
    m_message.sender = static_cast<std::uint8_t>(getPlayer());
    m_message.target = reader.get<std::uint8_t>();
    m_message.mode = static_cast<ChatMessage::Mode>(reader.get<std::uint8_t>());
    m_message.text = readWideString(reader);
}

void ChatOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.writeAll(m_message.target, static_cast<std::uint8_t>(m_message.mode));
    writeWideString(writer, m_message.text);
}

bool ChatOrder::hasValidFields() const {
    // The length is counted in UTF-16 units, as it is on the wire.
    return m_message.mode >= ChatMessage::Mode::Player && m_message.mode <= ChatMessage::Mode::Delivered &&
           m_message.text.size() <= kMaxLength;
}

void ChatOrder::execute() {
    if (GameHost* host = GameHost::i())
        host->showChatMessage(m_message);
}

void PauseOrder::execute() {
    setPaused(true);
}

UnpauseOrder::UnpauseOrder(ByteReader& reader) : OrderOf(reader), m_frame(reader.get<std::int32_t>()) {}

void UnpauseOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_frame);
}

void UnpauseOrder::execute() {
    // The order ends only a pause at the frame that it names. One for frame 1200 does nothing at
    // frame 1201, so a late order cannot end a later pause, and a repeated one finds the game
    // already running.
    if (Universe::instance().isPaused() && Universe::instance().getFrameCount() == m_frame)
        setPaused(false);
}

// The order names a machine, not a player; the player in the header plays no part in its
// execution.
DropPlayerOrder::DropPlayerOrder(ByteReader& reader) : OrderOf(reader), m_machineId(reader.get<std::int32_t>()) {}

void DropPlayerOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_machineId);
}

void DropPlayerOrder::execute() {
    // Between machines the request goes to the host at once (P2PNetwork::requestDrop), which disconnects a machine
    // that lags; the frames never carry it. In a recording it marks the frame at which a machine left the game.
    if (Recorder::isPlayingBack())
        Net::killPlayersOfMachine(m_machineId);
}
