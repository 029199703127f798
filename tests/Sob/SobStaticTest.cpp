/*
 * Writes small definition scripts and model files, loads them and checks the types that come out.
 * The first group covers finding types by name, types that fail to load, and the level of detail;
 * the second covers what a type takes from its model, such as boxes, the latch frame and dock
 * paths. defineShip returns a type made from a few script statements, and writeModel stores a
 * model for LoadSharedModel to find. Loaded models are shared by name, so a model with other
 * contents needs a name of its own.
 */
#include "Orvask/ArchiveManager.h"
#include "Orvask/IFFWriter.h"
#include "Rules/Players/FamilyList.h"
#include "Script/ObjectDefinitions/DefinitionLoader.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Sob/Collision/CollisionMesh.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sob/Static/ModelDrawingLoader.h"
#include "Support/BuildPaths.h"
#include "Support/Game/DefinitionTest.h"
#include "Support/MathMatchers.h"
#include "Support/TempFolder.h"
#include "Util/Text.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>

using testing::ElementsAre;

using StaticRegistry = DefinitionTest;
using StaticModel = DefinitionTest;

TEST_F(StaticRegistry, OnlyShipNamesIgnoreCase) {
    const SobStatic* scout = SobStatic::findOrLoad(SobType::Ship, "kor_scout");
    ASSERT_TRUE(scout);
    EXPECT_EQ(SobStatic::findOrLoad(SobType::Ship, "KOR_Scout"), scout);
    // This lookup goes by the spelling it is given: KOR_SCOUT finds the type although it was
    // loaded as kor_scout, while kor_scout itself does not.
    EXPECT_EQ(SobStatic::findInTypes("KOR_SCOUT", sobTypeMask(SobType::Ship, SobType::SubSystem)), scout);
    EXPECT_FALSE(SobStatic::findInTypes("kor_scout", sobTypeMask(SobType::Ship)));
    EXPECT_NE(SobStatic::findOrLoad(SobType::Asteroid, "Asteroid_2"),
              SobStatic::findOrLoad(SobType::Asteroid, "asteroid_2"));

    // Starting a game empties the registry, so scout must not be used from here on.
    ASSERT_TRUE(game.start());
    EXPECT_TRUE(SobStatic::getAll().empty());
}

TEST_F(StaticRegistry, NamesThatBeginAlikeAreToldApartAndListedInTheirOrder) {
    // One name is the beginning of another, and they are loaded out of order, so neither a match
    // on the first letters nor the order of loading can pass for the right result.
    const std::vector<std::string> names = {"PAIR_B", "PAI", "PAIR", "PAIRS"};
    for (const std::string& name : names)
        writeShip(name, "");
    std::vector<const SobStatic*> loaded;
    for (const std::string& name : names) {
        loaded.push_back(SobStatic::findOrLoad(SobType::Ship, name));
        ASSERT_TRUE(loaded.back()) << name;
        EXPECT_EQ(loaded.back()->name, name);
    }
    // The lookups run after all four are loaded, so they also show that a later type did not
    // displace an earlier one.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(SobStatic::findOrLoad(SobType::Ship, toLower(names[i])), loaded[i]) << names[i];
        EXPECT_EQ(SobStatic::findInTypes(names[i], sobTypeMask(SobType::Ship)), loaded[i]) << names[i];
    }
    EXPECT_FALSE(SobStatic::findInTypes("PA", sobTypeMask(SobType::Ship)));
    EXPECT_FALSE(SobStatic::findInTypes("PAIR", sobTypeMask(SobType::SubSystem)));

    std::vector<std::string> listed;
    for (const SobStatic* type : SobStatic::getAll())
        if (type->name.starts_with("PA"))
            listed.push_back(type->name);
    // A name comes before its own extensions, and S sorts before the underscore in character code,
    // which puts PAIRS ahead of PAIR_B. The filter above leaves out other types that may be
    // registered.
    EXPECT_THAT(listed, ElementsAre("PAI", "PAIR", "PAIRS", "PAIR_B"));
}

TEST_F(StaticRegistry, ANameCannotLeadOutOfItsFolder) {
    game.writeData("...ship", "StartShipConfig()");  // where the name ".." would lead
    // The names hold a parent folder, a path separator, a drive colon, far too many characters, or
    // nothing. The file written above exists, so for ".." it is the name that must be refused and
    // not a missing file.
    for (const std::string& name :
         {std::string(".."), std::string("a/b"), std::string("c:d"), std::string(300, 'x'), std::string()})
        EXPECT_FALSE(ShipStatic::find(name)) << name;

    EXPECT_FALSE(SobStatic::findOrLoad(SobType::Asteroid, "Missing"));
    EXPECT_TRUE(game.reports.contains("ASTEROID ERROR: Could not load asteroid Missing"));
}

// Each run of a definition leaves a static behind, as the script's globals may hold it, so a broken type that play
// keeps asking for must not run again until its file changes. Each asking still reports it.
TEST_F(StaticRegistry, ADefinitionThatFailedRunsAgainOnlyOnceItsFileChanges) {
    const auto reported = [&](std::string_view text) {
        return std::ranges::count_if(game.reports.traces,
                                     [&](const std::string& trace) { return trace.find(text) != std::string::npos; });
    };
    // The config starts before the unknown function is called, so the script fails halfway, with
    // its static already begun.
    write(SobType::Missile, "Broken", "miss", "StartMissileConfig() NoSuchFunction()");
    for (int asked = 0; asked < 3; ++asked)
        EXPECT_FALSE(SobStatic::findOrLoad(SobType::Missile, "Broken"));
    // Three askings give one run of the script but three reports that the type could not be
    // loaded.
    EXPECT_EQ(reported("NoSuchFunction"), 1);
    EXPECT_EQ(reported("MISSILE ERROR: could not load data for Broken"), 3);
    // The fault may lie in a file that it includes, which the reload key takes up as well.
    solReloadChangedDefinitions();
    EXPECT_FALSE(SobStatic::findOrLoad(SobType::Missile, "Broken"));
    EXPECT_EQ(reported("NoSuchFunction"), 2);

    // The new contents are enough to make the script run again; the reload key is not needed this
    // time.
    write(SobType::Missile, "Broken", "miss", "StartMissileConfig()");
    EXPECT_TRUE(SobStatic::findOrLoad(SobType::Missile, "Broken"));
}

// A file in an archive has no stamp on disk, as a missing one has none: a type that an archive mounted later gives
// must still load.
TEST_F(StaticRegistry, ATypeThatDidNotLoadLoadsFromAnArchiveMountedLater) {
    // This failure is remembered. It must not keep the type from loading once the archive below is
    // mounted.
    EXPECT_FALSE(SobStatic::findOrLoad(SobType::Missile, "Archived"));
    const TempFolder files;
    ArchiveManager& archives = *ArchiveManager::Instance();
    const ArchiveID id = archives.LoadArchive(
        files.writeArchive("Late.big", {{"data/missile/archived/archived.miss", "StartMissileConfig()"}}));
    ASSERT_TRUE(archives.MapArchiveFilePath(id, 100));
    EXPECT_TRUE(SobStatic::findOrLoad(SobType::Missile, "Archived"));
    // The archive manager is shared and outlives the test, so the archive must not stay mounted.
    // It is also released before the temporary folder that holds its file goes away.
    archives.UnLoadArchive(id);
}

TEST_F(StaticRegistry, DetailSwitchesLateOnTheWayIn) {
    // Assigning the same property twice adds a second distance and does not replace the first, so
    // there are two switches and three levels, 0 to 2.
    ShipStatic& ship = defineShip("ship.upLOD = 1000 ship.upLOD = 3000 ship.downLOD = 800 ship.downLOD = 2500 "
                                  "ship.goblinsStartFade = 100 ship.goblinsOff = 300");
    // Each case gives the distance, the current level and the expected one. At 900 level 1 stays,
    // as it gives way to 0 only below 800, although 0 gives way to 1 only above 1000. At 9000
    // level 0 goes straight to 2, past both switches.
    const std::tuple<float, unsigned, unsigned> cases[] = {{1200, 0, 1}, {900, 1, 1},  {700, 1, 0},
                                                           {2000, 2, 1}, {2700, 2, 2}, {9000, 0, 2}};
    for (const auto& [distance, current, expected] : cases)
        EXPECT_EQ(ship.getLODForDistance(distance, current), expected) << distance;
    ship.downLOD.clear();
    // Without distances for the way in, those for the way out serve both ways: 2700 lies below
    // 3000, so level 2 drops to 1.
    EXPECT_EQ(ship.getLODForDistance(2700, 2), 1u);

    const auto fades = [&] {
        return std::vector{ship.getGoblinFade(50), ship.getGoblinFade(200), ship.getGoblinFade(400)};
    };
    // The fade runs from 1 at 100 down to 0 at 300, so 200 is halfway. With fading switched off,
    // 200 counts as fully visible and 400 is still off.
    EXPECT_THAT(fades(), ElementsAre(1, 0.5f, 0));
    SobStatic::setGoblinFading(false);
    EXPECT_THAT(fades(), ElementsAre(1, 1, 0));

    SobStatic::setForceLOD(true);
    SobStatic::setForcedLODLevel(3);
    // The forced level 3 is limited to the last one the ship has, 2, and the distance no longer
    // matters.
    EXPECT_EQ(ship.getLODForDistance(0, 0), 2u);
    EXPECT_THAT(fades(), ElementsAre(0, 0, 0));
}

TEST_F(StaticModel, GivesTheBoxTheSphereAndTheLatchFrame) {
    Assets::ModelData model = tinyModel();
    // The frame comes from three joints: the place, a point ahead of it and a point to its left.
    // Heading is (5, 2, 3) - (1, 2, 3), along +x, and left is (0, 0, -3), so right, the frame's x
    // axis, is +z.
    model.joints.push_back({"LatchOrientation", "Root", {1, 2, 3}});
    model.joints.push_back({"LatchOrientationHeading", "Root", {5, 2, 3}});
    model.joints.push_back({"LatchOrientationLeft", "Root", {1, 2, 0}});
    // This one has neither a heading nor a left joint, so its orientation stays the identity.
    model.joints.push_back({"SalvageOrientation", "Root", {7, 0, 0}});
    // A collision entry for a joint that does not exist must not stop the model from loading.
    model.collision.push_back({.joint = "NoSuchJoint", .box = model.bounds});
    writeModel("Tiny", Assets::writeModel(model));

    const ShipStatic& ship = defineShip("LoadSharedModel(ship, 'Tiny')");
    EXPECT_EQ(ship.getModelOBB().centre, vector3(2, 2, 10));
    // w is the radius, which has to be at least sqrt(16 + 100), about 10.77.
    EXPECT_GE(ship.boundingSphere.w, vector3(4, 0, 10).length());
    EXPECT_EQ(ship.latchPosition, vector3(1, 2, 3));
    EXPECT_THAT(ship.latchOrientation * vector3(1, 0, 0), IsNear(vector3(0, 0, 1)));
    EXPECT_EQ(ship.salvagePosition, vector3(7, 0, 0));
    EXPECT_EQ(ship.salvageOrientation, matrix3::identity());

    // The name is written in lower case here and must still lead to the same model object, not to
    // a second copy.
    const ShipStatic& twin = defineShip("LoadSharedModel(ship, 'tiny')");
    EXPECT_EQ(twin.model, ship.model);
    EXPECT_EQ(twin.boundingSphere, ship.boundingSphere);
    EXPECT_FALSE(defineShip("LoadModel(ship)").model);
}

// The shape runs along the box's longest side, x on a tie, and is kept whether the model is read or shared.
TEST_F(StaticModel, KeepsTheAvoidanceShapeOfItsBox) {
    struct Case {
        vector3 min, max;
        vector3 front, back;
        float girth;
    };
    // The ends lie on the long axis, 1.6 short of the box: in the second case 10 - 1.6 = 8.4
    // either way from the centre. The girth squared is 1.6 squared plus the squares of the two
    // shorter half sides: 2.56 + 1 + 4 = 7.56 there, and 2.56 + 4 + 4 = 10.56 for the cube.
    const Case cases[] = {
        {{0, 0, 8}, {4, 4, 12}, {2.4f, 2, 10}, {1.6f, 2, 10}, std::sqrt(10.56f)},
        {{-1, -10, -2}, {1, 10, 2}, {0, 8.4f, 0}, {0, -8.4f, 0}, std::sqrt(7.56f)},
        {{0, 0, 0}, {2, 4, 20}, {1, 2, 18.4f}, {1, 2, 1.6f}, std::sqrt(7.56f)},
    };
    int models = 0;
    for (const Case& each : cases) {
        // A new name for each case makes the loader read the new file. Under an old name it would
        // share the model of an earlier case.
        const std::string name = "Box" + std::to_string(++models);
        SCOPED_TRACE(name);
        Assets::ModelData model = tinyModel();
        model.bounds = {each.min, each.max};
        writeModel(name, Assets::writeModel(model));

        const ShipStatic& ship = defineShip("LoadSharedModel(ship, '" + name + "')");
        const AvoidanceShape& shape = ship.getAvoidanceShape();
        EXPECT_THAT(shape.front, IsNear(each.front, 1e-5f));
        EXPECT_THAT(shape.back, IsNear(each.back, 1e-5f));
        EXPECT_FLOAT_EQ(shape.core, 1.6f);
        EXPECT_FLOAT_EQ(shape.girth, each.girth);

        // The second type gets the model by sharing and must still have a shape, the same as one
        // worked out from its box.
        const ShipStatic& twin = defineShip("LoadSharedModel(ship, '" + name + "')");
        EXPECT_TRUE(twin.getAvoidanceShape() == AvoidanceShape::of(twin.getModelOBB()));
    }
    EXPECT_TRUE(defineShip("LoadModel(ship)").getAvoidanceShape() == AvoidanceShape::of(OBB{}));
}

// A type keeps its model's box for the moves to read: it must be the root joint's box of the model it now has, also
// after a second model replaces the first, read or shared, and stay empty without one.
TEST_F(StaticModel, KeepsTheBoxOfTheModelItHasNow) {
    for (const auto& [name, min, max] : {std::tuple{"Long", vector3{-1, -2, -30}, vector3{1, 2, 6}},
                                         std::tuple{"Flat", vector3{-8, 0, -5}, vector3{8, 0.5f, 5}}}) {
        Assets::ModelData model = tinyModel();
        model.bounds = {min, max};
        writeModel(name, Assets::writeModel(model));
    }
    const auto rootBox = [](const ShipStatic& type) { return type.getJointTree()->getRoot()->getCollisionBox(); };
    // The box is compared byte by byte with the root joint's, then by its centre to tell which
    // model it came from. A failed ASSERT leaves just this lambda, so the test goes on with its
    // next case.
    const auto expectRootBox = [&](const ShipStatic& type, const vector3& centre) {
        ASSERT_TRUE(type.model);
        const OBB root = rootBox(type);
        EXPECT_EQ(std::memcmp(&type.getModelOBB(), &root, sizeof(OBB)), 0);
        EXPECT_EQ(type.getModelOBB().centre, centre);
        EXPECT_TRUE(type.getAvoidanceShape() == AvoidanceShape::of(root));
    };
    // The centres are the middles of the boxes above: (-30 + 6) / 2 = -12 along z for Long and (0
    // + 0.5) / 2 = 0.25 along y for Flat.
    const vector3 longCentre{0, 0, -12};
    const vector3 flatCentre{0, 0.25f, 0};
    expectRootBox(defineShip("LoadSharedModel(ship, 'Long')"), longCentre);
    expectRootBox(defineShip("LoadSharedModel(ship, 'Long') LoadSharedModel(ship, 'Flat')"), flatCentre);
    expectRootBox(defineShip("LoadSharedModel(ship, 'Flat') LoadSharedModel(ship, 'Long')"), longCentre);
    // A model that is not there leaves the one the type has.
    expectRootBox(defineShip("LoadSharedModel(ship, 'Flat') LoadModel(ship)"), flatCentre);
    // A type that its script makes again takes the box of the model that the script names now.
    writeShip("Remade", "LoadSharedModel(ship, 'Long')");
    const ShipStatic* remade = ShipStatic::find("Remade");
    writeShip("Remade", "LoadSharedModel(ship, 'Flat')");
    // The last argument makes the script run again. The type must keep its address, so that
    // pointers to it taken earlier now see the new box.
    ASSERT_TRUE(remade && SobStatic::findOrLoad(SobType::Ship, "Remade", true) == remade);
    expectRootBox(*remade, flatCentre);

    const ShipStatic& none = defineShip("LoadModel(ship)");
    const OBB empty{};
    EXPECT_EQ(std::memcmp(&none.getModelOBB(), &empty, sizeof(OBB)), 0);
}

TEST_F(StaticModel, WhatASharedModelOffersDoesNotDependOnWhoLoadedIt) {
    // This type has to come before the carrier: it loads the carrier's model first, and has no use
    // for hulls or a hold itself. If the shared model kept just what its first user needs, the
    // carrier would find its hulls and dock paths missing.
    const ShipStatic& first = defineShip("ship.CollisionFamily = 'Small' LoadSharedModel(ship, 'Kor_Carrier')");
    const ShipStatic& carrier = *ShipStatic::find("Kor_Carrier");

    EXPECT_FALSE(first.usesCollisionHulls() || first.shipHoldStatic);
    EXPECT_TRUE(carrier.usesCollisionHulls());
    EXPECT_TRUE(carrier.getJointTree()->getRoot()->getCollisionMesh());
    EXPECT_FALSE(carrier.shipHoldStatic->dockPaths.empty());
}

TEST_F(StaticModel, WithNothingThatDrawsTheSimulationReadsTheSameOfAModel) {
    // The carrier's files are copied under another name so that the model is read a second time.
    // Under its own name the already loaded one, with its drawing data, would be shared.
    for (const char* extension : {"vkm", "mad"}) {
        std::ifstream file(builtDataFolder() / "ship/kor_carrier" / ("kor_carrier." + std::string(extension)),
                           std::ios::binary);
        write(SobType::Ship, "Bare", extension, std::string(std::istreambuf_iterator<char>(file), {}));
    }
    const ShipStatic& drawn = defineShip("LoadSharedModel(ship, 'Kor_Carrier')");
    ModelDrawingLoader* const drawing = ModelDrawingLoader::get();
    ModelDrawingLoader::set(nullptr);
    const ShipStatic& bare = defineShip("LoadSharedModel(ship, 'Bare')");
    // Put back before the first ASSERT, which could otherwise leave the test with no drawing
    // loader set.
    ModelDrawingLoader::set(drawing);

    ASSERT_TRUE(drawn.model && bare.model && drawn.meshModel && bare.meshModel);
    // Drawing data is the one thing that may differ: the first model has it and the second does
    // not. From here on, what the simulation reads is compared joint by joint.
    EXPECT_TRUE(drawn.model->renderModel && drawn.meshModel->engineData && drawn.meshModel->navLightData);
    EXPECT_FALSE(bare.model->renderModel || bare.meshModel->engineData || bare.meshModel->navLightData);
    EXPECT_EQ(bare.boundingSphere, drawn.boundingSphere);
    const auto& joints = drawn.getJointTree()->getNodes();
    ASSERT_EQ(bare.getJointTree()->getNodes().size(), joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const JointNode& joint = *bare.getJointTree()->getNodes()[i];
        EXPECT_EQ(joint.getName(), joints[i]->getName());
        EXPECT_EQ(joint.getBindWorld(), joints[i]->getBindWorld()) << joint.getName();
        EXPECT_EQ(joint.getCollisionBox().halfExtents, joints[i]->getCollisionBox().halfExtents) << joint.getName();
        EXPECT_EQ(joint.getCollisionMesh() != nullptr, joints[i]->getCollisionMesh() != nullptr) << joint.getName();
    }
    ASSERT_TRUE(bare.meshModel->madData && drawn.meshModel->madData);
    EXPECT_EQ(bare.meshModel->madData->getAnimations().size(), drawn.meshModel->madData->getAnimations().size());
}

TEST_F(StaticModel, ADamagedFileIsRefusedByName) {
    Assets::Bytes cut = Assets::writeModel(tinyModel());
    // Half a file ends in the middle of its data.
    cut.resize(cut.size() / 2);
    Assets::ModelData wildIndex = tinyModel();
    wildIndex.collision.push_back({"Root", wildIndex.bounds, wildIndex.mesh.subMeshes[0].levels[0][0]});
    // This index must point beyond the corners of the hull, which is made from the tiny model's
    // own mesh.
    wildIndex.collision[0].hull.indices[2] = 3;
    // Writes a file with a bounds chunk and no mesh. Eight corners always follow, whatever the
    // count claims: 6 and 0xFFFFFFFF contradict the data, and 8 fits it but still leaves the file
    // without a mesh.
    const auto withoutMesh = [](std::uint32_t cornerCount) {
        IFFWriter file;
        file.beginForm("DTRM");
        file.writeChunk("BNDV", "", "", cornerCount, std::array<vector3, 8>{});
        return file.finish();
    };

    for (const Assets::Bytes& bytes :
         {cut, Assets::writeModel(wildIndex), withoutMesh(6), withoutMesh(0xFFFFFFFF), withoutMesh(8)}) {
        // The same name serves for all five files, since a refused model is not kept. The message
        // must name the file.
        writeModel("Bad", bytes);
        EXPECT_FATAL(defineShip("LoadSharedModel(ship, 'Bad')"), "BAD.vkm");
    }
}

TEST_F(StaticModel, DockPathsAreReadWithTheirMarksAndLinks) {
    Assets::ModelData model = tinyModel();
    // The path "In" tries several rules at once: the first point is just a queue origin, two
    // points carry the interrupt mark, and one of the links names no path. A second "Out" and a
    // name of 60 characters follow below.
    model.dockPaths.push_back(
        {.name = "In",
         .families = "Fighter, Resource",
         .links = "Nowhere, Out",
         .door = true,
         .points = {{.position = {0, 0, 900}, .queueOrigin = true, .clipsShip = true},
                    {.position = {0, 0, 500}, .tolerance = 0.4f, .interruptsLaunch = true},
                    {.position = {0, 0, 100}, .speed = 30, .interruptsLaunch = true, .releasesPath = true}}});
    model.dockPaths.push_back({.name = "Out", .launch = true, .points = {{}, {.clipsShip = true}}});
    model.dockPaths.push_back({.name = "Out"});
    model.dockPaths.push_back({.name = std::string(60, 'n')});
    writeModel("Bay", Assets::writeModel(model));

    const ShipHoldStatic& hold =
        *defineShip("LoadSharedModel(ship, 'Bay') addAbility(ship, 'ShipHold', 1)").shipHoldStatic;
    ASSERT_EQ(hold.dockPaths.size(), 4u);
    const DockPathStatic& in = *hold.getDockPath(0);
    ASSERT_EQ(in.points.size(), 2u);
    // The queue point is taken out of the points and kept relative to the first one that remains:
    // 900 - 500 = 400.
    EXPECT_EQ(in.queueOrigin, vector3(0, 0, 400));
    // The indices count the two points that remain. Of the two interrupt marks the later one
    // holds, giving 1, and the release mark is also on that point. The clip mark went with the
    // queue point, so its index is 2, one past the end.
    EXPECT_EQ(std::tuple(in.interruptPointIndex, in.clipPointIndex, in.releasePointIndex), std::tuple(1, 2, 1));
    // The tolerance of 0.4 is raised to 5, which is 25 squared up; 0.4 itself would give 0.16.
    EXPECT_EQ(in.points[0].toleranceSquared, 25.0f);
    EXPECT_EQ(in.points[1].speed, 30.0f);
    // The unknown name is dropped, and of the two paths called "Out" the first one is linked.
    EXPECT_THAT(in.linkedPaths, ElementsAre(1));

    const std::int32_t collectors = FamilyList::instance().dock.getIndex("Resource");
    EXPECT_TRUE(in.animatesDoor && in.acceptsFamily(DockPathUse::Dock, collectors));
    // The family is accepted for docking alone, because "In" is not marked as a launch path.
    EXPECT_FALSE(in.acceptsFamily(DockPathUse::Launch, collectors));
    EXPECT_EQ(hold.getDockPath(1)->clipPointIndex, 1);
    // Names are cut to 49 characters. An index outside the four paths, on either side, gives null.
    EXPECT_EQ(hold.getDockPath(3)->name.size(), 49u);
    EXPECT_FALSE(hold.getDockPath(4) || hold.getDockPath(-1));
}
