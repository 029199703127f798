/*
 * Lists the other living players and turns clicks on their rows into alliance requests and gifts.
 * Each update first drains the alliance notices into m_pending, then, if the screen is shown,
 * refresh compares the players with m_rows, remakes the rows if they differ and rewrites texts and
 * button states. The buttons change no alliance themselves: they send requests, and the rows show
 * what AllianceManager reports afterwards.
 */
#include "Menus/DiplomacyScreen.h"

#include "MainUI/MainUI.h"
#include "MainUI/UISelection.h"
#include "Menus/ScreenElements.h"
#include "Net/Lockstep/P2PNetwork.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Sim/Setup/GamePlayerInfo.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Squadron/SquadronList.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"

namespace UI {

namespace {

constexpr std::int32_t kRowGap = 4;

int localIndex() {
    return GameSettings::exists() ? GameSettings::i()->getLocalPlayerIndex() : 0;
}

// Player 3 gives 8. An index outside 0 to 31 gives 0, so setting or clearing it changes nothing
// and isPending answers false for it.
std::uint32_t bitOf(int player) {
    return player >= 0 && player < 32 ? 1u << player : 0u;
}

/// Whether the player of that slot is a person whose machine has left the game: it has said so, or its frames have all
/// been played. Leaving a game whose outcome is decided leaves its players alive, but nobody is there to answer an
/// offer or to use a gift.
bool machineHasLeft(int slot) {
    const P2PNetwork* network = P2PNetwork::current();
    // Without a network or game settings info stays null, and nobody counts as departed; the same
    // holds for computer players and for a machine id of 0.
    const GamePlayerInfo* info = network && GameSettings::exists() ? GameSettings::i()->getPlayerInfo(slot) : nullptr;
    if (!info || info->type != PlayerType::Human || info->machineId == 0)
        return false;
    const auto machine = static_cast<std::uint32_t>(info->machineId);
    return !network->frames().has(machine) || network->frames().hasDeparted(machine);
}

/// The players that the local player can deal with: the living others still in the game, not the neutral one.
std::vector<int> otherPlayers() {
    std::vector<int> players;
    if (!Universe::exists())
        return players;
    const Universe& universe = Universe::instance();
    for (int index = 0; index < universe.getPlayerCount(); ++index)
        if (const Player* player = universe.getPlayer(index);
            player && index != localIndex() && !player->isNeutral() && player->isAlive() && !machineHasLeft(index))
            players.push_back(index);
    return players;
}

}  // namespace

void DiplomacyScreen::bindElements() {
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
}

void DiplomacyScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    // Runs before refresh, so an offer that has just arrived shows in the same update, and also
    // while hidden, so offers are already marked when the screen opens.
    takeNotices();
    if (m_shown)
        refresh();
}

bool DiplomacyScreen::isPending(int player) const {
    return (m_pending & bitOf(player)) != 0;
}

void DiplomacyScreen::takeNotices() {
    AllianceManager& alliances = AllianceManager::instance();
    while (alliances.hasNotices()) {
        const AllianceNotice notice = alliances.popNotice();
        // An offer marks the one who made it. The other kinds clear both ends, since either may be
        // the player whose bit is set: a notice from 2 to 0 clears bits 4 and 1.
        if (notice.kind == AllianceNotice::Kind::Offered)
            m_pending |= bitOf(notice.from);
        else  // formed, refused or broken: nothing waits for an answer
            m_pending &= ~(bitOf(notice.from) | bitOf(notice.to));
    }
}

void DiplomacyScreen::offerOrAccept(int player) {
    // The same request serves to offer and to accept. The bit is cleared at once, so the row stops
    // showing the offer without waiting for a notice.
    AllianceManager::requestAlliance(player);
    m_pending &= ~bitOf(player);
}

void DiplomacyScreen::breakOrRefuse(int player) {
    // Breaking an alliance and refusing an offer are likewise one request.
    AllianceManager::requestBreak(player);
    m_pending &= ~bitOf(player);
}

void DiplomacyScreen::toggleBlocked(int player) {
    AllianceManager& alliances = AllianceManager::instance();
    // Unlike the other buttons, this sets the state in AllianceManager directly, and the next
    // refresh reads it back.
    alliances.setBlocked(player, !alliances.isBlocked(player));
}

void DiplomacyScreen::giveResources(int player) {
    AllianceManager::requestResourceTransfer(player, kGift);
}

void DiplomacyScreen::giveSelectedSquadrons(int player) {
    const MainUI* ui = MainUI::instance();
    if (!ui)
        return;
    SquadronList squadrons;
    squadrons.addSquadronsOfShips(ui->selection().getSelected());
    // With no squadrons among the selected ships, no request is sent.
    if (!squadrons.empty())
        AllianceManager::requestSquadronTransfer(player, squadrons);
}

void DiplomacyScreen::refresh() {
    InterfaceElement* pattern = Menus::find(*this, "tplPlayer");
    if (!pattern)
        return;
    const std::vector<int> players = otherPlayers();
    // Rows are remade only when the set of players changes; otherwise the elements stay, so a
    // button is not replaced between press and release.
    if (players != m_rows) {
        m_rows = players;
        Menus::clearRows(*pattern);
        const UIBox box = pattern->getRect();
        // The first row lies where the pattern does, and each next one a pattern's height plus the
        // gap lower: from y 100 with height 40 the rows start at 100, 144 and 188.
        std::int32_t y = box.y;
        for (const int player : players) {
            InterfaceElement* row = Menus::addRow(*pattern, "player" + std::to_string(player), box.x, y);
            if (!row)
                return;
            y += box.h + kRowGap;
            // The listeners capture the player's slot by value, not the row's place, as the two
            // differ once a slot is left out of the list.
            Menus::onClick(row->findChild("btnAlly"), [this, player] { offerOrAccept(player); });
            Menus::onClick(row->findChild("btnBreak"), [this, player] { breakOrRefuse(player); });
            Menus::onClick(row->findChild("btnBlock"), [this, player] { toggleBlocked(player); });
            Menus::onClick(row->findChild("btnGive"), [this, player] { giveResources(player); });
            Menus::onClick(row->findChild("btnGiveShips"), [this, player] { giveSelectedSquadrons(player); });
        }
    }
    const int local = localIndex();
    const AllianceManager& alliances = AllianceManager::instance();
    for (const int player : m_rows) {
        // Rows are found again by the name they were given, among the children of the pattern's
        // parent.
        InterfaceElement* row = pattern->parent()->findChild("player" + std::to_string(player));
        const Player* other = Universe::instance().getPlayer(player);
        if (!row || !other)
            continue;
        const bool allied = AllianceManager::areAllied(local, player);
        // An alliance takes precedence over a waiting offer, so a bit still set for an ally does
        // not show as an offer.
        std::u16string state = allied              ? Menus::text("DiplomacyAllied", u"allied")
                               : isPending(player) ? Menus::text("DiplomacyOffered", u"offers an alliance")
                                                   : Menus::text("DiplomacyHostile", u"hostile");
        if (alliances.isBlocked(player))
            state += Menus::text("DiplomacyBlockedSuffix", u" (blocked)");
        Menus::setText(row->findChild("lblName"), other->getName());
        Menus::setText(row->findChild("lblState"), state);
        // The two buttons keep their actions and change only their captions: with an offer waiting
        // they read as accept and refuse.
        Menus::setText(row->findChild("btnAlly"), isPending(player) ? Menus::text("DiplomacyAccept", u"Accept")
                                                                    : Menus::text("DiplomacyOffer", u"Offer alliance"));
        Menus::setText(row->findChild("btnBreak"), isPending(player) ? Menus::text("DiplomacyRefuse", u"Refuse")
                                                                     : Menus::text("DiplomacyBreak", u"Break"));
        Menus::setPressed(row->findChild("btnBlock"), alliances.isBlocked(player));
        if (InterfaceElement* ally = row->findChild("btnAlly"))
            ally->setEnabled(!allied);
        // There is something to end only with an ally or a waiting offer; for any other player the
        // button is disabled.
        if (InterfaceElement* breaking = row->findChild("btnBreak"))
            breaking->setEnabled(allied || isPending(player));
        // Both gifts are open to allies only, and close again on the first refresh after an
        // alliance ends.
        for (const std::string_view gift : {"btnGive", "btnGiveShips"})
            if (InterfaceElement* button = row->findChild(gift))
                button->setEnabled(allied);
    }
}

}  // namespace UI
