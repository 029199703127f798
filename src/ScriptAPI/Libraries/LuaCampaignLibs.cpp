/*
 * Builds two script libraries, one for ending and saving a campaign mission and one for the
 * player's objectives. The bound functions keep almost nothing themselves: they turn script texts
 * and numbers into the game's types and pass them to the campaign, the game host or the objective
 * list. Scripts know an objective by the id that Objective_Add returns. The one piece of state
 * here is the selector, through which a script reaches the objectives screen without this code
 * knowing that screen.
 */
#include "ScriptAPI/Libraries/LuaCampaignLibs.h"

#include "Localizer/Localizer.h"
#include "Rules/Campaign.h"
#include "Rules/ObjectiveList.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/GameHost.h"
#include "Sim/Setup/GameSettings.h"

namespace {

// Counted in UTF-16 units, after the text has been localized.
constexpr std::size_t kMaxObjectiveText = 259;
constexpr std::size_t kMaxDescription = 100;  // leaves room in a file name for the prefix
constexpr Localizer::LocID kQuickSavePrefix = 1222;
// The notice that a quick save was written: a location card in the message region.
constexpr int kMessageRegion = 5;
constexpr int kLocationCardActor = 15;
constexpr const char* kQuickSavedText = "$3650";
constexpr float kQuickSavedSeconds = 6.0f;

/// The description with the number in place of its "%d", and without what would make a path of it.
std::string describeSave(int number, std::string_view description) {
    // The cut comes before the number goes in, so a placeholder beyond the limit is lost with the
    // rest.
    std::string text =
        Localizer::LocString2String(Localizer::ConvertLocIDToLocalized(description).substr(0, kMaxDescription));
    // npos is the largest size, so min picks whichever placeholder comes first, and npos only if
    // there is neither. "Mission %d" with 3 has its place at 8 and becomes "Mission 3"; a second
    // placeholder would stay as it is.
    if (const std::size_t place = std::min(text.find("%d"), text.find("%i")); place != std::string::npos)
        text.replace(place, 2, std::to_string(number));
    // Done last, on the finished text: "Act 2: Home" becomes "Act 2 Home".
    std::erase_if(text, [](char c) { return c == '/' || c == '\\' || c == ':'; });
    return text;
}

void quickSave(int number, std::string_view description) {
    if (GameSettings::i()->getGameRubric() != GameRubric::Campaign)
        return;
    const std::string prefix = Localizer::LocString2String(Localizer::ConvertLocIDToLocalized(kQuickSavePrefix));
    // With a prefix P, "Mission %d" and 3, the name is "P_Mission 3.sav". A failed save returns
    // here, so the notice appears only for one that was written.
    if (!Campaign::instance()->SaveGame(prefix + '_' + describeSave(number, description) + ".sav"))
        return;
    // The view may offer no such function; the save then stands without a notice.
    if (const auto show = Vorn::view().showSubtitle)
        show(kMessageRegion, kLocationCardActor, kQuickSavedText, kQuickSavedSeconds);
}

std::u16string objectiveText(std::string_view text) {
    return Localizer::ConvertLocIDToLocalized(text).substr(0, kMaxObjectiveText);
}

// Null for an id that the list does not have, so each caller has to test the result.
Objective* findObjective(int id) {
    return ObjectiveList::instance()->findObjective(id);
}

int addObjective(std::string_view name, int type) {
    return ObjectiveList::instance()->add(objectiveText(name), static_cast<ObjectiveKind>(type)).getId();
}

// An unknown id is ignored.
void addDescription(int id, std::string_view text) {
    if (Objective* objective = findObjective(id))
        objective->addLine(objectiveText(text));
}

// A script cannot tell an unknown id from an objective that is off, since both give Off.
int getState(int id) {
    const Objective* objective = findObjective(id);
    return static_cast<int>(objective ? objective->getState() : ObjectiveState::Off);
}

void setState(int id, int state) {
    if (Objective* objective = findObjective(id))
        objective->setState(static_cast<ObjectiveState>(state));
}

}  // namespace

LuaLibrary makeLuaCampaignLib() {
    LuaLibrary lib("luacampaign");
    lib.bind("setMissionComplete", [](bool won) { GameHost::i()->setGameOverResult(won); })
        .does("Sets whether the mission was won, for when the game ends.");
    lib.bind("setGameOver", [] { GameHost::i()->declareGameOver(); }).does("Ends the game.");
    lib.bind("Campaign_QuickSaveNb", &quickSave)
        .does("Saves the campaign under the description, with the number in place of its %d, and shows that it was "
              "saved; nothing outside a campaign.");
    return lib;
}

namespace {
// One for the whole program, whichever state the library is bound into.
ObjectiveSelector s_objectiveSelector = nullptr;
}  // namespace

void setObjectiveSelector(ObjectiveSelector selector) {
    s_objectiveSelector = selector;
}

LuaLibrary makeLuaObjectivesLib() {
    LuaLibrary lib("luaobjectives");
    // Scripts hand these values back as plain numbers, which addObjective and setState cast to the
    // enums again.
    lib.constant("OS_Off", ObjectiveState::Off);
    lib.constant("OS_Incomplete", ObjectiveState::Incomplete);
    lib.constant("OS_Complete", ObjectiveState::Complete);
    lib.constant("OS_Failed", ObjectiveState::Failed);
    lib.constant("OT_Primary", ObjectiveKind::Primary);
    lib.constant("OT_Secondary", ObjectiveKind::Secondary);

    lib.bind("Objective_Add", &addObjective)
        .does("Adds an objective with that text, primary or secondary; returns its id.");
    lib.bind("Objective_AddDescription", &addDescription).does("Adds a line of text to the objective's description.");
    lib.bind("Objective_GetState", &getState)
        .does("The objective's state: one of the OS_ constants; OS_Off for a bad id.");
    lib.bind("Objective_SetState", &setState).does("Sets the objective's state: one of the OS_ constants.");
    // Reads the selector at the time of the call, so a screen made after the library was bound is
    // still reached. Without a screen the call does nothing.
    lib.bind("Objective_Select",
             [](int id) {
                 if (s_objectiveSelector)
                     s_objectiveSelector(id);
             })
        .does("Shows the objective in the objectives screen.");
    return lib;
}
