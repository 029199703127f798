/*
 * Puts script texts on the screen through SubtitleManager, which keeps speech, location cards and
 * messages in regions of their own. Each region has a function that adds a line and one that
 * reports whether the region is done, so a script adds and then polls. Time counters take another
 * way: they are handed to Universe, and Subtitle_TimeCounterEnd clears them.
 */
#include "ScriptView/Libraries/LuaSubTitleLib.h"

#include "App/Subtitle/SubtitleManager.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/Universe.h"

#include <memory>

namespace {

using Name = const char*;
using Region = SubtitleManager::Region;

/// The speaker of location cards and messages.
constexpr int kLocationCardActor = 15;

// Each pair becomes a script constant, whose number a script passes as the actor of Subtitle_Add.
constexpr std::pair<std::string_view, int> kActors[] = {
    {"Actor_Analyst", 0},    {"Actor_Commander", 1},
    {"Actor_Zorvek", 2},     {"Actor_Ostrel", 3},
    {"Actor_Maruun", 4},     {"Actor_Pellani", 5},
    {"Actor_Verrach", 6},    {"Actor_Tessik", 7},
    {"Actor_Shipyard", 8},   {"Actor_Brenmoor", 9},
    {"Actor_AllShips", 10},  {"Actor_AllShips2", 11},
    {"Actor_AllShips3", 12}, {"Actor_LocationCard", kLocationCardActor}};

/// A text "$" plus a number is spoken from the file of that number.
void Subtitle_Add(int actor, Name text, float seconds) {
    // "$1234" is passed on whole as the text and as "1234" for the voice file; a plain text such
    // as "Hold fire" gets an empty file name. The text must not be null, since a string_view is
    // built from it.
    const std::string_view line = text;
    SubtitleManager::addLine(Region::Speech, actor, line, seconds, line.starts_with('$') ? line.substr(1) : "");
}

bool Subtitle_IsDone(int) {
    // The actor is ignored: the answer is for the whole speech region, whoever is speaking.
    return SubtitleManager::isRegionDone(Region::Speech);
}

void LocationCard(Name text, float seconds) {
    // The last argument is left empty, so a card names no voice file even if its text begins with
    // "$".
    SubtitleManager::addLine(Region::LocationCard, kLocationCardActor, text, seconds, {});
}

bool LocationCard_IsDone() {
    return SubtitleManager::isRegionDone(Region::LocationCard);
}

void Subtitle_Message(Name text, float seconds) {
    SubtitleManager::addLine(Region::Message, kLocationCardActor, text, seconds, {});
}

bool Subtitle_IsMessageDone() {
    return SubtitleManager::isRegionDone(Region::Message);
}

void Subtitle_TimeCounter(std::uint32_t timer, std::uint32_t format) {
    // The universe takes ownership of the counter. The timer and the format are only numbers at
    // this point; neither is looked up here.
    Universe::instance().addSubtitleCounter(std::make_unique<SubtitleCounter>(timer, format));
}

void Subtitle_TimeCounterEnd() {
    // Counters are cleared in two places, the subtitle manager and the universe. Clearing the
    // first alone would leave the universe with its SubtitleCounter objects.
    SubtitleManager::clearTimeCounters();
    Universe::instance().clearSubtitleCounters();
}

}  // namespace

LuaLibrary makeLuaSubTitleLib() {
    LuaLibrary lib("luasubtitle");
    for (const auto& [name, actor] : kActors)
        lib.constant(name, actor);
    lib.bind(SCRIPT_FUNCTION(Subtitle_Add, "actor, text, seconds"))
        .does("Shows the speaker's line for that many seconds; a text \"$\" and a number is the localised text of that "
              "number, spoken from its file.");
    lib.bind(SCRIPT_FUNCTION(Subtitle_IsDone, "actor")).does("Whether the spoken lines have all been shown.");
    lib.bind(SCRIPT_FUNCTION(LocationCard, "text, seconds"))
        .does("Shows the text as a location card for that many seconds.");
    lib.bind(SCRIPT_FUNCTION(LocationCard_IsDone, "")).does("Whether the location cards have all been shown.");
    lib.bind(SCRIPT_FUNCTION(Subtitle_Message, "text, seconds"))
        .does("Shows the text as a message for that many seconds.");
    lib.bind(SCRIPT_FUNCTION(Subtitle_IsMessageDone, "")).does("Whether the messages have all been shown.");
    lib.bind(SCRIPT_FUNCTION(Subtitle_TimeCounter, "timer, format"))
        .does("Shows the time left on the timer, as the mission's own function Timer_GetRemaining(timer) gives it in "
              "seconds, in the localised format text of that number (its two %s the minutes and seconds, as 3651 "
              "\"Time left %s:%s\" has them); without that function it shows 0.0.");
    lib.bind(SCRIPT_FUNCTION(Subtitle_TimeCounterEnd, "")).does("Takes every time counter off the screen.");
    return lib;
}
