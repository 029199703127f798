/*
 * Shows one carrier's hold and turns clicks into orders. The carrier is kept as an id and looked
 * up again at each use, and while the window is shown each update reads the docked squadrons
 * afresh and compares their ids with those last shown, so rows are remade only on a change.
 * Launches and mode switches go out as orders for the local player; the one thing a click alters
 * directly is the mode that the hold shows, which is kept apart from the mode in force. A newly
 * chosen carrier needs its mode taken over before the button is drawn, so that call follows each
 * choice.
 */
#include "Menus/LaunchMenu.h"

#include "Command/Command.h"
#include "MainUI/MainUI.h"
#include "Menus/PatternRows.h"
#include "Menus/ScreenElements.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/Player.h"
#include "Ship/Hold/AutoLaunchMode.h"
#include "Ship/Hold/ShipHold.h"
#include "Ship/Ship.h"
#include "Sim/Universe.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"
#include "UI/InterfaceElement.h"
#include "UI/UIScreenManager.h"
#include "Util/WideText.h"

#include <algorithm>

namespace UI {

namespace {

LaunchMenuScreen* s_launchMenu = nullptr;
constexpr std::int32_t kRowGap = 2;

using Menus::localPlayerIndex;
using Menus::shownName;

// Callers dereference the hold of any ship that passes here without testing it again.
bool isCarrier(const Ship& ship) {
    return !ship.isDead() && ship.getShipHold() != nullptr;
}

/// The carrier that the ship's squadron is docking with or docked in; null when it is not docking.
Ship* dockTarget(const Sob* sob) {
    const Ship* ship = sob ? sob->asShip() : nullptr;
    const Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    const Command* command = squadron ? squadron->getActiveCommand() : nullptr;
    // Only the active command counts, so a squadron doing anything else yields no carrier.
    if (!command || command->getType() != CommandType::Dock)
        return nullptr;
    const Sob* carrier = command->getDestinationSob();
    return carrier ? carrier->getSobID().getShip() : nullptr;
}

std::u16string squadronTitle(const Squadron& squadron) {
    const Ship* lead = squadron.getFirstShip();
    // Three ships led by one shown as "Scout" read "Scout  ×3"; a squadron without a first ship
    // gets "?" for its name.
    return (lead ? shownName(lead->getSobStatic()) : u"?") + u"  \u00d7" +
           Menus::number(static_cast<std::int64_t>(squadron.getShipCount()));
}

}  // namespace

LaunchMenuScreen::LaunchMenuScreen(std::string_view name) : NewUIScreen(name) {
    s_launchMenu = this;
}

LaunchMenuScreen::~LaunchMenuScreen() {
    // A screen constructed later has taken the pointer over, and the end of an older one must not
    // clear it.
    if (s_launchMenu == this)
        s_launchMenu = nullptr;
}

LaunchMenuScreen* LaunchMenuScreen::instance() {
    return s_launchMenu;
}

void LaunchMenuScreen::bindElements() {
    Menus::onClick(*this, "btnLaunchAll", [this] { launchAll(); });
    Menus::onClick(*this, "btnLaunchMode", [this] { toggleMode(); });
    Menus::onClick(*this, "btnNextCarrier", [this] { nextCarrier(); });
    Menus::onClick(*this, "btnClose", [this] { UIScreenManager::instance()->hideScreen(this); });
}

// The choice comes first because the mode is read from the chosen carrier, and the forced remake
// replaces rows left from the last opening even when the ids are the same.
void LaunchMenuScreen::onShown(bool shown) {
    if (shown) {
        chooseCarrier();
        showCarrierMode();
        m_remake = true;
        refresh();
    }
}

void LaunchMenuScreen::update(std::int32_t elapsedMs) {
    NewUIScreen::update(elapsedMs);
    if (m_shown)
        refresh();
}

// Null once the ship is gone, dead or without a hold, so the result is to be tested at each call
// and not kept across updates.
Ship* LaunchMenuScreen::carrier() const {
    Ship* ship = m_carrier.getShip();
    return ship && isCarrier(*ship) ? ship : nullptr;
}

// The first match wins: a selected carrier, the dock target of a selected ship, the carrier
// already held, then the first carrier owned. Without a local player the held id stays as it was.
void LaunchMenuScreen::chooseCarrier() {
    const Player* owner = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
    if (!owner)
        return;
    if (const MainUI* ui = MainUI::instance()) {
        for (Sob* sob : ui->selection().getSelected())
            if (Ship* ship = sob ? sob->asShip() : nullptr; ship && ship->getOwner() == owner && isCarrier(*ship)) {
                m_carrier = ship->getSobID();
                return;
            }
        for (Sob* sob : ui->selection().getSelected())
            if (Ship* ship = dockTarget(sob); ship && ship->getOwner() == owner && isCarrier(*ship)) {
                m_carrier = ship->getSobID();
                return;
            }
    }
    // Keeps the player's earlier choice when the selection names no carrier.
    if (carrier())
        return;
    for (Sob* sob : owner->getOwnedShips())
        if (Ship* ship = sob ? sob->asShip() : nullptr; ship && isCarrier(*ship)) {
            m_carrier = ship->getSobID();
            return;
        }
    m_carrier.clear();
}

void LaunchMenuScreen::nextCarrier() {
    const Player* owner = Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
    if (!owner)
        return;
    std::vector<Ship*> carriers;
    for (Sob* sob : owner->getOwnedShips())
        if (Ship* ship = sob ? sob->asShip() : nullptr; ship && isCarrier(*ship))
            carriers.push_back(ship);
    if (carriers.empty())
        return;
    const auto current = std::ranges::find(carriers, carrier());
    // With carriers A, B and C, B leads to C and C wraps round to A. A current carrier that is
    // null or not in the list starts at A; that test stands first because nothing may be added to
    // the end iterator.
    const auto next = current == carriers.end() || current + 1 == carriers.end() ? carriers.begin() : current + 1;
    m_carrier = (*next)->getSobID();
    showCarrierMode();
    // The rows themselves change at the next refresh.
    m_remake = true;
}

std::vector<Squadron*> LaunchMenuScreen::dockedSquadrons() const {
    std::vector<Squadron*> docked;
    const Ship* ship = carrier();
    if (!ship)
        return docked;
    const ShipHold& hold = *ship->getShipHold();
    // The roster gives the order and the hold decides who is in, so a roster squadron that is out
    // flying is skipped.
    for (Squadron* squadron : hold.getRoster())
        if (squadron && hold.getSquadronsInHold().contains(squadron))
            docked.push_back(squadron);
    return docked;
}

// The id is looked up among the squadrons docked now, so a click on a row whose squadron has just
// left finds nothing and sends no order.
void LaunchMenuScreen::launch(std::int32_t squadronId) {
    SquadronList squadrons;
    for (Squadron* squadron : dockedSquadrons())
        if (squadron->getID() == squadronId)
            squadrons.add(squadron);
    if (!squadrons.empty())
        sendLaunchOrder(squadrons, m_carrier, localPlayerIndex(), false, false);
}

void LaunchMenuScreen::launchAll() {
    SquadronList squadrons;
    for (Squadron* squadron : dockedSquadrons())
        squadrons.add(squadron);
    if (!squadrons.empty())
        sendLaunchOrder(squadrons, m_carrier, localPlayerIndex(), false, false);
}

bool LaunchMenuScreen::offersStayDocked() const {
    const Ship* ship = carrier();
    return ship && ship->getShipHold()->hasStayDockedLimit();
}

void LaunchMenuScreen::toggleMode() {
    // A hold that keeps no squadron idle has nothing to offer but launching them.
    if (!offersStayDocked())
        return;
    sendToggleAutoLaunchOrder(m_carrier, localPlayerIndex());
    // The button says at once what the order will make of the mode, a step before the order runs.
    ShipHold& hold = *carrier()->getShipHold();
    // Launch becomes StayDockedUpToLimit, and either staying mode becomes Launch. m_seenMode is
    // left alone, so that refresh notices when the mode in force changes and takes that one over.
    hold.setShownAutoLaunch(hold.getShownAutoLaunch() == AutoLaunchMode::Launch ? AutoLaunchMode::StayDockedUpToLimit
                                                                                : AutoLaunchMode::Launch);
}

void LaunchMenuScreen::showCarrierMode() {
    // What a script or an earlier game set shows as it stands, on opening, on another carrier and on a change.
    if (Ship* ship = carrier()) {
        m_seenMode = ship->getShipHold()->getAutoLaunch();
        ship->getShipHold()->setShownAutoLaunch(m_seenMode);
    }
}

// Runs on opening and at each update while shown, so it also recovers from a carrier lost in
// between by choosing another.
void LaunchMenuScreen::refresh() {
    if (!carrier()) {
        chooseCarrier();
        showCarrierMode();
    }
    // Read after the choice above, which may have replaced the carrier; still null when the player
    // has none.
    const Ship* ship = carrier();
    // A mode that changed while the window is open, by a script, a played game or the order of a click, shows as it is.
    if (ship && ship->getShipHold()->getAutoLaunch() != m_seenMode)
        showCarrierMode();
    std::vector<std::int32_t> ids;
    for (const Squadron* squadron : dockedSquadrons())
        ids.push_back(squadron->getID());
    InterfaceElement* pattern = getElement("tplSquadron");
    // Remaking the rows at every update would keep replacing the buttons under the player's mouse.
    // If 4 and 7 were shown and 4 launches, the lists differ and one row is made for 7.
    if (pattern && (m_remake || ids != m_shownSquadrons)) {
        m_shownSquadrons = ids;
        Menus::clearRows(*pattern);
        const UIBox box = pattern->getRect();
        std::int32_t y = box.y;
        for (const Squadron* squadron : dockedSquadrons()) {
            // The click handler captures this copy and not the squadron, which may be gone by the
            // time of the click.
            const std::int32_t id = squadron->getID();
            InterfaceElement* row = Menus::addRow(*pattern, "squadron" + std::to_string(id), box.x, y);
            Menus::setText(row, squadronTitle(*squadron));
            Menus::onClick(row, [this, id] { launch(id); });
            // With a pattern 20 high at y 100, the rows stand at 100, 122 and 144.
            y += box.h + kRowGap;
        }
    }
    m_remake = false;
    std::u16string carrierName = Menus::text("LaunchNoCarrier", u"No carrier");
    if (ship)
        carrierName = shownName(ship->getSobStatic());
    Menus::setText(*this, "lblCarrier", carrierName);
    // Without a carrier the list is empty too, so this line then shows together with "No carrier".
    Menus::setText(*this, "lblEmpty",
                   ids.empty() ? Menus::text("LaunchEmpty", u"Nothing is docked.") : std::u16string());
    // Stays empty without a carrier, which leaves the button blank as well as disabled.
    std::u16string mode;
    if (ship)
        switch (ship->getShipHold()->getShownAutoLaunch()) {
        case AutoLaunchMode::Launch:
            mode = Menus::text("LaunchModeLaunch", u"Returning squadrons launch at once");
            break;
        case AutoLaunchMode::StayDockedUpToLimit:
            mode = Menus::text("LaunchModeLimit", u"Returning squadrons stay, up to the limit");
            break;
        case AutoLaunchMode::StayDockedAlways:
            mode = Menus::text("LaunchModeStay", u"Returning squadrons stay docked");
            break;
        }
    Menus::setText(*this, "btnLaunchMode", mode);
    Menus::setEnabled(*this, "btnLaunchMode", offersStayDocked());
}

namespace LaunchMenu {

// Does nothing while no launch menu has been constructed.
void next() {
    if (LaunchMenuScreen* menu = LaunchMenuScreen::instance())
        menu->nextCarrier();
}

}  // namespace LaunchMenu

}  // namespace UI
