/*
 * Keeps the state behind the player's interface commands: the command mode, the interface state,
 * the enabled key commands and a summary of what the selection can do. The constructor registers
 * the object with the selection twice, as observer and as summary, so changes reach it one object
 * at a time or once for a whole batch; both paths end in recomputeCapabilities. The tables at the
 * top link key commands, command numbers and the test a selected object must pass, and the lookup
 * methods search them. The current mode also chooses the picking priorities.
 */
#include "MainUI/MainUIImpl.h"

#include "MainUI/KeyAction.h"
#include "MainUI/MainUICommand.h"
#include "MainUI/PiePlate.h"
#include "MainUI/SensorsManager.h"
#include "MainUI/UISelection.h"
#include "Ship/AbilityType.h"
#include "Ship/Ship.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/SobType.h"
#include "Sim/Universe.h"
#include "Sound/SoundManager.h"

#include <algorithm>
#include <span>
#include <utility>

namespace {

/// The command type that each mode orders, for the feedback of what lies under the mouse.
constexpr std::array<int, kCommandModeCount> kCommandTypeOfMode{0, 2, 2, 0,  0,  9,  5, 4, 15, 0, 18, 10,
                                                                7, 1, 1, 11, 13, 14, 2, 6, 2,  2, 19, 0};

/// The key commands that run an interface command: {key command, interface command}.
constexpr std::pair<KeyAction, int> kKeyToCommand[] = {
    {KeyAction::Cancel, 0},         {KeyAction::CancelOrders, 9},      {KeyAction::FocusHome, 25},
    {KeyAction::Move, 8},           {KeyAction::Harvest, 17},          {KeyAction::Guard, 15},
    {KeyAction::Focus, 4},          {KeyAction::SelectAllVisible, 24}, {KeyAction::Dock, 14},
    {KeyAction::NextFocus, 5},      {KeyAction::PreviousFocus, 6},     {KeyAction::Group, 10},
    {KeyAction::SelectGroup, 11},   {KeyAction::ShiftModifier, 18},    {KeyAction::ControlModifier, 19},
    {KeyAction::FocusModifier, 20}, {KeyAction::Waypoint, 1},          {KeyAction::Delete, 3},
    {KeyAction::Zoom, 21},          {KeyAction::WaypointMode, 2},      {KeyAction::SensorsManager, 22},
    {KeyAction::Parade, 16},        {KeyAction::Hyperspace, 26},       {KeyAction::Repair, 27},
    {KeyAction::SpecialAttack, 28}, {KeyAction::RallyPoint, 29},       {KeyAction::RallyObject, 30},
    {KeyAction::Retire, 31},        {KeyAction::DropMinesInstant, 32}, {KeyAction::MoveAttack, 33},
    {KeyAction::Military, 34},      {KeyAction::DefenseField, 35},     {KeyAction::Cloak, 36},
    {KeyAction::Capture, 37},       {KeyAction::DeployMines, 39},      {KeyAction::TempWaypoint, 41},
};

/// The key commands that give an interface command by a handler of their own.
constexpr std::pair<KeyAction, int> kDirectKeyToCommand[] = {{KeyAction::SensorPing, 38}, {KeyAction::Scuttle, 40}};

// Declared ahead of its definition because the lambdas in the table below call it.
bool can(const Sob* sob, AbilityType ability);

/// What a command's handler looks for in the selection before it acts, by command number.
constexpr std::pair<int, bool (*)(const Sob*)> kCommandTargets[] = {
    {7, [](const Sob* sob) { return can(sob, AB_Attack); }},
    {8, [](const Sob* sob) { return can(sob, AB_Move); }},  // or waypoints alone, below
    {9, [](const Sob* sob) { return can(sob, AB_Stop); }},
    {14, [](const Sob* sob) { return can(sob, AB_Dock); }},
    {15, [](const Sob* sob) { return can(sob, AB_Guard); }},
    {16, [](const Sob* sob) { return can(sob, AB_Parade); }},
    {17, [](const Sob* sob) { return can(sob, AB_Harvest); }},
    {28, [](const Sob* sob) { return can(sob, AB_SpecialAttack); }},
    {29, [](const Sob* sob) { return can(sob, AB_AcceptDocking); }},
    {31, [](const Sob* sob) { return can(sob, AB_Retire) || SelectionTest::isRetirableSubSystem(sob); }},
    {32, [](const Sob* sob) { return can(sob, AB_Mine); }},
    {33, [](const Sob* sob) { return can(sob, AB_Move) && can(sob, AB_Attack); }},
    {35, [](const Sob* sob) { return can(sob, AB_DefenseField); }},
    {36, [](const Sob* sob) { return can(sob, AB_Cloak); }},
    {37, [](const Sob* sob) { return can(sob, AB_Capture); }},
    {38, [](const Sob* sob) { return can(sob, AB_SensorPing); }},
    {40,
     [](const Sob* sob) {
         using namespace SelectionTest;
         // Two separate ways to qualify: the control and scuttle tests must both hold for one
         // object, while a retirable subsystem passes by its own test.
         return (isControllableByLocalPlayer(sob) && canScuttle(sob)) || isRetirableSubSystem(sob);
     }},
};

// Stays silent when there is no sound manager, so callers need no check of their own.
void playSound(const char* path) {
    if (SoundManager* sound = SoundManager::instance())
        sound->play2D(path);
}

// An object that is not a ship has no abilities here and gives false; the pointer itself must not
// be null.
bool can(const Sob* sob, AbilityType ability) {
    const Ship* ship = sob->asShip();
    return ship && ship->canDoAbility(ability);
}

}  // namespace

MainUIImpl::MainUIImpl(PiePlate* piePlate, UISelection* selection, SensorsManager* sensors)
    : piePlate(piePlate), selection(selection), sensorsManager(sensors) {
    commandEnabled.set();
    commandModeEnabled.set();
    keyCommandEnabled.fill(true);
    // The selection is handed out as const, while registering an observer changes it, hence the
    // cast.
    const_cast<Selection&>(selection->getSelected()).addObserver(this);
    selection->setSummary(this);
    // Assigned directly and not through setInterfaceState, so that construction plays no disc
    // sound and leaves orderBlockCount alone.
    interfaceState = InterfaceState::Normal;
    priorities.load(kPrioritiesFile);
}

// Undoes both registrations of the constructor, so the selection must outlive this object.
MainUIImpl::~MainUIImpl() {
    selection->setSummary(nullptr);
    const_cast<Selection&>(selection->getSelected()).removeObserver(this);
}

// Modes and states

bool MainUIImpl::setCommandMode(CommandMode mode, bool isExplicit, bool isSticky) {
    // A refused mode returns before anything is written, so the current mode, its flags and the
    // special attack choice stay as they were. The range check comes first so that test is not
    // asked about a number that is no mode.
    if (!isCommandMode(int(mode)) || !commandModeEnabled.test(int(mode)))
        return false;
    specialAttackChoice = 0;
    explicitMode = isExplicit;
    commandMode = mode;
    modifierAttack = false;
    sticky = isSticky;
    // A mode that is not sticky leaves stickyMode at its earlier value, as resetCommandMode does;
    // the sticky flag tells whether the current mode is sticky.
    if (isSticky)
        stickyMode = mode;
    return true;
}

// Writes the fields itself instead of calling setCommandMode, which would refuse a disabled mode.
void MainUIImpl::resetCommandMode() {
    // The normal mode is never refused: it is where every other one returns to.
    commandMode = CommandMode::Normal;
    explicitMode = false;
    sticky = false;
    specialAttackChoice = 0;
    modifierAttack = false;
}

// Changes the state first, then settles its side effects by comparing old and new. orderBlockCount
// moves just on crossing the MineDisc boundary: Normal to MineDisc adds one, MineDisc to Normal
// takes it back, and MineDisc to MineDisc changes nothing, which keeps the count balanced.
void MainUIImpl::setInterfaceState(InterfaceState state) {
    const InterfaceState old = std::exchange(interfaceState, state);
    if (state == InterfaceState::MineDisc && old != InterfaceState::MineDisc)
        ++orderBlockCount;
    else if (old == InterfaceState::MineDisc && state != InterfaceState::MineDisc)
        --orderBlockCount;
    // Going from one disc state to another does not count as closing the disc, so the off sound is
    // skipped.
    if (isDiscState(old) && !isDiscState(state))
        playSound(kDiscOffSound);
    // The old state is not looked at here: the on sound plays for each call that sets a disc
    // state, even the one already set.
    if (isDiscState(state))
        playSound(kDiscOnSound);
}

int MainUIImpl::commandTypeOfMode() const {
    return kCommandTypeOfMode[static_cast<std::size_t>(commandMode)];
}

// Rebuilds the summary from nothing, so abilities of removed ships cannot linger. Most bits need a
// single able ship, but Capture needs every selected ship to have it. With one ship that can
// attack and capture and another that can just guard, the result is Attack and Guard without
// Capture.
void MainUIImpl::recomputeCapabilities() {
    using namespace SelectionCapability;
    std::uint32_t bits = 0;
    // Starts false for an empty selection, which would otherwise pass the test for all ships
    // without one being tested.
    bool allCapture = !selection->getSelected().empty();
    for (const Sob* sob : selection->getSelected()) {
        if (!sob->asShip())
            continue;
        bits |= can(sob, AB_Attack) ? Attack : 0;
        bits |= can(sob, AB_Guard) ? Guard : 0;
        // Docking goes through the selection's own test and not through the plain ability check
        // used for the other bits.
        bits |= SelectionTest::canDock(sob) ? Dock : 0;
        bits |= can(sob, AB_Repair) ? Repair : 0;
        bits |= can(sob, AB_Harvest) ? Harvest : 0;
        bits |= can(sob, AB_HyperspaceViaGate) ? HyperspaceViaGate : 0;
        bits |= can(sob, AB_FormHyperspaceGate) ? FormGate : 0;
        bits |= can(sob, AB_Salvage) ? Salvage : 0;
        allCapture = allCapture && can(sob, AB_Capture);
    }
    capabilities = bits | (allCapture ? Capture : 0);
}

// An empty selection raises no event, so listeners are not told here that the selection was
// cleared.
void MainUIImpl::raiseShipsSelected() const {
    if (!selection->getSelected().empty())
        raiseGameEvent(NDGameEvent_ShipsSelected{{Universe::instance().getLocalPlayer()}, selection->getSelected()});
}

void MainUIImpl::raiseSubSystemSelected() const {
    if (!selection->getSelected().empty())
        raiseGameEvent(
            NDGameEvent_SubSystemSelected{{Universe::instance().getLocalPlayer()}, selection->getSelected()});
}

// A fleet selected at once is summed up once, when the whole of it is in.
void MainUIImpl::sobAdded(Sob*) {
    // While the summary is postponed, capabilities still describes the selection before the batch,
    // until summarise runs.
    if (!selection->postponeSummary())
        recomputeCapabilities();
}

void MainUIImpl::sobRemoved(Sob*) {
    if (!selection->postponeSummary())
        recomputeCapabilities();
}

void MainUIImpl::summarise() {
    recomputeCapabilities();
}

// Key commands

int MainUIImpl::commandOfKeyCommand(int id) {
    // Searches just the first table, so SensorPing and Scuttle give -1 here although
    // keyCommandOfCommand finds them.
    for (const auto& [key, command] : kKeyToCommand)
        if (int(key) == id)
            return command;
    return -1;
}

// The reverse lookup, through both tables: command 38 is missing from the first and gives
// SensorPing from the second. Command 7 is in neither and gives -1. The spans let one loop walk
// arrays of different lengths.
int MainUIImpl::keyCommandOfCommand(int command) {
    using Table = std::span<const std::pair<KeyAction, int>>;
    for (const Table table : {Table(kKeyToCommand), Table(kDirectKeyToCommand)})
        for (const auto& [key, given] : table)
            if (given == command)
                return int(key);
    return -1;
}

// Tells whether the command has something to act on in the selection. One passing object is
// enough, but it must pass the whole test: for command 33 the same ship has to be able both to
// move and to attack.
bool MainUIImpl::selectionCanDo(int command) const {
    const Selection& selected = selection->getSelected();
    // Move moves a selection of waypoints alone as it is, and of any other selection only the ships that can move.
    if (command == int(MainUICommand::Move) && !selected.empty() &&
        selected.all([](const Sob* sob) { return sob->getSobType() == SobType::Waypoint; }))
        return true;
    const auto found = std::ranges::find(kCommandTargets, command, &std::pair<int, bool (*)(const Sob*)>::first);
    // A command without an entry in the table asks nothing of the selection, so it passes even
    // when nothing is selected.
    if (found == std::end(kCommandTargets))
        return true;
    return selected.any(found->second);
}

// An id out of range reads as disabled, and setKeyCommandEnabled ignores it, so neither reaches
// outside the array.
bool MainUIImpl::isKeyCommandEnabled(int id) const {
    return id >= 0 && id < kKeyCommandCount && keyCommandEnabled[id];
}

void MainUIImpl::setKeyCommandEnabled(int id, bool enabled) {
    if (id >= 0 && id < kKeyCommandCount)
        keyCommandEnabled[id] = enabled;
}

void MainUIImpl::setAllKeyCommandsEnabled(bool enabled) {
    keyCommandEnabled.fill(enabled);
}

// Saves the ids that are enabled now and leaves the flags themselves unchanged; the caller
// disables what it wants afterwards.
void MainUIImpl::pushKeyCommandState() {
    std::vector<int>& enabled = keyCommandStates.emplace_back();
    for (int id = 0; id < kKeyCommandCount; ++id)
        if (keyCommandEnabled[id])
            enabled.push_back(id);
}

// Turns the saved ids back on and touches no others. If 3 and 5 were enabled at the push and
// everything was disabled since, 3 and 5 return; a key enabled after the push stays enabled.
// Without a saved state nothing happens.
void MainUIImpl::popKeyCommandState() {
    if (keyCommandStates.empty())
        return;
    for (const int id : keyCommandStates.back())
        keyCommandEnabled[id] = true;
    keyCommandStates.pop_back();
}

// As each pop just adds enabled keys, the result is the keys enabled now together with those of
// all the saved states.
void MainUIImpl::popAllKeyCommandStates() {
    while (!keyCommandStates.empty())
        popKeyCommandState();
}

// Picking records

const SelectionPriorities& MainUIImpl::mouseOverPriorities() const {
    return priorities.mouseOver[static_cast<std::size_t>(commandMode)];
}

// Unlike the mouse-over priorities, which follow the current mode in any case, these follow it
// only when it was set explicitly. With Attack set as not explicit, the mouse uses the Attack
// entry and the band box the Normal one.
const SelectionPriorities& MainUIImpl::bandBoxPriorities() const {
    const CommandMode mode = explicitMode ? commandMode : CommandMode::Normal;
    return priorities.bandBox[static_cast<std::size_t>(mode)];
}

// Depends on its arguments alone. The waypoint flag matters just in Normal mode, and a mode
// without a case gives 0, a filter with no bits set.
std::uint32_t MainUIImpl::bandBoxFilterOf(CommandMode mode, bool inWaypointMode) {
    using enum CommandMode;
    using namespace BandBoxFilter;
    switch (mode) {
    case Normal: return inWaypointMode ? Controllable | Waypoints : Controllable;
    case Attack: return AttackableEnemy;
    case ForceAttack: return BandBoxFilter::Attackable;
    case Add:
    case Guard:
    case Dock: return Controllable;
    case Eye: return GuardTarget;
    case Harvest: return Harvestable;
    case Repair: return Repairable;
    case SpecialAttack: return SpecialAttackable;
    case SetRallyObject: return GuardTarget | Waypoints;
    // The filter needs its qualifier: using enum brings the mode names into this block, where they
    // hide those of the namespace, so a bare Military would be the mode.
    case CommandMode::Military: return BandBoxFilter::Military;
    default: return 0;
    }
}
