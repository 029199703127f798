#include "Assets/Formats/ModelData.h"
#include "Lumenor/rndTable.h"
#include "Ship/Ship.h"
#include "Sim/GameEvents.h"
#include "Sim/ViewEvents.h"
#include "Sob/Animation/MADState.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

Assets::ModelData makeModel() {
    Assets::TriangleGroup plate;
    for (const vector3& corner : {vector3{-9, -5, -9}, vector3{0, -5, 9}, vector3{9, -5, -9}})
        plate.indices.push_back(plate.addVertex({.position = corner}));
    return {.mesh = {.materials = {{"default"}}, .subMeshes = {{"Hull", "Root", {{plate}}}}},
            .joints = {{"Root"}},
            .bounds = {{-9, -6, -9}, {9, -4, 9}},
            .collision = {{"Root", {{-9, -6, -9}, {9, -4, 9}}, plate}}};
}

/// A drawn game with a probe whose model has the animations "Open_OnSet" and "Glow", each of which plays a cue.
Ship& startWithProbe(TestGame& game) {
    const auto write = [&](const char* extension, const std::string& contents) {
        game.writeData(std::string("ship/probe/probe.") + extension, contents);
    };
    const std::vector<std::uint8_t> model = Assets::writeModel(makeModel());
    write("vkm", std::string(model.begin(), model.end()));
    write("events", R"(effects = {
        animations = {{name = "Open_OnSet", length = 1}, {name = "Glow", length = 5}},
        events = {{{"anim", "Open_OnSet"}, {"gameEv", "opened"}}, {{"anim", "Glow"}, {"gameEv", "glow"}}},
    })");
    write("madstate", R"(
        function PROBE_Open_OnSet(ship) startEffect(ship, "Glow") end
        function PROBE_Closed_OnSet(ship) endEffect(ship, "Glow") startEffect(ship, "Glow") end)");
    write("ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 150)
        frigateClass(ship)
        setHull(ship, 9000, 900, 400)
        setFlight(ship, 160, 28, 4))");
    game.setup.renderDevice = kNullDeviceName;  // one that draws, so that models play
    game.start();
    return *game.spawn("Probe", 0).getFirstShip();
}

/// The states and the type's script move the simulation; the model hears of them and plays its own animations.
TEST(ModelAnimationEvents, StatesAndScriptsPlayTheModelsAnimations) {
    TestGame game;
    Ship& ship = startWithProbe(game);
    EventLog heard(&NDGameEvent_RenderModel::text);  // the "gameEv" values of the model events played

    ship.getMadState()->setState(MadStateID::Open);
    EXPECT_THAT(heard.values, ElementsAre("opened", "glow")) << "the state's own animation comes before its script's";
    heard.values.clear();
    ship.getMadState()->setState(MadStateID::Closed);
    EXPECT_THAT(heard.values, ElementsAre("glow")) << "a model without the moment's animation ignores it";
}

/// Missiles and boarding parties may name a second animation, which a drawn model plays when it lacks the first.
TEST(ModelAnimationEvents, AnAnimationThatTheModelLacksGivesWayToItsFallback) {
    TestGame game;
    const SobID probe = startWithProbe(game).getSobID();
    EventLog heard(&NDGameEvent_RenderModel::text);

    raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, probe, "Glow"});
    raiseGameEvent(GameEvent_ModelAnimationStopped{nullptr, probe, "Boarding", "Glow"});
    raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, probe, "Boarding"});
    EXPECT_THAT(heard.values, ElementsAre("glow")) << "without a fallback, a missing animation plays nothing";
    raiseGameEvent(GameEvent_ModelAnimationStarted{nullptr, probe, "Boarding", "Glow"});
    EXPECT_THAT(heard.values, ElementsAre("glow", "glow")) << "a model that lacks the animation plays the fallback";
}

}  // namespace
