#include "SimVis/Engines/EngineEffects.h"
#include "Assets/Formats/ModelData.h"
#include "Lumenor/rndTable.h"
#include "Objects/Core/ColourConversion.h"
#include "Objects/Texture/Image.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Rules/TeamColour.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/Selection.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/Engines/EngineBurnShared.h"
#include "SimVis/Engines/EngineData.h"
#include "SimVis/Engines/EngineTrail.h"
#include "SimVis/Engines/EngineTrailSystem.h"
#include "SimVis/Engines/ShipEngineTrails.h"
#include "SimVis/Graphics/SpriteQuadBatch.h"
#include "SimVis/NavLightManager.h"
#include "SimVis/NavLightSet.h"
#include "SimVis/ShipEngineSounds.h"
#include "SimVis/ShipVis.h"
#include "SimVis/TeamColourTextures.h"
#include "SimVis/View/ShipPresentation.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Static/SobWithMeshStatic.h"
#include "Squadron/Squadron.h"
#include "Support/BuildPaths.h"
#include "Support/Game/TestGame.h"
#include "Util/Text.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <numeric>
#include <ranges>
#include <span>
#include <sstream>

namespace {

class EngineEffects : public testing::Test {
protected:
    void start(const char* device = kNullDeviceName) {
        game.setup.renderDevice = device;
        game.writeData("leveldata/multiplayer/deathmatch/view.level",
                       TestGame::makeLevel("") + "\nfunction NonDetermChunk() loadBackground('duel') end");
        game.startLevel("view");
    }

    Ship& fly(const char* device, const char* type) {
        start(device);
        Squadron& squadron = game.spawn(type, 0, {0, 0, 0});
        game.step(2);
        squadron.move({3000, 0, 20000}, false, CommandOrigin::Script);
        game.step(60);
        return *squadron.getLeadShip();
    }

    /// The sum of all colour values in the picture.
    long brightness(const std::string& file) {
        game.match().app().getScriptory().RunString("ssTGA() screenshot()");
        const Image shot = imageReadTargaFile("screen:" + file).value();
        const auto& pixels = shot.levels.front().pixels;
        return std::accumulate(pixels.begin(), pixels.end(), 0L);
    }

    TestGame game;
};

TEST_F(EngineEffects, LitEnginesBrightenThePicture) {
    Ship& ship = fly(kOpenGLDeviceName, "Kor_AssaultFrigate");
    CameraCommand::instance()->useCameraPoint({ship.getPosition(), ship.getPosition() + vector3(110, 60, -110)});
    game.step();
    const long lit = brightness("ss00000.tga");
    ship.showEngineTrails(false);
    EngineTrailSystem::instance()->updateOrphans(kFloatMax);
    EXPECT_GT(lit, brightness("ss00001.tga") + 20000);
}

TEST_F(EngineEffects, TrailsOutliveTheirEnginesAndComeBackWithThem) {
    Ship& ship = fly(kNullDeviceName, "Kor_Scout");
    EXPECT_GT(Viewer::instance()->makeEngineTrails(ship).getFrameCount(), 5u);

    ship.showEngineTrails(false);
    EXPECT_GT(EngineTrailSystem::instance()->getOrphanCount(), 0u);
    game.step(60);
    EXPECT_EQ(EngineTrailSystem::instance()->getOrphanCount(), 0u);
    EXPECT_EQ(Viewer::instance()->makeEngineTrails(ship).getFrameCount(), 0u);

    ship.showEngineTrails(true);
    game.step(10);
    EXPECT_GT(Viewer::instance()->makeEngineTrails(ship).getFrameCount(), 0u);

    const NavLightData& lights = *ship.getMeshStatic().meshModel->navLightData;
    ASSERT_FALSE(lights.lights.empty());
    EXPECT_TRUE(lights.lights.front().style);
    EXPECT_FALSE(NavLightManager::getStyle("missing"));
}

TEST_F(EngineEffects, RunningEnginesAskForTheirSoundsEveryQuarterSecondAndQuietOnesLetThemGo) {
    start();
    Squadron& squadron = game.spawn("Kor_Scout", 0, {0, 0, 0});
    Ship& ship = *squadron.getLeadShip();
    const ShipVis::EngineSounds& sounds = static_cast<ShipVis*>(ship.getSobVis())->getEngineSounds();
    game.step(20);
    EXPECT_EQ(sounds.runTime, 0.0f) << "a ship that sits still has quiet engines";

    squadron.move({0, 0, 20000}, false, CommandOrigin::Script);
    game.step(20);
    std::vector<float> runTimes;
    for (int step = 0; step < 12; ++step) {
        game.step();
        ASSERT_GT(getMainEngineOutput(ship), 0.1f);
        EXPECT_EQ(sounds.quietTime, 0.0f);
        runTimes.push_back(sounds.runTime);
    }
    // No patch of the scout plays, so the running sounds are asked for again and again, and each time the wait
    // starts over.
    EXPECT_GT(std::ranges::max(runTimes), 0.0f);
    EXPECT_LE(std::ranges::max(runTimes), 0.25f);
    EXPECT_GE(std::ranges::count(runTimes, 0.0f), 3);
}

// The ships are kept up in much the same order every step, and each ship's engine sounds name those of the one kept
// up two after it, so that every ship is named by one other; a ship that goes, even one of the last two kept up,
// leaves the others to name each other without it.
TEST_F(EngineEffects, EngineSoundsNameOneKeptUpLaterSoThatEachShipIsNamedOnceEvenAfterAShipGoes) {
    start();
    for (int i = 0; i < 2; ++i)
        game.spawn("Kor_Scout", 0, {500.0f * static_cast<float>(i), 0, 0});
    const auto shipCount = [&] { return game.universe().getAwakeTypeList(SobType::Ship).size(); };
    const auto address = [](const Sob* sob) {
        return reinterpret_cast<std::uintptr_t>(&static_cast<const ShipVis*>(sob->getSobVis())->getEngineSounds());
    };
    // How many ships are named by exactly one ship and by none else; 0 if a ship names one that is not a ship.
    const auto namedOnce = [&] {
        const Selection& list = game.universe().getAwakeTypeList(SobType::Ship);
        std::map<std::uintptr_t, int> named;
        for (const Sob* sob : list)
            named[address(sob)] = 0;
        for (const Sob* sob : list) {
            const auto it = named.find(reinterpret_cast<const ShipVis::EngineSounds*>(address(sob))->keptUpAhead);
            if (it == named.end())
                return std::size_t{0};
            ++it->second;
        }
        return static_cast<std::size_t>(std::ranges::count(named | std::views::values, 1));
    };
    game.step(2);
    const std::size_t ships = shipCount();
    EXPECT_GT(ships, 2u);
    EXPECT_EQ(namedOnce(), ships);

    // The ships that go are the last two kept up before the step that removes them.
    for (int i = 0; i < 2; ++i) {
        Ship& gone = *game.universe().getAwakeTypeList(SobType::Ship)[static_cast<std::size_t>(i)]->asShip();
        updateEngineSounds(gone, 0.0f);
        gone.dieNow();
        game.universe().queueSobRemoval(gone);
    }
    game.step(2);
    ASSERT_EQ(shipCount(), ships - 2);
    EXPECT_EQ(namedOnce(), ships - 2);
}

TEST_F(EngineEffects, EngineSoundsAreHeardFromTheJointsThatThePatchListNames) {
    start();
    Ship& ship = *game.spawn("Kor_Scout", 0, {0, 0, 0}).getLeadShip();
    auto& visual = *static_cast<ShipVis*>(ship.getSobVis());
    SobStatic& type = *SobStatic::findOrLoad(SobType::Ship, "Kor_Scout");
    const JointTree& joints = *type.getJointTree();
    const JointNode* nozzle = joints.findJoint("EngineNozzle1");
    ASSERT_TRUE(nozzle);
    ASSERT_TRUE(type.shipPatchList.contains(0));
    EXPECT_EQ(visual.getEngineSounds().joints[0], static_cast<int>(nozzle->getIndex()));
    EXPECT_EQ(visual.getEngineSounds().joints[1], -1) << "no sound in that slot";

    // Names that are no joint, and slots past the six, leave the sound at the ship's centre; a new binding forgets
    // the old joints.
    const auto kept = type.shipPatchList;
    type.shipPatchList[0].name = "NoSuchJoint";
    type.shipPatchList[3] = {.patch = kept.at(0).patch, .name = joints.getNodes().back()->getName()};
    type.shipPatchList[9] = {.patch = kept.at(0).patch, .name = "EngineNozzle1"};
    visual.bindModel();
    type.shipPatchList = kept;
    EXPECT_EQ(visual.getEngineSounds().joints[0], -1);
    EXPECT_EQ(visual.getEngineSounds().joints[3], static_cast<int>(joints.getNodes().size()) - 1);
}

/// A plate of a model whose first nozzle is its joint of that index, with a trail there and a light on the joint after
/// it, and spars before it.
Assets::ModelData modelWithNozzleAt(int index) {
    Assets::TriangleGroup plate;
    for (const vector3& corner : {vector3{-9, -5, -9}, vector3{0, -5, 9}, vector3{9, -5, -9}})
        plate.indices.push_back(plate.addVertex({.position = corner}));
    Assets::ModelData model{.mesh = {.materials = {{"default"}}, .subMeshes = {{"Hull", "Root", {{plate}}}}},
                            .joints = {{"Root"}},
                            .bounds = {{-9, -6, -9}, {9, -4, 9}}};
    for (int spar = 1; spar < index; ++spar)
        model.joints.push_back({"Spar" + std::to_string(spar), "Root", {0, 0, static_cast<float>(spar)}});
    model.joints.push_back({"EngineNozzle1", "Root", {0, 0, -static_cast<float>(index)}});
    model.joints.push_back({"Tail", "Root", {0, 1, -static_cast<float>(index)}});
    model.nozzles.push_back({.joint = "EngineNozzle1", .trailShape = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}}});
    model.navLights.push_back({.joint = "Tail"});
    return model;
}

/// The index of the joint that the visual heard its first engine sound from, wherever it holds it.
int firstEngineJoint(const ShipVis& visual) {
    const std::int8_t held = visual.getEngineSounds().joints[0];
    return held == ShipVis::EngineSounds::kJointAside ? visual.getWideEngineJoints()[0] : held;
}

// A ship type reloaded with another model has its ships heard from the new model's joints, which is where the sounds
// are placed, found by the names that the type gives, whether or not an index fits its byte, and whether the ship flies
// or sleeps in a hold. The glow, the trails and the lights stay on the hull the ship was made with.
TEST_F(EngineEffects, AReloadedTypesShipsAreHeardFromItsNewModelAndDrawnAsTheyWereMade) {
    const std::pair<const char*, int> models[] = {{"Broad", 3}, {"Narrow", 1}, {"Crowded", 200}, {"Narrow", 1}};
    for (const auto& [name, nozzle] : models) {
        const Assets::Bytes bytes = Assets::writeModel(modelWithNozzleAt(nozzle));
        game.writeData(toLower(std::string("ship/") + name + "/" + name + ".vkm"),
                       std::string(bytes.begin(), bytes.end()));
    }
    const auto writeShifter = [&](const char* model) {
        game.writeData("ship/shifter/shifter.ship", std::string(R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 150, ")") + model + R"(")
            setEngines(ship, 150, 1, BlueFlame)
            frigateClass(ship)
            setHull(ship, 9000, 900, 400)
            setFlight(ship, 160, 28, 4))");
    };
    writeShifter(models[0].first);
    start();
    Ship& ship = *game.spawn("Shifter", 0, {0, 0, 0}).getLeadShip();
    auto& visual = *static_cast<ShipVis*>(ship.getSobVis());
    // Made as a hold makes the ships that it carries: asleep.
    const auto& sleeping = *static_cast<ShipVis*>(SobFactory::createShip("Shifter", 0)->getSobVis());
    Viewer& viewer = *Viewer::instance();
    viewer.makeNavLights(ship).setPower(0.3f);
    visual.holdEngineGlow(0.5f);
    game.step(2);
    const EngineTrailStatic& engineData = viewer.getEngineTrails(ship)->getData();
    const NavLightData& lightData = viewer.getNavLights(ship)->getData();

    for (const auto& [name, nozzle] : models) {
        SCOPED_TRACE(name);
        writeShifter(name);
        solReloadChangedDefinitions();
        const JointNode* named = ship.getSobStatic().getJointTree()->findJoint("EngineNozzle1");
        ASSERT_TRUE(named);
        ASSERT_EQ(static_cast<int>(named->getIndex()), nozzle);
        EXPECT_EQ(firstEngineJoint(visual), nozzle);
        EXPECT_EQ(firstEngineJoint(sleeping), nozzle) << "asleep";

        ShipEngineTrails& engines = *viewer.getEngineTrails(ship);
        EXPECT_EQ(&engines.getData(), &engineData);
        EXPECT_FLOAT_EQ(engines.getGlowLevel(), 0.5f) << "the glow is still held, and the trails are there";
        const NavLightSet& lights = *viewer.getNavLights(ship);
        EXPECT_EQ(&lights.getData(), &lightData);
        EXPECT_FLOAT_EQ(lights.getPower(), 0.3f);
        game.step(2);
    }
}

// A reload whose run on the type fails after its trial has passed leaves the type with what ran, here another model:
// the ship is heard from that model's joints too, not from an index that the old model gave.
TEST_F(EngineEffects, AReloadThatFailsAfterItsTrialStillHasTheShipsHeardFromTheTypesModel) {
    for (const auto& [name, nozzle] : {std::pair("broad", 3), std::pair("narrow", 1)}) {
        const Assets::Bytes bytes = Assets::writeModel(modelWithNozzleAt(nozzle));
        game.writeData("ship/" + std::string(name) + "/" + name + ".vkm", std::string(bytes.begin(), bytes.end()));
    }
    // It counts its runs in the globals that ship scripts share: the reload's trial is its second, the run on the
    // type its third.
    const auto writeFlaky = [&](const char* model) {
        game.writeData("ship/flaky/flaky.ship", std::string(R"(
            dofilepath("data:scripts/shipbasics.lua")
            flakyRuns = (flakyRuns or 0) + 1
            local ship = StartShipConfig()
            setModel(ship, 150, ")") + model + R"(")
            setEngines(ship, 150, 1, BlueFlame)
            frigateClass(ship)
            if flakyRuns == 3 then oops() end
            setHull(ship, 9000, 900, 400)
            setFlight(ship, 160, 28, 4))");
    };
    writeFlaky("Broad");
    start();
    Ship& ship = *game.spawn("Flaky", 0, {0, 0, 0}).getLeadShip();
    const auto& visual = *static_cast<ShipVis*>(ship.getSobVis());
    game.step(2);
    ASSERT_EQ(firstEngineJoint(visual), 3);

    writeFlaky("Narrow");
    game.expectReport("attempt to call global `oops'");
    solReloadChangedDefinitions();
    EXPECT_EQ(ship.getSobStatic().getJointTree()->getNodes().size(), 3u);
    EXPECT_EQ(firstEngineJoint(visual), 1);
    game.step(2);
}

// Each burn in view shows at most 19 of its sparks, whatever the other burns show: here the nozzle of one curve shows
// its 6 sparks (5 where the first spark of each curve has no size) and the nozzle of four curves 19 of its 24 or 20.
TEST_F(EngineEffects, EachBurnShowsAtMostNineteenSparks) {
    const struct {
        const char* type;
        float headSize;  // of the first spark of each curve, against the others
        unsigned sparks;
    } cases[] = {{"Sparker", 1.2f, 6 + 19}, {"Headless", 0.0f, 5 + 19}};
    for (const auto& [type, headSize, sparks] : cases) {
        SCOPED_TRACE(type);
        Assets::ModelData model = modelWithNozzleAt(1);
        model.joints.push_back({"EngineNozzle2", "Root", {4, 0, -1}});
        model.nozzles.front().burnCurves = {{{0, 0, 0}, {0, 0, -8}}};
        model.nozzles.push_back({.joint = "EngineNozzle2", .trailShape = model.nozzles.front().trailShape});
        for (int curve = 0; curve < 4; ++curve)
            model.nozzles.back().burnCurves.push_back({{0, 0, 0}, {static_cast<float>(curve), 0, -8}});
        const Assets::Bytes bytes = Assets::writeModel(model);
        const std::string name = toLower(type);
        game.writeData("ship/" + name + "/" + name + ".vkm", std::string(bytes.begin(), bytes.end()));
        const std::string definition = strFormat(R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 150, "%s")
            setEngines(ship, 150, 2, BlueFlame)
            setEngineBurn(ship, 6, 1, 2, 10, %g, 0.2, 0.1, 40)
            frigateClass(ship)
            setHull(ship, 9000, 900, 400)
            setFlight(ship, 160, 28, 4))",
                                                 type, headSize);
        game.writeData("ship/" + name + "/" + name + ".ship", definition);
        Ship& ship = fly(kNullDeviceName, type);
        CameraCommand::instance()->useCameraPoint({ship.getPosition(), ship.getPosition() + vector3(60, 40, -60)});
        game.step();

        // What the engines draw with their burns and without them, at the same moment.
        const rndTable& gl = *Core::getTable();
        const auto drawnCorners = [&] {
            gl.resetCounters();
            renderEngineEffects(CameraCommand::instance()->getCamera(), 0.0f);
            return gl.getCounter(RenderCounter::ImmediateVertices);
        };
        const unsigned withBurns = drawnCorners();
        EXPECT_TRUE(setEngineBurnsDrawn(false));
        const unsigned withoutBurns = drawnCorners();
        EXPECT_FALSE(setEngineBurnsDrawn(true));
        EXPECT_EQ(withBurns - withoutBurns, 4 * (sparks + 2)) << "a flare at each nozzle";
    }
}

TEST_F(EngineEffects, TrailsMayTakeTheirColoursFromAReferencePicture) {
    std::ifstream original(builtDataFolder() / "scripts" / "tuning.lua");
    std::stringstream tuning;
    tuning << original.rdbuf() << "\nEngineTrailInfo.UseRefTexture = 1\n";
    game.writeData("scripts/tuning.lua", tuning.str());
    start();

    const TeamColour blue(0);  // a trail colour with a hue
    std::shared_ptr<const Texture> texture = getTrailTexture(blue);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 128);
    EXPECT_EQ(texture->getHeight(), 16);
    vector3 hls;
    const vector4 effective = getEffectiveTrailColour(blue);
    HLSConversion::RGBToHLS(effective.x, effective.y, effective.z, hls.x, hls.y, hls.z);
    EXPECT_NEAR(hls.y, 0.5f, 0.01f);
    EXPECT_NEAR(hls.z, 1.0f, 0.01f);

    TeamColour grey(0);
    grey.setTrailColour({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(getEffectiveTrailColour(grey), vector4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(EngineEffects, ATrailIsDrawnWhilePartOfWhatIsLeftOfItIsInView) {
    start();
    EngineTrailTweaks tweaks;
    tweaks.hasShape = true;
    tweaks.minRadius = tweaks.maxRadius = 0.01f;  // a line from afar
    EngineTrail trail(tweaks);
    const vector3 backward{-1, 0, 0};
    // The eye is at the origin looking down -z, 35 degrees to either side: the nozzle starts 3 km ahead and
    // flies out to the right of the view.
    float now = 0.0f;
    for (int frame = 0; frame <= 10; ++frame, now += 0.1f)
        trail.addFrame(now, {frame * 500.0f, 0, -3000}, backward, 50.0f);
    Camera camera;
    camera.update();
    camera.updateFrustum();
    const rndTable& gl = *Core::getTable();
    const auto draws = [&](const vector3& nozzle) {
        gl.resetCounters();
        trail.render(camera, now, nozzle, 50.0f, 1.0f, 1);
        return gl.getCounter(RenderCounter::ImmediateCalls);
    };
    EXPECT_EQ(draws({5000, 0, -3000}), 1u);

    // Out of view it lays frames on until those in view have gone; what is left is out of view too.
    for (int frame = 1; frame <= 20; ++frame, now += 0.1f)
        trail.addFrame(now, {5000 + frame * 100.0f, 0, -3000}, backward, 50.0f);
    EXPECT_EQ(draws({7000, 0, -3000}), 0u);
    EXPECT_EQ(draws({0, 0, -3000}), 1u);  // the nozzle come back into view draws it again
}

TEST(TrailHues, GoTheShorterWayRoundTheCircle) {
    const std::vector<float> across{0.9f, 0.3f};
    const std::vector<float> near{0.9f, 0.1f};
    const std::vector<float> three{0.2f, 0.4f, 0.6f};
    const struct {
        const std::vector<float>& table;
        float shift, hue;
    } cases[] = {{across, 0.5f, 0.1f}, {near, 0.5f, 1.0f},   {three, 0.0f, 0.25f},
                 {three, 1.0f, 0.6f},  {three, 0.75f, 0.5f}, {std::vector<float>{0.7f}, 0.5f, 0.25f}};
    for (const auto& [table, shift, hue] : cases)
        EXPECT_NEAR(lookUpTrailHue(table, 0.25f, shift), hue, 1e-4f) << shift;
}

TEST_F(EngineEffects, BadgesArePlainFilesOfTheBadgeFolders) {
    start();
    // Held here, so that they stay loaded.
    const CorePtr<Texture> stock(TextureRegistry::i()->find("builtin:badges\\default.tga"));
    const CorePtr<Texture> star(TextureRegistry::i()->find("data:badges/star.tga"));
    ASSERT_TRUE(star);
    for (const auto& [name, badge] : {std::pair{"data:badges/star", star.get()},
                                      {"data:badges\\star.tga", star.get()},
                                      {"data:badges/../badges/star.tga", stock.get()},
                                      {"data:effect/trails/flare.tga", stock.get()},
                                      {"/etc/hostname", stock.get()},
                                      {"", stock.get()}}) {
        TeamColour colour(0);
        colour.setBadgeTexture(name);
        EXPECT_EQ(getBadgeTexture(colour), badge) << name;
    }
}

TEST(NavLightStyle, ClimbsHoldsDecaysAndRests) {
    const NavLightStyle style{0.1f, 0.2f, 0.4f};
    for (const auto& [cycles, value] : {std::pair{0.05f, 0.5f}, {1.15f, 1.0f}, {0.3f, 0.5f}, {0.7f, 0.0f}})
        EXPECT_NEAR(style.valueAt(cycles), value, 1e-4f) << cycles;
}

}  // namespace

// The spark textures are painted with their corner (0, 0) at the square's upper right; drawn upright, every spark
// would show its texture turned about. Nav lights and flares stand upright.
TEST(SpriteQuadBatch, SparkSquaresPutTheTexturesFirstCornerHighAndNavLightsLow) {
    const std::array<vector2, 4> uvs = {vector2(0, 0), vector2(1, 0), vector2(1, 1), vector2(0, 1)};
    // The corners that the texture's corners (0,0), (1,0), (1,1), (0,1) are drawn at.
    const auto expectCorners = [&](std::span<const FatVertex> vertices, const std::array<vector2, 4>& corners) {
        ASSERT_EQ(vertices.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const FatVertex& v = vertices[i];
            EXPECT_EQ(v.uv[0].x, uvs[i].x);
            EXPECT_EQ(v.uv[0].y, uvs[i].y);
            EXPECT_EQ(v.position.x, corners[i].x) << "corner " << i;
            EXPECT_EQ(v.position.y, corners[i].y) << "corner " << i;
            EXPECT_EQ(v.position.z, -5.0f);
        }
    };
    {
        SCOPED_TRACE("sparks");
        EngineBurnQuadBuffer sparks(EngineBurnShared::kQuadCapacity);
        sparks.addQuad(vector3(10, 20, -5), vector4(1, 1, 1, 1), 4.0f);
        expectCorners(sparks.vertices(), {vector2(12, 22), vector2(12, 18), vector2(8, 18), vector2(8, 22)});
    }
    SCOPED_TRACE("nav lights");
    SpriteQuadBatch lights;
    lights.add(vector3(10, 20, -5), vector4(1, 1, 1, 1), 4.0f);
    expectCorners(lights.vertices(), {vector2(8, 18), vector2(12, 18), vector2(12, 22), vector2(8, 22)});
}

// A batch of sparks holds one square less than its room, until it is reset for the next burn; a spark of no size is
// still a square, at its centre.
TEST(EngineBurnQuadBuffer, HoldsOneSquareLessThanItsCapacityUntilReset) {
    EngineBurnQuadBuffer quads(EngineBurnShared::kQuadCapacity);
    EXPECT_EQ(quads.getCapacity(), 20);
    for (int i = 0; i < 25; ++i)
        quads.addQuad(vector3(static_cast<float>(i), 0, -1), vector4(1, 0.5f, 0.25f, 1), 2.0f);
    EXPECT_EQ(quads.getCount(), 19);
    ASSERT_EQ(quads.vertices().size(), 76u);
    EXPECT_EQ(quads.vertices().back().position.x, 17.0f) << "the last square held is the nineteenth added";
    EXPECT_EQ(quads.vertices().back().colour, vector4(1, 0.5f, 0.25f, 1));

    quads.reset();
    EXPECT_TRUE(quads.vertices().empty());
    quads.addQuad(vector3(3, 4, -5), vector4(1, 1, 1, 1), 0.0f);
    ASSERT_EQ(quads.vertices().size(), 4u);
    for (const FatVertex& corner : quads.vertices())
        EXPECT_EQ(corner.position, vector4(3, 4, -5, 1));
}
