/*
 * Binds what a mission script may do to the player's interface, the movement disc and the markers
 * that point at things in the world. Calls go to MainUI, PiePlate or the universe's
 * EventPointerManager, each looked up anew at the call; without it the call does nothing or
 * returns false or 0. The functions that add markers find their target by name and share
 * addPointer, and the number they return is what EventPointer_Remove takes. makeLuaUniverseLib
 * joins these with the time and world bindings.
 */
#include "ScriptView/Libraries/LuaUniverseViewLib.h"

#include "MainUI/MainUI.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/PiePlate.h"
#include "Rules/Subsystems/SubSystem.h"
#include "ScriptAPI/Libraries/LuaUniverseLib.h"
#include "ScriptAPI/ScriptLookup.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Scriptory/LuaLibrary.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/EventPointerManager.h"
#include "Sim/SOBGroup.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

namespace {

Universe& universe() {
    return Universe::instance();
}

// What the player is allowed to do

void Universe_Fade(float level, float seconds) {
    if (MainUI* ui = MainUI::instance())
        ui->fade(level, seconds);
}

void Universe_AllowPlayerOrders(bool on) {
    // Five switches move together. The click permission is not among them; that belongs to
    // Universe_AllowClicks. The select permission is also written by Universe_AllowSelect, so the
    // later call counts.
    if (MainUI* ui = MainUI::instance()) {
        ui->setPanningAllowed(on);
        ui->setSelectAllowed(on);
        ui->setMouseOverEnabled(on);
        // blockOrders takes the opposite sense, hence the negation.
        ui->blockOrders(!on);
        ui->setAllCommandsEnabled(on);
    }
}

void Universe_AllowClicks(bool on) {
    if (MainUI* ui = MainUI::instance()) {
        ui->setClicksAllowed(on);
        ui->setAllCommandModesEnabled(on);
    }
}

void Universe_AllowSelect(bool on) {
    if (MainUI* ui = MainUI::instance()) {
        ui->setSelectAllowed(on);
        // Selecting can also be asked for by command, so these three follow the permission.
        for (const MainUICommand command :
             {MainUICommand::SelectGroup, MainUICommand::SetSelection, MainUICommand::SelectAllVisible})
            ui->setCommandEnabled(command, on);
    }
}

void Universe_EnableCmd(bool on, int number) {
    // The range is tested before the cast, so that only numbers from 0 to kMainUICommandCount - 1
    // become a MainUICommand.
    if (number < 0 || number >= kMainUICommandCount)
        return Caller().trace("no such command (%d)", number);
    const auto command = static_cast<MainUICommand>(number);
    // Refused for either value of on, so a call to turn Cancel on is traced and ignored too.
    if (command == MainUICommand::Cancel)
        return Caller().trace("Cannot disable CancelCommand");
    if (MainUI* ui = MainUI::instance())
        ui->setCommandEnabled(command, on);
}

bool Universe_IsPiePlateActive() {
    return PiePlate::instance() && PiePlate::instance()->isActive();
}

float Universe_GetCurrentMoveHeight() {
    return PiePlate::instance() ? PiePlate::instance()->getMoveHeight() : 0.0f;
}

bool Universe_MoveRestrictToVolume(bool on, const char* volumeName) {
    // A volume has to be found even to free the disc, since lockXZ takes a position in both cases.
    // False means that the disc was not touched.
    const Volume* volume = findSolidVolume(volumeName, "Universe_LockXZ");
    if (!volume || !PiePlate::instance())
        return false;
    PiePlate::instance()->lockXZ(on, volume->getPosition());
    return true;
}

// Event pointers

constexpr std::uint32_t kNoPointer = 0;

// Makes the marker for all the EventPointer_Add functions. A null sob, as when a squadron gives no
// lead ship, or a missing manager ends in kNoPointer.
std::uint32_t addPointer(const Sob* sob, std::uint32_t rgb, float radius, Caller caller = {}) {
    // A negative radius does not stop the marker: it is traced and taken as 0.
    if (radius < 0.0f) {
        caller.trace("invalid radius (%d)", toInt<int>(radius));
        radius = 0.0f;
    }
    // Shifting and cutting to eight bits picks one part of 0xRRGGBB: for 0xFF8000 the shifts 16, 8
    // and 0 give 255, 128 and 0, which become 1, about 0.5 and 0.
    const auto channel = [rgb](int shift) { return static_cast<std::uint8_t>(rgb >> shift) / 255.0f; };
    EventPointerManager* pointers = universe().getEventPointerManager();
    return sob && pointers ? pointers->add(sob->getSobID(), {channel(16), channel(8), channel(0), 1.0f}, radius)
                           : kNoPointer;
}

std::uint32_t EventPointer_AddVolume(const char* name, std::uint32_t colour, float radius) {
    const Volume* volume = findVolume(name);
    return volume ? addPointer(volume, colour, radius) : kNoPointer;
}

std::uint32_t EventPointer_AddSobGroup(const char* name, std::uint32_t colour, float radius) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return kNoPointer;
    // Only squadron 0 is tried; a null there is taken as an empty group and traced.
    if (const Squadron* first = group->getSquadron(0))
        return addPointer(first->getLeadShip(), colour, radius);
    Caller().trace("sobgroup is empty (%s)", name);
    return kNoPointer;
}

std::uint32_t EventPointer_AddSubSystemFromSobGroup(const char* type, const char* name, std::uint32_t colour,
                                                    float radius) {
    const SOBGroup* group = findGroup(name);
    if (!group)
        return kNoPointer;
    const VkrIdentify::Id id = VkrIdentify::getSobId(type);
    // Ships, and the modules within each, are searched in order and the first match wins. A module
    // matches either by the identifier looked up for the type or by the typeString of its static
    // data.
    for (const Ship* ship : shipsOf(*group))
        for (const SubSystem* subSystem : ship->getSubSystems())
            if (subSystem->getStaticInfoId() == id || subSystem->getSubSystemStatic().typeString == type)
                return addPointer(subSystem, colour, radius);
    Caller().trace("could not find subsystem (%s) on sobgroup (%s)", type, name);
    return kNoPointer;
}

void EventPointer_Remove(std::uint32_t pointer) {
    if (EventPointerManager* pointers = universe().getEventPointerManager())
        pointers->remove(pointer);
}

}  // namespace

LuaLibrary makeLuaUniverseLib() {
    LuaLibrary lib("luauniverse");
    // Each command name becomes a constant equal to its index, and Universe_EnableCmd casts that
    // number back to MainUICommand, so kMainUICommandNames must keep the enum's order.
    for (int command = 0; command < kMainUICommandCount; ++command)
        lib.constant(kMainUICommandNames[command], command);

    bindUniverseTime(lib);

    lib.bind(SCRIPT_FUNCTION(Universe_Fade, "level, seconds"))
        .does("Fades the screen to that level, from 0 (clear) to 1 (black), over that many seconds.");
    lib.bind(SCRIPT_FUNCTION(Universe_AllowPlayerOrders, "on"))
        .does("Lets the player pan, select and give orders, or stops them.");
    lib.bind(SCRIPT_FUNCTION(Universe_AllowClicks, "on")).does("Lets the player click in the game, or stops them.");
    lib.bind(SCRIPT_FUNCTION(Universe_AllowSelect, "on")).does("Lets the player select ships, or stops them.");
    lib.bind(SCRIPT_FUNCTION(Universe_EnableCmd, "on, command"))
        .does("Lets the player use the interface command, or stops them: one of the command constants; the cancel "
              "command cannot be turned off. The right-click menu's row for a command turned off is dimmed.");
    lib.bind(SCRIPT_FUNCTION(Universe_IsPiePlateActive, ""))
        .does("Whether the player is choosing where to move on the movement disc.");
    lib.bind(SCRIPT_FUNCTION(Universe_GetCurrentMoveHeight, ""))
        .does("The height that the player has set on the movement disc; 0 without one.");
    lib.bind(SCRIPT_FUNCTION(Universe_MoveRestrictToVolume, "on, volume"))
        .does("Keeps the movement disc at the volume's height, or frees it; whether it could be set.");

    bindUniverseWorld(lib);

    lib.bind(SCRIPT_FUNCTION(EventPointer_AddVolume, "volume, colour, radius"))
        .does("Points the player at the volume with a marker of that colour (0xRRGGBB) and radius; returns the "
              "marker's number, or 0.");
    lib.bind(SCRIPT_FUNCTION(EventPointer_AddSobGroup, "group, colour, radius"))
        .does("Points the player at the group's first lead ship with a marker of that colour (0xRRGGBB) and radius; "
              "returns the marker's number, or 0.");
    lib.bind(SCRIPT_FUNCTION(EventPointer_AddSubSystemFromSobGroup, "subSystem, group, colour, radius"))
        .does("Points the player at the first module of that type on the group's ships with a marker of that colour "
              "and radius; returns the marker's number, or 0.");
    lib.bind(SCRIPT_FUNCTION(EventPointer_Remove, "pointer")).does("Takes the marker of that number away.");
    return lib;
}
