/*
 * Calls the script libraries for effects, sound, debug drawing, subtitles, cameras, pings and
 * overlays from Lua and checks what reaches the managers behind them. The fixture starts a small
 * level and spawns its groups; run() and ask() then work in the mission's state, while runInGame()
 * uses the game's. Many tests pair a misspelt name, which must be traced, with a harmless call
 * that must trace nothing. Others check what survives a load, a replaced template file or the end
 * of the mission.
 */
#include "App/AppObj.h"
#include "App/Subtitle/SubtitleManager.h"
#include "FX/FXManager.h"
#include "MainUI/ATITemplate.h"
#include "MainUI/PingManager.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Platform/WindowInterface.h"
#include "ScriptAPI/Vorn.h"
#include "ScriptView/Libraries/LuaATILib.h"
#include "ScriptView/Libraries/LuaFXLib.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SubtitleCounter.h"
#include "Sim/Universe.h"
#include "SimVis/FogOfWarVis.h"
#include "SimVis/GameRender.h"
#include "Sound/SoundManager.h"
#include "Support/Game/TestGame.h"
#include "UI/UIGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// Player 0 has the groups "scouts" and "fighters"; "gate" is both a volume and a group, and "quiet" an empty group.
class PresentationLibraries : public testing::Test {
protected:
    void SetUp() override {
        // The group "gate" is spawned at the origin, far from the volume of the same name at (0,
        // 500, 3000), so a position tells which of the two a call has used.
        game.start(R"lua(
            addPoint("home", {0, 0, 0}, {0, 0, 0})
            addPoint("east", {2000, 0, 0}, {0, 0, 0})
            addSphere("gate", {0, 500, 3000}, 600))lua");
        run(R"lua(
            SobGroup_Create("scouts") SobGroup_SpawnNewShipInSobGroup(0, "Kor_Scout", "scouts", "scouts", "east")
            SobGroup_Create("gate") SobGroup_SpawnNewShipInSobGroup(0, "Kor_Fighter", "gate", "gate", "home")
            SobGroup_Create("quiet"))lua");
        game.step();
    }

    static Scriptory& mission() { return Vorn::i()->getState(); }
    static void run(const std::string& lua) { EXPECT_TRUE(mission().RunString(lua)) << lua; }
    /// The game's own state, which also has the libraries that missions do not get.
    static void runInGame(const std::string& lua) { EXPECT_TRUE(AppObj::i()->getScriptory().RunString(lua)) << lua; }

    static double ask(const std::string& expression) {
        // If the expression fails, run() records it, and "answer" keeps the value of the call
        // before.
        run("answer = " + expression);
        return mission().GetOr("answer", -999.0);
    }

    /// Whether the script traces that text, and only then.
    bool traces(const std::string& lua, std::string_view text) {
        game.reports.traces.clear();
        run(lua);
        return game.reports.contains(text);
    }
    bool tracesNothing(const std::string& lua) {
        // The list is emptied first, so traces from the setup or an earlier call do not count.
        game.reports.traces.clear();
        run(lua);
        return game.reports.traces.empty();
    }

    static FXManager& fx() { return *FXManager::instance(); }

    /// A texture of one white pixel, in the data under that name.
    void writeWhitePixel(const std::string& path) {
        constexpr unsigned char kWhitePixel[] = {0, 0, 2, 0, 0, 0,  0, 0,   0,   0,   0,
                                                 0, 1, 0, 1, 0, 32, 8, 255, 255, 255, 255};
        // The size is given because the data hold zero bytes, at which a plain C string would end.
        game.writeData(path, std::string_view(reinterpret_cast<const char*>(kWhitePixel), sizeof kWhitePixel));
    }
    /// Whether a texture whose key holds that text (in capitals) is loaded.
    static bool isTextureLoaded(std::string_view key) {
        bool found = false;
        TextureRegistry::instance()->forEachListed(
            [&](const std::string& listed, const Texture&) { found |= listed.find(key) != std::string::npos; });
        return found;
    }

    TestGame game;
};

TEST_F(PresentationLibraries, ScriptEffectsAreNumberedInTheOrderTheyStartAndForgottenByALoad) {
    fx().setEnabled(true);
    EXPECT_TRUE(traces("failed = FX_PlayEffect('beam_core', 'nowhere', 1)",
                       "FX_PlayEffect: could not find object to spawn effect from (nowhere)"));
    // A call that fails returns 0 and uses up no number, so the first effect that does start is 1.
    EXPECT_EQ(ask("failed"), 0);
    EXPECT_EQ(ask("FX_PlayEffect('beam_core', 'gate', 2)"), 1);
    EXPECT_EQ(ask("FX_PlayEffect('beam_core', 'scouts', -1)"), 2);

    // "gate" names a volume and a group: the volume wins.
    const auto placed = fx().getTransform(ScriptEffects::find(1));
    // Asserted, since the next line reads through it.
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->translation(), vector3(0, 500, 3000));
    EXPECT_NEAR(fx().getTransform(ScriptEffects::find(2))->translation().x, 2000, 1);

    // None of these numbers belongs to an effect: two were started, 1 and 2. Stopping them must
    // raise no Lua error and must leave effect 1 playing.
    for (const char* nothing : {"FX_StopEffect(0)", "FX_StopEffect(3)", "FX_StopEffect(-7)"})
        run(nothing);
    EXPECT_FALSE(fx().isDone(ScriptEffects::find(1)));
    run("FX_StopEffect(1)");
    EXPECT_TRUE(fx().isDone(ScriptEffects::find(1)));
    EXPECT_FALSE(fx().isDone(ScriptEffects::find(2)));

    game.saveAndLoad();
    // The numbers belong to the running game. After the load 2 names nothing, and counting begins
    // at 1 again.
    EXPECT_FALSE(ScriptEffects::find(2));
    // No effect can be spawned while the manager is disabled, so it is enabled before the
    // numbering is checked.
    fx().setEnabled(true);
    EXPECT_EQ(ask("FX_PlayEffect('beam_core', 'home', 1)"), 1);
}

// The manager alone can name only the effect; the mission's file and line tell the modder which call misspelt it.
TEST_F(PresentationLibraries, AnEffectThatNoFileDefinesIsTracedAtTheMissionsLineAndItsStandInPlays) {
    fx().setEnabled(true);
    game.reports.traces.clear();
    mission().RunBuffer("\nshown = FX_PlayEffect('beam_cor', 'gate', 1)", "beacon.lua");
    EXPECT_TRUE(game.reports.contains("FX_PlayEffect: could not load effect (beam_cor)\n    at beacon.lua:2"));
    EXPECT_EQ(std::ranges::count_if(game.reports.traces,
                                    [](const std::string& line) { return line.find("beam_cor") != line.npos; }),
              1)
        << "one line for one fault: the mission's, which the manager does not precede with its own";
    EXPECT_EQ(ask("shown"), 1) << "the stand-in is played, as for any effect whose file is missing";
    EXPECT_TRUE(traces("\nFX_PlayEffectBetweenPoints('beam_cor', 'home', 'east', 1)",
                       "FX_PlayEffectBetweenPoints: could not load effect (beam_cor)\n    at "));
    // The same call with the right name traces no such fault, so the message depends on the name
    // and not on the place.
    EXPECT_FALSE(traces("FX_PlayEffect('beam_core', 'gate', 1)", "could not load effect"));

    game.reports.traces.clear();
    fx().preloadType("beam_gone");  // a caller that knows no script line: the manager names the effect
    EXPECT_TRUE(game.reports.contains("FX -- could not load effect 'beam_gone'"));
}

TEST_F(PresentationLibraries, AnEffectBetweenTwoPointsSpansThemAndFlushingEndsEveryEffect) {
    fx().setEnabled(true);
    const FXHandle along =
        ScriptEffects::find(static_cast<int>(ask("FX_PlayEffectBetweenPoints('beam_core', 'home', 'east', 1)")));
    // Both ends are the same point, so there is no direction to take from them. The effect must
    // still start, and at that point.
    const FXHandle still =
        ScriptEffects::find(static_cast<int>(ask("FX_PlayEffectBetweenPoints('beam_core', 'gate', 'gate', 1)")));
    ASSERT_TRUE(along && still);
    EXPECT_EQ(fx().getTransform(along)->translation(), vector3(0, 0, 0));
    // From (0, 0, 0) to (2000, 0, 0) the unit direction is (1, 0, 0), so the effect looks along x.
    EXPECT_NEAR(fx().getTransform(along)->forward().x, 1, 1e-5);
    EXPECT_EQ(fx().getTransform(still)->translation(), vector3(0, 500, 3000));

    EXPECT_TRUE(traces("FX_PlayEffectBetweenPoints('beam_core', 'home', 'nowhere', 1)",
                       "FX_PlayEffectBetweenPoints: could not find object to spawn effect to (nowhere)"));
    EXPECT_TRUE(traces("FX_PlayEffectOnBackgroundVolume('beam_core', 'nowhere', 1)",
                       "FX_PlayEffectOnBackgroundVolume: could not find object to spawn effect from (nowhere)"));
    EXPECT_TRUE(traces("FX_StartEvent('nobody', 'Fire')", "FX_StartEvent: could not find sobgroup (nobody)"));
    // An existing group is enough: an empty one, or an event name such as "x", is not reported,
    // unlike the unknown group above.
    EXPECT_TRUE(
        tracesNothing("FX_StartEvent('scouts', 'Fire') FX_StopEvent('scouts', 'Fire') FX_StopEvent('quiet', 'x')"));

    const double sky = ask("FX_PlayEffectOnBackgroundVolume('beam_core', 'gate', 1)");
    EXPECT_GT(sky, 0);
    // Effects on the background are numbered one after another as well, whether placed by a volume
    // or by a direction.
    EXPECT_EQ(ask("FX_PlayEffectOnBackground('beam_core', {0, 0, 0}, 1)"), sky + 1);  // straight ahead
    // Stopping and then destroying the same effect is allowed, and so is stopping number 0.
    run(strFormat("FX_StopEffectOnBackground(%d) FX_DestroyEffectOnBackground(%d) FX_StopEffectOnBackground(0)",
                  static_cast<int>(sky), static_cast<int>(sky)));

    run("FX_Lights(1) FX_FlushLod() FX_Flush()");
    EXPECT_EQ(fx().getLightLevel(), 1);
    EXPECT_TRUE(fx().isDone(along));
    EXPECT_TRUE(fx().isDone(still));
    // Counts live effects of every origin, so the one on the background must have ended too.
    EXPECT_EQ(fx().getStats().live.current, 0u);

    fx().setEnabled(false);  // as before any frame is drawn
    EXPECT_TRUE(traces("FX_PlayEffect('beam_core', 'home', 1)", "FX_PlayEffect: could not spawn effect (beam_core)"));
}

TEST_F(PresentationLibraries, SoundChoicesGoThroughTheUniverseAndSpeechFilesThroughTheirFolder) {
    ASSERT_TRUE(SoundManager::instance());
    // A leading "speech:" in either case is replaced by the speech folder, and the rest keeps its
    // spelling: "speech:two" becomes "Data:Sound/Speech/two". Other paths pass unchanged,
    // including "spee", which is shorter than the prefix.
    const std::pair<const char*, const char*> paths[] = {
        {"SPEECH:Mission/One", "Data:Sound/Speech/Mission/One"},
        {"speech:two", "Data:Sound/Speech/two"},
        {"data:sound/three", "data:sound/three"},
        {"spee", "spee"},
    };
    for (const auto& [given, stored] : paths) {
        run(strFormat("Sound_SpeechSubtitlePath('%s')", given));
        EXPECT_EQ(SoundManager::instance()->getSpeechSubtitlePath(), stored) << given;
    }
    // The unknown patch must not raise a Lua error, which would make run() fail.
    run("Sound_EnableAllSpeech(0) setMusicPath('anything') Sound_MusicPlay('no such patch')");
    EXPECT_FALSE(SoundManager::instance()->isSpeechEnabled());
    run("Sound_EnableAllSpeech(1)");
    EXPECT_TRUE(SoundManager::instance()->isSpeechEnabled());
    // Each constant gets a decimal place of its own, so one sum checks four values: 0 for ambient,
    // 1 for staging, 2 for battle and 3 for stinger.
    EXPECT_EQ(ask("MUS_Ambient + MUS_Staging * 10 + MUS_Battle * 100 + MUS_Stinger * 1000"), 3210);
    EXPECT_TRUE(
        traces("Sound_SFXPlay3D('no such patch', 'nowhere')", "Sound_SFXPlay3D: could not find volume (nowhere)"));
    // A missing patch is not traced; only a place that does not exist is, as in the check above.
    EXPECT_TRUE(tracesNothing("Sound_SFXPlay3D('no such patch', 'gate') Sound_SFXPlay3DPos('', {1, 2, 3})"));
}

TEST_F(PresentationLibraries, DebugDrawingStaysAsItIsInMultiplayer) {
    // Held by reference, so the checks below see each change that a script call makes.
    const GameRender::Settings& settings = GameRender::settings();
    // The 7 shows that a number other than 1 also switches a display on.
    runInGame("ShowAIPaths(7) ShowShipDebug(1) RenderShips(0) FOWVis(0)");
    EXPECT_TRUE(settings.showAIPaths);
    EXPECT_TRUE(settings.showShipDebug);
    EXPECT_FALSE(settings.renderShips);
    EXPECT_FALSE(FogOfWarVis::isEnabled());

    // Set for the next script only. Of its four calls just RenderShips may take effect; the others
    // must leave the values that were set before.
    GameSettings::i()->setGameRubric(GameRubric::Multiplayer);
    runInGame("ShowShipDebug(0) FOWVis(1) RenderShips(1) Wireframe(1)");
    GameSettings::i()->setGameRubric(GameRubric::Skirmish);
    EXPECT_TRUE(settings.showShipDebug);
    EXPECT_FALSE(FogOfWarVis::isEnabled());
    EXPECT_TRUE(settings.renderShips);  // not a debug display
    EXPECT_FALSE(settings.wireframe);

    // Outside multiplayer the same calls act again, which also gives GetFOWVis() below its 1.
    runInGame("FOWVis(1) ShowShipDebug(0) ShowAIPaths(0)");
    const int width = WindowInterface::i()->getWidth();
    // Checked before it is used as a divisor.
    ASSERT_GT(width, 0);
    // Read through the game's state instead of ask(), which would look in the mission's.
    runInGame("answer = PixelWidth() fog = GetFOWVis()");
    EXPECT_FLOAT_EQ(AppObj::i()->getScriptory().GetOr("answer", 0.0f), 1.0f / static_cast<float>(width));
    EXPECT_EQ(AppObj::i()->getScriptory().GetOr("fog", 0), 1);
}

TEST_F(PresentationLibraries, CountdownsAreKeptByTheUniverseUntilTheyEnd) {
    // Ending countdowns when there are none is allowed.
    run("Subtitle_TimeCounterEnd()");
    EXPECT_TRUE(game.universe().getSubtitleCounters().empty());
    run("Subtitle_TimeCounter(3, 41) Subtitle_TimeCounter(4, 42)");
    ASSERT_EQ(game.universe().getSubtitleCounters().size(), 2u);
    game.saveAndLoad();
    ASSERT_EQ(game.universe().getSubtitleCounters().size(), 2u);
    // The second counter still has its own timer and format, so the load kept both the order and
    // the pairs of numbers.
    EXPECT_EQ(game.universe().getSubtitleCounters()[1]->getTimerID(), 4u);
    EXPECT_EQ(game.universe().getSubtitleCounters()[1]->getFormatID(), 42u);
    // One call ends both counters.
    run("Subtitle_TimeCounterEnd()");
    EXPECT_TRUE(game.universe().getSubtitleCounters().empty());

    EXPECT_EQ(ask("Actor_LocationCard + Actor_AllShips3"), 27);
    EXPECT_TRUE(tracesNothing("Subtitle_Add(Actor_Commander, 'Plain words', 3) LocationCard('Far away', 2)"));
    // A number as far out as 99 gets the same answer as 0.
    EXPECT_EQ(ask("Subtitle_IsDone(99)"), ask("Subtitle_IsDone(0)"));
    EXPECT_EQ(ask("Subtitle_IsDone(0)"), 0) << "the line shows for its time";
    EXPECT_EQ(ask("LocationCard_IsDone()"), 0);
    // The plain line and the card are still showing here, yet no message is pending: the three
    // questions are answered apart.
    EXPECT_EQ(ask("Subtitle_IsMessageDone()"), 1);
    // A "$" line is spoken from the file of its number; one that is missing leaves the line its own time.
    EXPECT_TRUE(traces("Subtitle_Add(Actor_Commander, '$4012', 3)", "data:sound/speech/4012.ogg"));
    EXPECT_EQ(ask("Subtitle_IsDone(1)"), 0);
    run("Subtitle_TimeCounter(5, 43)");
    // Adding a countdown disturbs neither the spoken line nor the card.
    EXPECT_EQ(ask("Subtitle_IsDone(1) + LocationCard_IsDone()"), 0);
}

TEST_F(PresentationLibraries, ACountdownShowsWhatTheMissionsTimerHasLeftInMinutesAndSeconds) {
    SubtitleManager& subtitles = *SubtitleManager::i();
    // Answers for timer 7 alone and gives nil otherwise, so the time can only appear if the
    // counter passes on its own timer number.
    run("function Timer_GetRemaining(timer) if timer == 7 then return 125.6 end end");
    run("Subtitle_TimeCounter(7, 3651)");
    subtitles.update();
    // 125.6 seconds give 125 whole ones, which is 2 minutes and 5 seconds. The fraction is
    // dropped, as rounding would show 2:06.
    EXPECT_EQ(subtitles.getRegion(4).text, u"Time left 2:05");
    run("Timer_GetRemaining = nil");
    subtitles.update();
    EXPECT_EQ(subtitles.getRegion(4).text, u"Time left 2:05") << "without the function the line keeps its text";
    game.saveAndLoad();
    // Defined after the load, because the earlier one was removed before the save.
    run("function Timer_GetRemaining(timer) return 59 end");
    subtitles.update();
    EXPECT_EQ(subtitles.getRegion(4).text, u"Time left 0:59") << "a loaded game shows its counters again";
    run("Subtitle_TimeCounterEnd()");
    EXPECT_TRUE(subtitles.isRegionIdle(4));
    // Time that has run out is held at zero rather than shown as negative.
    EXPECT_EQ(SubtitleManager::counterText(3651, -3.0f), u"Time left 0:00");
}

// What the reference promises a mission that counts a Wait_Start timer down without its own Timer_GetRemaining.
TEST_F(PresentationLibraries, ACountdownWithoutTheMissionsFunctionShowsNoTime) {
    SubtitleManager& subtitles = *SubtitleManager::i();
    run("clock = Wait_Start(300) Subtitle_TimeCounter(clock, 3651)");
    subtitles.update();
    // Unlike a counter that has already shown a time, this one has no earlier text to keep. The
    // 300 seconds of the timer do not appear, since they are not looked up without the function.
    EXPECT_EQ(subtitles.getRegion(4).text, u"0.0");
    run("Subtitle_TimeCounterEnd()");
}

TEST_F(PresentationLibraries, AMisspeltCameraPointIsToldAndTheLevelsOwnAreNot) {
    // Starts another level in place of the one from SetUp, because that one has no cameras.
    game.start(R"(addCamera("Opening", {1, 2, 3}, {4, 5, 6}) addCamera("Close", {0, 0, 0}, {0, 0, 900}))");
    EXPECT_TRUE(tracesNothing("Camera_UseCameraPoint('Opening') Camera_Interpolate('Opening', 'Close', 2)"));
    // "here" is accepted as the start although the level has no camera point of that name.
    EXPECT_TRUE(tracesNothing("Camera_Interpolate('here', 'Close', 1)"));
    // The misspelt name is tried as the only point, as the start and as the end, and the trace
    // must quote the one that is wrong.
    const std::pair<const char*, const char*> cases[] = {
        {"Camera_UseCameraPoint('Openin')", "Camera_UseCameraPoint: could not find camera point (Openin)"},
        {"Camera_Interpolate('Openin', 'Close', 2)", "Camera_Interpolate: could not find camera point (Openin)"},
        {"Camera_Interpolate('here', 'Clos', 2)", "Camera_Interpolate: could not find camera point (Clos)"},
    };
    for (const auto& [lua, told] : cases)
        EXPECT_TRUE(traces(lua, told)) << lua;
}

TEST_F(PresentationLibraries, PingsNeedAPlaceATemplateAndANumber) {
    EXPECT_TRUE(
        traces("none = Ping_AddPoint('$1', 'objective', 'nowhere')", "Ping_AddPoint: could not find volume (nowhere)"));
    EXPECT_EQ(ask("none"), 0);
    EXPECT_TRUE(
        traces("Ping_AddSobGroup('x', 'objective', 'nobody')", "Ping_AddSobGroup: could not find sobgroup (nobody)"));
    // An empty group gives no ping, but it exists, so unlike "nobody" it is not reported.
    EXPECT_TRUE(tracesNothing("none = Ping_AddSobGroup('x', 'objective', 'quiet')"));
    EXPECT_EQ(ask("none"), 0);
    EXPECT_TRUE(traces("none = Ping_AddPoint('x', 'nosuch', 'home')", "Can't find ping template 'nosuch'"));
    EXPECT_EQ(ask("none"), 0) << "a mission's misspelt template does not end the game";

    EXPECT_TRUE(tracesNothing("group = Ping_AddSobGroup('x', 'Objective', 'scouts')"));
    EXPECT_EQ(ask("group"), 1) << "the first ping of a game, found ignoring case";
    // The five refused calls above used up no number, so this ping has number 1.
    const PingBase* ping = PingManager::instance()->getPing(1);
    ASSERT_NE(ping, nullptr);
    // A ping on a group and a ping on a point are of different kinds, which the second one below
    // confirms.
    EXPECT_EQ(ping->kind(), PingBase::Kind::SelectionList);
    EXPECT_TRUE(tracesNothing("point = Ping_AddPoint('x', 'objective', 'east')"));
    EXPECT_EQ(ask("point"), 2);
    EXPECT_EQ(PingManager::instance()->getPing(2)->kind(), PingBase::Kind::Owner);
    EXPECT_TRUE(tracesNothing("Ping_AddDescription(group, 3, 'x') Ping_LabelVisible(group, 1)"));
    EXPECT_TRUE(ping->isLabelVisible());
    EXPECT_FALSE(ping->getDescription(3).empty());

    // The value 0 is what a failed Ping_Add call returns, so a script that passes it on is told of
    // its mistake.
    const std::pair<const char*, const char*> refused[] = {
        {"Ping_Remove(0)", "Ping_Remove: invalid PingID"},
        {"Ping_LabelVisible(0, 1)", "Ping_LabelVisible: invalid PingID"},
        {"Ping_AddDescription(0, 1, 'x')", "Ping_AddDescription: invalid PingID"},
    };
    for (const auto& [lua, trace] : refused)
        EXPECT_TRUE(traces(lua, trace)) << lua;
    EXPECT_TRUE(tracesNothing("Ping_LabelVisible(12, 1) Ping_AddDescription(group, 4, 'y')"))
        << "a number that names no ping, or a line past the last, changes nothing and is not a mistake";
    EXPECT_EQ(ping->getDescription(3), u"x");
    EXPECT_TRUE(tracesNothing("Ping_Remove(group)"));
    // Looked up by number again; the pointer taken earlier is not used once the ping is removed.
    EXPECT_EQ(PingManager::instance()->getPing(1), nullptr);
    EXPECT_TRUE(tracesNothing("Ping_Remove(group)")) << "removing it again changes nothing";
}

TEST_F(PresentationLibraries, OverlayParametersKeepTheirValuesAndRefuseUnknownGraphics) {
    // Frame and Label hold a texture and a text, Blank holds no kind of graphic, and Arrow is
    // listed among the 3D ones. The refusals below rest on these differences.
    game.writeData("ui/atitest.lua", R"lua(
        VORN_ATITemplates = {Banner = {}}
        VORN_UIGraphic2D = {Frame = {texture = {LODs = {0, "nothing"}}}, Blank = {nothing = {}},
                            Label = {text = {LODs = {0, "nothing"}}}}
        VORN_UIGraphic3D = {Arrow = {mesh = {LODs = {0, "nothing"}}}})lua");
    EXPECT_TRUE(
        traces("ATI_LoadTemplates('data:ui/missing.lua')", "Can't load ATI templates from 'data:ui/missing.lua'"));
    EXPECT_TRUE(tracesNothing("ATI_LoadTemplates('data:ui/atitest.lua')"));

    // Four parameters have the indices 0 to 3, so the float for index 9 has no place and must not
    // make the list longer.
    run("ATI_CreateParameters(4) ATI_AddPosition(0, {1, 2, 3}) ATI_AddPosition(1, {4, 5, 6}) ATI_AddFloat(9, 1)");
    run("ATI_AddString(2, 'plain text') ATI_AddGraphic2D(3, 'Frame')");
    // A reference to the list itself, so later calls show through it without asking again.
    const std::vector<ATIParameter>& parameters = getScriptOverlayParameters();
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[0].vector, vector3(1, 2, 3));
    EXPECT_EQ(parameters[1].vector, vector3(4, 5, 6));
    EXPECT_EQ(parameters[2].type, ATIParamType::String);
    EXPECT_EQ(parameters[2].text, u"plain text");
    EXPECT_EQ(parameters[3].type, ATIParamType::Graphic2D);

    EXPECT_TRUE(traces("ATI_AddGraphic2D(3, 'Blank')", "2D graphic parameter 'Blank' not found"));
    // The refused graphic leaves the parameter as it was, still holding Frame.
    EXPECT_EQ(parameters[3].type, ATIParamType::Graphic2D);
    // A parameter may change its kind: index 2 held a string and index 1 a position.
    EXPECT_TRUE(tracesNothing("ATI_AddGraphic2D(2, 'Label') ATI_AddGraphic3D(1, 'Arrow')"));
    // Frame exists, but only as a 2D graphic; the two kinds are looked up apart.
    EXPECT_TRUE(traces("ATI_AddGraphic3D(1, 'Frame')", "3D graphic parameter 'Frame' not found"));
    EXPECT_TRUE(traces("ATI_Display2D('Nothing', {0, 0, 1, 1}, 0)", "Template Nothing not found"));
    EXPECT_TRUE(tracesNothing("ATI_Display2D('Banner', {0, 0, 1, 1}, 0) ATI_Clear()"));
}

// A parameter keeps the graphic that it was given until the parameters are made anew, even when a file loaded meanwhile
// gives another graphic that name.
TEST_F(PresentationLibraries, AGraphicReplacedByAnotherFileStaysForTheParameterThatHoldsIt) {
    // The part Back draws whatever graphic is in parameter 0, so displaying Banner makes use of
    // the graphic that the parameter holds.
    game.writeData("ui/atiframe.lua", R"lua(
        VORN_ATITemplates = {Banner = {Back = {graphicParam = 0, placement2D = {}}}}
        VORN_UIGraphic2D = {Frame = {texture = {LODs = {0, "nothing"}}}})lua");
    game.writeData("ui/atiframetext.lua", R"lua(
        VORN_UIGraphic2D = {Frame = {text = {LODs = {0, "nothing"}}}})lua");
    run("ATI_LoadTemplates('data:ui/atiframe.lua') ATI_CreateParameters(1) ATI_AddGraphic2D(0, 'Frame')");
    const std::vector<ATIParameter>& parameters = getScriptOverlayParameters();
    const UIGraphic* given = parameters.at(0).graphic;
    ASSERT_NE(given, nullptr);

    run("ATI_LoadTemplates('data:ui/atiframetext.lua')");
    // Same pointer, and still a texture: loading the second file neither swapped nor destroyed the
    // graphic. Asserted, because the next line reads through the old pointer.
    ASSERT_EQ(parameters.at(0).graphic, given);
    EXPECT_EQ(given->getKind(), UIGraphic::Kind::Texture2D);
    EXPECT_TRUE(tracesNothing("ATI_Display2D('Banner', {0, 0, 1, 1}, 0) ATI_Clear()"));

    // Only now is the name looked up again, so the new parameter gets the text graphic from the
    // second file.
    run("ATI_CreateParameters(1) ATI_AddGraphic2D(0, 'Frame')");
    EXPECT_EQ(parameters.at(0).graphic->getKind(), UIGraphic::Kind::Text2D);
    EXPECT_TRUE(tracesNothing("ATI_Display2D('Banner', {0, 0, 1, 1}, 0) ATI_Clear()"));
}

// What is drawn stays on screen until the overlays are cleared, and draws from the textures of its template: a file
// loaded meanwhile that gives the template's name to another keeps them loaded until then.
TEST_F(PresentationLibraries, AnOverlayOnScreenKeepsItsTexturesWhenAFileReplacesItsTemplate) {
    // A real image is written here, since the test watches whether its texture is loaded.
    writeWhitePixel("ui/atiwhite.tga");
    game.writeData("ui/atiwhite.lua", R"lua(
        VORN_ATITemplates = {Banner = {Back = {placement2D = {}, texture = {LODs = {0, "ui/atiwhite.tga"}}}}})lua");
    game.writeData("ui/atiplain.lua", "VORN_ATITemplates = {Banner = {}}");
    const auto loaded = [] { return isTextureLoaded("ATIWHITE"); };
    run("ATI_LoadTemplates('data:ui/atiwhite.lua') ATI_CreateParameters(0) ATI_Display2D('Banner', {0, 0, 1, 1}, 0)");
    ASSERT_TRUE(loaded());

    run("ATI_LoadTemplates('data:ui/atiplain.lua') ATI_CreateParameters(0)");
    // The template that named the texture is gone, so the overlay on screen is what still holds
    // it.
    EXPECT_TRUE(loaded());
    run("ATI_Clear()");
    // Clearing gives up that last hold, and the texture is unloaded. This also shows that the
    // replaced template does not linger.
    EXPECT_FALSE(loaded());
}

// A graphic that a parameter gave to what is drawn keeps its texture on screen as well, when the parameters are made
// anew for the next overlay and a file loaded meanwhile gives its name to another graphic.
TEST_F(PresentationLibraries, AnOverlayOnScreenKeepsTheTextureOfTheGraphicItWasGiven) {
    writeWhitePixel("ui/atibadge.tga");
    // The texture belongs to the graphic and not to the template, so it reaches the overlay by way
    // of parameter 0.
    game.writeData("ui/atibadge.lua", R"lua(
        VORN_ATITemplates = {Banner = {Back = {graphicParam = 0, placement2D = {factorWidth = 1, factorHeight = 1}}}}
        VORN_UIGraphic2D = {Badge = {texture = {LODs = {0, "ui/atibadge.tga"}}}})lua");
    game.writeData("ui/atibadgetext.lua", R"lua(VORN_UIGraphic2D = {Badge = {text = {LODs = {0, "nothing"}}}})lua");
    run("ATI_LoadTemplates('data:ui/atibadge.lua') ATI_CreateParameters(1) ATI_AddGraphic2D(0, 'Badge')");
    EXPECT_TRUE(tracesNothing("ATI_Display2D('Banner', {0.25, 0.25, 0.5, 0.5}, 4294967295)"));
    ASSERT_TRUE(isTextureLoaded("ATIBADGE"));

    // Takes away the other two holds at once: the name Badge now means a text, and the new
    // parameter is given that text.
    run("ATI_LoadTemplates('data:ui/atibadgetext.lua') ATI_CreateParameters(1) ATI_AddGraphic2D(0, 'Badge')");
    EXPECT_TRUE(isTextureLoaded("ATIBADGE"));
    run("ATI_Clear()");
    // With the overlay gone nothing holds the old graphic any more, so its texture goes as well.
    EXPECT_FALSE(isTextureLoaded("ATIBADGE"));
}

TEST_F(PresentationLibraries, OverlaysGoWithTheMissionThatMadeThem) {
    run("ATI_CreateParameters(2) ATI_AddFloat(0, 1)");
    // Makes sure that there is something to lose before the mission is destroyed.
    ASSERT_EQ(getScriptOverlayParameters().size(), 2u);
    Vorn::destroy();
    // The list is held outside the mission's state, so it has to be emptied when the mission ends.
    // It is asked for anew here instead of through a reference kept from before.
    EXPECT_TRUE(getScriptOverlayParameters().empty());
}

}  // namespace
