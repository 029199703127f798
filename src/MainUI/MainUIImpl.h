// The state of the in-game interface: command mode, interface state, permissions, the mouse buttons, and the steps
// that turn clicks into selections and orders.
#pragma once

#include "MainUI/MainUIModes.h"
#include "MainUI/SelTarg.h"
#include "MainUI/SelectionPriorities.h"
#include "MainUI/UISelection.h"
#include "Platform/Timer.h"
#include "Sim/Selection.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Camera;
class PiePlate;
class Player;
class SensorsBlobList;
class SensorsManager;
class SobID;
class SquadronList;
class UISelection;
class WaypointManager;

/// What a held button does every frame while it drags.
enum class DragOperation { None, DiscAdjust, BandBox, CameraDrag };

/// Owned by MainUI; the key handlers and the interface commands work on its fields.
class MainUIImpl final : private Selection::Observer, private SelectionSummary {
public:
    static constexpr int kCommandCount = 42;
    static constexpr int kKeyCommandCount = 76;

    MainUIImpl(PiePlate* piePlate, UISelection* selection, SensorsManager* sensors);
    MainUIImpl(const MainUIImpl&) = delete;
    MainUIImpl& operator=(const MainUIImpl&) = delete;
    ~MainUIImpl();

    // Modes and states

    /// Refused, changing nothing, when the mode is disabled or out of range.
    bool setCommandMode(CommandMode mode, bool isExplicit, bool sticky);
    void resetCommandMode();
    void setInterfaceState(InterfaceState state);
    /// The command type of the current mode, for the feedback of what lies under the mouse.
    int commandTypeOfMode() const;
    void recomputeCapabilities();
    /// Tell scripts and the tutorial what the player has just selected; nothing for an empty selection.
    void raiseShipsSelected() const;
    void raiseSubSystemSelected() const;

    // The mouse

    /// The main region's event operation.
    void onRegionEvent(std::uint32_t event, int datum1, int datum2);
    void leftPress();
    void leftHeld();
    void leftRelease();
    void leftDoublePress();
    void leftDoubleRelease();
    void leftClick();
    void rightPress();
    /// A press of any button in the game view beside the right-click menu closes it, as a press beside any menu does,
    /// and does nothing more: that press, what the button does while held and its release are the menu's, so that
    /// closing it neither clears the selection nor gives the order of the mode under the pointer; a right press that
    /// opens the menu opens it again at the pointer. True when it closed.
    bool closeRightClickMenu();
    /// The object that the right-click menu opened over, for the order of a command that aims at something; 0 when it
    /// is not one that the order can aim at (one of the selected ships among them), so that the order takes its form
    /// without a target, as the command's key gives it.
    std::uint32_t rightClickMenuTargetFor(int command) const;
    void rightHeld();
    void rightRelease();
    void rightClick();
    void clickOnMouseOver();
    void addClick();
    void startLeftDrag();
    void endLeftDrag();
    void startRightDrag();
    void endRightDrag();
    void startCameraDrag();
    void endCameraDrag();
    /// With the Shift or Control modifier, and on a left drag in a disc state.
    void startPiePlateAdjustment();
    /// True when the adjustment ended now.
    bool endPiePlateAdjustment();
    /// Ends the adjustment whatever modifier keys are held, and gives the pointer back: the disc or the interface is
    /// going.
    void dropPiePlateAdjustment();
    void runDragOperations();
    /// Every frame, first.
    void mouseOverPass();
    /// Every frame, second.
    void bandBoxPass();
    /// The band box from the left press to the mouse, as left, bottom and positive sizes.
    void updateBandBoxRect();
    /// The mode whose priorities pick under the mouse.
    CommandMode voteMode() const;
    void contextualMode();
    void mouseOverHighlight();
    bool waypointHitTest();
    /// The confirm of a disc, common to clicks and keys.
    void confirmDisc(bool viaLeftClick);
    void cancelDisc();
    /// The ships of `sob`'s squadron near it; `sob` alone otherwise.
    Selection groupOf(Sob* sob) const;
    /// The ships of the squadron of the first object, when it is a ship.
    Selection withSquadronOfFirst(const Selection& sobs) const;
    void readMousePosition();

    // Orders

    void orderOnTargets(const Selection& targets, bool select);
    void attackTargets(const Selection& targets);
    void forceAttackTargets(const Selection& targets);
    void captureTargets(const Selection& targets);
    void dockTargets(const Selection& targets);
    void guardTargets(const Selection& targets);
    void gateTargets(const Selection& targets);
    void repairTargets(const Selection& targets);
    void specialAttackTargets(const Selection& targets);

    void orderAttack(const Selection& ships, const Selection& targets, bool special);
    void orderMoveToTarget(const Selection& ships, const Selection& targets, bool wholeStrikeGroups);
    void orderCapture(const Selection& ships, Sob* target);
    void orderCloak(const Selection& ships);
    void orderDefenseField(const Selection& ships);
    void orderDock(const Selection& ships, const Selection& carriers);
    void orderDockAnywhere(const Selection& ships);
    void orderLayMines(const Selection& ships, const vector3& centre, const vector3& destination,
                       const vector3& corner);
    void orderFormGate(const Selection& ships, const Selection& targets);
    void orderGuard(const Selection& ships, const Selection& targets);
    void orderHalt(const Selection& ships);
    void orderHarvest(const Selection& ships, const Selection& targets);
    void orderHarvestAnywhere(const Selection& ships);
    void orderHyperspace(const Selection& ships, const vector3& destination, const vector3& centre);
    void orderGateJump(const Selection& ships, const SobID& gate);
    void orderMove(const Selection& ships, const vector3& destination, const vector3& centre);
    void orderAttackMove(const Selection& ships, const vector3& destination, const vector3& centre);
    void orderTemporaryWaypointMove(const Selection& ships, const std::vector<vector3>& points, const SobID& target);
    void orderParade(const Selection& ships);
    void orderMoveNextTo(const Selection& ships, const SobID& target);
    void orderRepair(const Selection& ships, const Selection& targets);
    void orderRetire(const Selection& ships);
    void orderSalvage(const Selection& ships, Sob* target);
    void orderWaypointPathMove(bool confirm);
    void orderRallyObject(const Selection& ships, const SobID& target);
    void orderRallyPoint(const Selection& ships, const vector3& point);

    /// The selected objects that are ships and may use the ability now.
    static Selection abledShips(const Selection& sobs, int ability);
    /// Set when some strike group of the ships' squadrons is covered only in part.
    static bool splitOf(const Selection& ships);
    static int localPlayerIndex();
    /// Order feedback for the ships.
    static void feedback(const Selection& ships);

    // Key commands

    /// The key bindings' and the scripts' key commands.
    void dispatchKeyCommand(int id, int argument1, int argument2);
    void pushKeyCommandState();
    void popKeyCommandState();
    void popAllKeyCommandStates();
    void setKeyCommandEnabled(int id, bool enabled);
    void setAllKeyCommandsEnabled(bool enabled);
    bool isKeyCommandEnabled(int id) const;
    /// The interface command that a key command runs, or -1.
    static int commandOfKeyCommand(int id);
    /// The key command that gives an interface command, through the table or by a handler of its own, or -1.
    static int keyCommandOfCommand(int command);
    /// Whether the selection holds what the command acts on: a ship able to do what it orders. Commands that ask for
    /// no ability do.
    bool selectionCanDo(int command) const;

    // The blobs of the sensors view

    /// Once a drawn frame: the blobs are cleared, and from the second call on grouped afresh when `rebuild` is set.
    void updateBlobs(bool rebuild, const Camera& camera);
    SensorsBlobList* blobSet();
    /// Once a frame: follows the mouse while the disc is up, and drops it when nothing is left selected.
    void updatePiePlate();

    const SelectionPriorities& mouseOverPriorities() const;
    const SelectionPriorities& bandBoxPriorities() const;
    static std::uint32_t bandBoxFilterOf(CommandMode mode, bool waypointMode);

    // State, in the order of its description; the key handlers and commands read and write it directly.

    int viewMode = 0;  ///< 1 while the sensors view shows the map
    PiePlate* piePlate = nullptr;
    UISelection* selection = nullptr;
    SensorsManager* sensorsManager = nullptr;
    int blobFrameCount = 0;

    vector2 mousePosition;
    bool pointerInView = false;     ///< between the region's entry and its leave
    std::array<float, 3> pressX{};  // left, middle, right
    std::array<float, 3> pressY{};
    Timer leftTimer{Timer::Resolution::Seconds};
    Timer middleTimer{Timer::Resolution::Seconds};
    Timer rightTimer{Timer::Resolution::Seconds};
    Timer groupKeyTimer{Timer::Resolution::Seconds};
    int lastGroupKey = 0;
    bool leftDragging = false;
    bool middleDragging = false;  // never set
    bool rightDragging = false;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;

    bool explicitMode = false;
    bool selectAllowed = true;
    bool panningAllowed = true;
    bool savedPanning = true;
    bool edgePanEnabled = true;
    bool mouseOverEnabled = true;
    bool rightClickMenuAllowed = true;
    bool leftClickAllowed = true;
    bool middleClickAllowed = true;
    bool rightClickAllowed = true;
    bool leftDragAllowed = true;
    bool middleDragAllowed = true;
    bool rightDragAllowed = true;

    int edgePanDirection = 0;
    CommandMode commandMode = CommandMode::Normal;
    bool sticky = false;
    CommandMode stickyMode = CommandMode::Normal;
    CursorRelation cursorRelation = CursorRelation::Enemy;
    std::bitset<kCommandCount> commandEnabled;
    std::bitset<kCommandModeCount> commandModeEnabled;
    int specialAttackChoice = 0;  ///< 0 for any; else 1 + the index of the chosen special attack
    int keyArgument1 = 0;
    int keyArgument2 = 0;
    ScreenRect bandBox;  ///< width and height kept positive
    bool bandBoxChanged = false;
    std::uint32_t capabilities = 0;  ///< SelectionCapability bits
    bool overlaysVisible = true;
    int orderBlockCount = 0;  ///< while above 0, nothing is picked under the mouse

    bool cameraDragging = false;
    bool resumePiePlateAdjustment = false;
    bool piePlateHeldPlanarPoint = false;
    bool pointerHidden = false;
    bool rightClickMenuOpen = false;
    std::uint32_t rightClickMenuTarget = 0;  ///< the id of what lay under the pointer as the menu opened; 0 for nothing
    bool drawingFlag = true;

    bool waypointMode = false;
    bool waypointPlacementActive = false;
    vector3 waypointHitPoint;
    int waypointHitPath = -1;

    DragOperation leftDragOperation = DragOperation::None;
    DragOperation rightDragOperation = DragOperation::None;
    vector3 mouseOverCentre;
    vector3 mouseOverToCamera;

    float sensorsNearDistance = 100000.0f;
    float sensorsFarDistance = 150000.0f;
    float sensorsFactor = 1.0f;
    float sensorsFirstDistance = 100000.0f;
    float sensorsFadeLevel = 1.0f;

    SelectionPriorityTables priorities;
    InterfaceState interfaceState = InterfaceState::Normal;
    bool modifierAttack = false;  ///< a modifier key put the interface in attack or repair mode

    Player* localPlayer = nullptr;
    WaypointManager* waypointManager = nullptr;

    std::array<bool, kKeyCommandCount> keyCommandEnabled{};
    std::vector<std::vector<int>> keyCommandStates;  ///< pushed: the ids enabled at the time

    static constexpr const char* kDiscOnSound = "data:sound/sfx/ui/game_space/UIE_MoveDiscOn";
    static constexpr const char* kDiscOffSound = "data:sound/sfx/ui/game_space/UIE_MoveDiscOff";
    static constexpr const char* kLetterboxOnSound = "data:sound/sfx/ui/game_space/letterboxon";
    static constexpr const char* kLetterboxOffSound = "data:sound/sfx/ui/game_space/letterboxoff";
    static constexpr const char* kBadClickSound = "data:sound/sfx/ui/game_space/UIE_CommandBadClick";
    static constexpr const char* kPrioritiesFile = "data:UI/SelectionPriorities.lua";

private:
    bool m_doublePassedThrough = false;  // the last left double press was handled as a press
    bool m_waypointHit = false;          // of the last waypoint hit test
    float m_rightMovement = 0.0f;        // of the pointer since the right button went down
    bool m_rightHeldBefore = false;      // the button has been held since an earlier frame
    bool m_pressClosedMenu = false;      // the button held now closed the right-click menu: its release is the menu's

    /// The press, held and release events that closing the right-click menu takes; true when this one was taken.
    bool takenByClosingMenu(std::uint32_t event);
    /// Whether a right press now opens the right-click menu: Shift held, neither of the other buttons, no disc up.
    bool rightPressOpensMenu() const;

    void sobAdded(Sob* sob) override;
    void sobRemoved(Sob* sob) override;
    void summarise() override;
    bool badDestination() const;
    void endDisc();
};

/// The tweaks of the interface, bound as script globals.
struct MainUITweaks {
    bool leftClickCancels = false;
    bool leftClickAcknowledges = true;
    bool leftClickSnaps = true;
    float maxDistanceForGroupSelection = 500.0f;
    float bandBoxThreshold = 0.003f;
    float cameraDragThreshold = 0.01f;
    float mouseClickSpeed = 3.0f;  ///< seconds
    std::string sensorsSphereTexture = "ui/textures/SensorTexture.tga";
    std::string sensorsSphereMesh = "ui/meshes/SensorSphere.vkm";
    float minSelectionCircleRadius = 0.01f;
    float selectionAreaNeeded = 0.25f;
};

MainUITweaks& mainUITweaks();
/// Binds the tweaks as globals of the tuning state.
void bindMainUITweaks();
