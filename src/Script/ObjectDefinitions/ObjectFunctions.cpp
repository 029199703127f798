// The functions with which a definition script gets its static and gives it a model, mounts, remains and sounds.
#include "Rules/Subsystems/HardPointStatic.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Script/ObjectDefinitions/Vocabulary.h"
#include "Script/ScriptPath.h"
#include "Script/ScriptState.h"
#include "Scriptory/LuaStack.h"
#include "Ship/MissileStatic.h"
#include "Ship/ShipStatic.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Environment/EnvironmentStatics.h"
#include "Sob/Resource/ResourceStatic.h"

namespace {

// Joined to the prefix of the function that runs, as in "solLoadModel: Invalid type for class
// pointer".
constexpr const char* kClassPointer = "Invalid type for class pointer";

// Hands the script the static that currentDefinition finds for this kind. The script passes it
// back as the first argument of the other functions here, where Arguments::definition turns it
// into a reference again. The 1 returned tells Lua that one result lies on the stack.
template <class Static>
int startConfig(lua_State*) {
    sctPushObject(&currentDefinition<Static>());
    return 1;
}

/// A type may do without a model, but one that its file asks for and does not get is most often a misspelt name or a
/// file left out of a mod; the mounts that the file places next would otherwise fail with no word of the cause.
void loadAskedModel(SobStatic& type, std::string_view sharedName = {}) {
    type.loadModel(sharedName);
    // The check has to follow the load, since it looks at what the load left behind. It warns and
    // lets the script run on; a type with an empty modelName is passed over in silence.
    if (!type.model && !type.modelName.empty())
        dbWarningf("%s has no model: there is no %s%s", type.name.c_str(),
                   SobStatic::makeDataPath(type.type, type.modelName, "vkm").c_str(), luaTraceback(sctLua()).c_str());
}

int loadVKMFile(lua_State*) {
    loadAskedModel(Arguments(1, "solLoadVKMFile: ").definition<SobStatic>(kClassPointer));
    return 0;
}

int loadModel(lua_State*) {
    loadAskedModel(Arguments(1, "solLoadModel: ").definition<SobStatic>(kClassPointer));
    return 0;
}

int loadSharedModel(lua_State*) {
    auto& type = Arguments(1, "solLoadModel: ").definition<SobStatic>(kClassPointer);
    // The name is a temporary string that lives until this whole call ends, so the string_view
    // made from it is good for the length of loadModel and no longer.
    loadAskedModel(
        type,
        Arguments(2, "\n" + type.name)
            .text(" - loadSharedModel - Second param should be the name of the SOB which shares its model with this"));
    return 0;
}

// After the type and a common path prefix come groups of three: slot, patch and name. With the
// prefix "a/", the group 3, "hum", "" stores the patch "a/hum" in slot 3 under the name "0". A
// later group with the same slot replaces the earlier one.
int loadShipPatchList(lua_State*) {
    Arguments arguments(1, "solLoadShipPatchList: ");
    auto& type = arguments.definition<SobStatic>(kClassPointer);
    const std::string prefix = arguments.text();
    // A nil where a slot is due ends the list, even if more arguments follow it.
    while (!arguments.atEnd()) {
        const std::int32_t slot = arguments.integer();
        // Whether the patch loads is the presentation's business; the type keeps every one it names.
        const std::string patchName = prefix + arguments.text();
        // The joined path must pass mayNameDataFile before it becomes a patch; a refused one turns
        // into None and is not stored.
        const SoundPatchID patch =
            mayNameDataFile("loadShipPatchList", patchName) ? soundPatchID(patchName) : SoundPatchID::None;
        // Read even when the patch was refused: otherwise the next round would take this name for
        // its slot.
        const std::string name = arguments.text();
        if (patch != SoundPatchID::None)
            type.shipPatchList[slot] = {.patch = patch, .name = name.empty() ? "0" : name};
    }
    return 0;
}

// Shared by ships and subsystems. Reading starts at argument 2 because the caller has already
// turned argument 1 into the owner.
template <class Static>
void mountWeapon(Static& owner) {
    Arguments arguments(2, "WeaponConfig: Invalid type for ");
    const std::string weapon = arguments.text("weaponType");
    const std::string joint = arguments.text("jointName");
    // A ship must name its fire event: hasEvent is true without a look at the argument, so a
    // missing one is fatal in text("fireEvent"). Other owners may leave it out and get the empty
    // text.
    const bool hasEvent = owner.type == SobType::Ship || arguments.nextIsText();
    owner.weaponSlots->addWeapon(owner, weapon, joint, hasEvent ? arguments.text("fireEvent") : "");
}

int startShipWeaponConfig(lua_State*) {
    mountWeapon(Arguments(1, "solStartShipWeaponConfig: ").definition<ShipStatic>(kClassPointer));
    return 0;
}

int startSubSystemWeaponConfig(lua_State*) {
    mountWeapon(Arguments(1, "solStartSubSystemWeaponConfig: ").definition<SubSystemStatic>(kClassPointer));
    return 0;
}

// Takes place and orientation from three joints of the ship's model. For the joint "Gun" these are
// "Gun_Position", "Gun_Direction" and "Gun_Rest", so the script must have loaded the model before
// it places a hardpoint.
void placeHardPoint(HardPointStatic& hardpoint, const ShipStatic& ship, const std::string& joint) {
    const JointTree* joints = ship.getJointTree();
    // A ship without a joint tree ends in the same error as a missing joint. Since definitionError
    // does not return, the code below may use both joints and position without another check.
    const auto position = joints ? joints->getJointPosition(joint + "_Position") : std::nullopt;
    if (!position)
        definitionError("Cannot find the %s_Position joint in the hardpoint on ship %s\n Are you sure you provided the "
                        "correct jointName in ShipTuning.xls?",
                        joint.c_str(), ship.name.c_str());

    // The unit vector from the hardpoint to the named joint: with the position at (1, 0, 0) and
    // the joint at (1, 5, 0) it is (0, 1, 0). How far away the joint lies makes no difference.
    const auto axis = [&](const std::string& name) {
        const auto tip = joints->getJointPosition(name);
        if (!tip)
            definitionError("Cannot find the %s joint in the hardpoint! Are you sure you defined this joint in Maya?",
                            name.c_str());
        return (*tip - *position).normalized();
    };
    const vector3 direction = axis(joint + "_Direction");
    const vector3 rest = axis(joint + "_Rest");
    hardpoint.position = *position;
    // The columns are side, direction and rest. Direction (0, 1, 0) and rest (0, 0, 1) give the
    // side (1, 0, 0), hence the identity. The matrix is a pure rotation if direction and rest
    // stand at right angles, which is up to the model.
    hardpoint.orientation = matrix3::fromColumns(cross(direction, rest).normalized(), direction, rest);
}

int startShipHardPointConfig(lua_State*) {
    Arguments arguments(1, "solStartShipHardPointConfig: ");
    auto& ship = arguments.definition<ShipStatic>(kClassPointer);
    // Filled in completely before the ship takes ownership of it at the end. The reads below
    // follow the order of the script's arguments, so moving one shifts the meaning of those after
    // it.
    auto hardpoint = std::make_unique<HardPointStatic>();
    hardpoint->name = arguments.text("Invalid name");
    placeHardPoint(*hardpoint, ship, arguments.text("Invalid jointName"));
    hardpoint->type = SubSystemType::typeFromName(arguments.text("Invalid type for the hardpoint"), ship.name);
    hardpoint->family = SubSystemType::familyFromName(arguments.text("Invalid family for the hardpoint"), ship.name);
    hardpoint->hardpointType =
        HardPointStatic::hardpointTypeFromName(arguments.text("Invalid string for the default SubSystem"));
    hardpoint->setDefaultSubSystemId(arguments.text("Invalid default subsystem for the hardpoint"));

    // The list stops at the first nil or empty text: "A", "B", "", "C" adds two subsystems, and
    // "C" is never read.
    while (!arguments.atEnd()) {
        const std::string fitting = arguments.text("Invalid name for fitting subsystems");
        if (fitting.empty())
            break;
        hardpoint->fittingSubSystemIds.push_back(VkrIdentify::getSobId(fitting));
    }
    ship.hardpoints.push_back(std::move(hardpoint));
    return 0;
}

/// X, Y, Z, and how much chance may add.
void readSpread(Arguments& arguments, const std::string& label, vector3& value, float& random, float unit = 1.0f) {
    // The unit applies to the random part as well. With kDegree as the unit, 90 is stored as about
    // 1.571 radians.
    value.x = arguments.number(label + " X") * unit;
    value.y = arguments.number(label + " Y") * unit;
    value.z = arguments.number(label + " Z") * unit;
    random = arguments.number(label + " Random") * unit;
}

// Takes the seven arguments with which both kinds of spawn begin. As its callers start at argument
// 2, what is particular to a kind starts at argument 9.
void readDeathSpawnStart(Arguments& arguments, const std::string& kind, DeathSpawn& spawn) {
    spawn.name = arguments.text(kind + " Name");
    spawn.number = arguments.integer(kind + " number");
    spawn.percentage = arguments.number("percentage number");
    readSpread(arguments, "position", spawn.position, spawn.positionRandom);
}

int spawnSalvageOnDeath(lua_State*) {
    auto& ship = Arguments(1, "solSpawnSalvageOnDeath: ").definition<ShipStatic>(kClassPointer);
    Arguments arguments(2, "solSpawnSalvageOnDeath: Invalid type for the ");
    // Rotation and angular velocity come in degrees and are stored in radians; position and added
    // velocity are stored as given.
    constexpr float kDegree = degToRad(1.0f);

    SalvageOnDeath spawn;
    readDeathSpawnStart(arguments, "salvage", spawn);
    readSpread(arguments, "rotation", spawn.rotation, spawn.rotationRandom, kDegree);
    readSpread(arguments, "addedVelocity", spawn.addedVelocity, spawn.addedVelocityRandom);
    readSpread(arguments, "addedAngularVelocity", spawn.addedAngularVelocity, spawn.addedAngularVelocityRandom,
               kDegree);

    ship.salvageOnDeath.push_back(spawn);
    // Loads the salvage type now unless it is registered already. The result is not looked at, so
    // the ship keeps its entry even when no static comes back.
    SobStatic::findOrLoad(SobType::Salvage, spawn.name);
    return 0;
}

int spawnDustCloudOnDeath(lua_State*) {
    auto& ship = Arguments(1, "solSpawnDustCloudOnDeath: ").definition<ShipStatic>(kClassPointer);
    Arguments arguments(2, "solSpawnDustCloudOnDeath: Invalid type for the ");

    DustCloudOnDeath spawn;
    readDeathSpawnStart(arguments, "dust cloud", spawn);
    // One angle and its random part, where salvage takes a full spread of four numbers.
    spawn.rotation = arguments.angle("rotation X");
    spawn.rotationRandom = arguments.angle("rotation Random");
    readSpread(arguments, "addedVelocity", spawn.addedVelocity, spawn.addedVelocityRandom);
    // The braces matter: they guarantee that the four reads run from left to right, so that r, g,
    // b and a each take their own argument. The arguments of an ordinary function call carry no
    // such guarantee.
    spawn.colour = {arguments.number("color r"), arguments.number("color g"), arguments.number("color b"),
                    arguments.number("color a")};
    spawn.size = arguments.number("size");
    spawn.sizeRandom = arguments.number("sizeRandom");

    ship.dustCloudOnDeath.push_back(spawn);
    SobStatic::findOrLoad(SobType::DustCloud, spawn.name);
    return 0;
}

}  // namespace

// Weapons have no start function here, since their functions go straight to currentDefinition and
// ignore the first argument.
void solRegisterObjectFunctions() {
    sctRegisterFunction("StartShipConfig", startConfig<ShipStatic>);
    sctRegisterFunction("StartMissileConfig", startConfig<MissileStatic>);
    sctRegisterFunction("StartSubSystemConfig", startConfig<SubSystemStatic>);
    sctRegisterFunction("StartAsteroidConfig", startConfig<AsteroidStatic>);
    sctRegisterFunction("StartSalvageConfig", startConfig<SalvageStatic>);
    sctRegisterFunction("StartDustCloudConfig", startConfig<DustCloudStatic>);
    sctRegisterFunction("StartCloudConfig", startConfig<CloudStatic>);
    sctRegisterFunction("StartPebbleConfig", startConfig<PebbleStatic>);
    sctRegisterFunction("StartNebulaConfig", startConfig<NebulaStatic>);
    sctRegisterFunction("LoadVKMFile", loadVKMFile);
    sctRegisterFunction("LoadModel", loadModel);
    sctRegisterFunction("LoadSharedModel", loadSharedModel);
    sctRegisterFunction("loadShipPatchList", loadShipPatchList);
    sctRegisterFunction("StartShipWeaponConfig", startShipWeaponConfig);
    sctRegisterFunction("StartSubSystemWeaponConfig", startSubSystemWeaponConfig);
    sctRegisterFunction("StartShipHardPointConfig", startShipHardPointConfig);
    sctRegisterFunction("SpawnSalvageOnDeath", spawnSalvageOnDeath);
    sctRegisterFunction("SpawnDustCloudOnDeath", spawnDustCloudOnDeath);
}
