/*
 * Lets a level script fill the world: squadrons, missiles, resources, scenery, volumes, paths,
 * bounds and the slots of the reactive fleet. The three bind functions at the end add script names
 * to a library that the caller owns. A bound function first checks the positions and sizes it is
 * given, throwing ScriptError for bad ones, and then hands the object to its factory or manager.
 * Order matters in a level: the bounds must be set before squadrons are placed, groups made before
 * they are filled, and volumes placed before a path names them.
 */
#include "ScriptAPI/Libraries/LuaLevelLib.h"

#include "Platform/CmdLine.h"
#include "Rules/Players/Race.h"
#include "Rules/ReactiveFleet.h"
#include "ScriptAPI/Vorn.h"
#include "Scriptory/LuaLibrary.h"
#include "Scriptory/LuaStack.h"
#include "Scriptory/ScriptError.h"
#include "Ship/Missile.h"
#include "Sim/PathList.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/SobFactory.h"
#include "Sim/Universe.h"
#include "Sob/Environment/Cloud.h"
#include "Sob/Environment/DustCloud.h"
#include "Sob/Environment/Nebula.h"
#include "Sob/Environment/Pebble.h"
#include "Sob/Resource/Asteroid.h"
#include "Sob/Resource/Salvage.h"
#include "Sob/Volume.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Util/Text.h"

#include <cmath>

namespace {

// The rest of such a name picks the options: "FROM_CMD_A" reads Spawn_Squad_A, Spawn_Ship_A,
// Spawn_Pos_A and Spawn_Rot_A.
constexpr std::string_view kSquadronFromCommandLine = "FROM_CMD_";

Universe& universe() {
    return Universe::instance();
}

vector3 toRadians(const vector3& degrees) {
    return {degToRad(degrees.x), degToRad(degrees.y), degToRad(degrees.z)};
}

// Takes degrees as the script writes them and turns the other way round, by the negated angles.
// addSquadron does the same in two steps, because an option may replace its angles in between.
matrix3 orientationOf(const vector3& degrees) {
    return matrix3::fromEuler(-toRadians(degrees));
}

// What a level places must lie somewhere: a NaN or infinite position would spread to every ship that meets it.
const vector3& finite(const char* what, const vector3& position) {
    if (!position.isFinite())
        throw ScriptError(strFormat("the %s must be finite numbers", what));
    // Gives back the argument itself, so the check can stand inside an expression. The result must
    // not be kept when the argument is a temporary.
    return position;
}

// Lua does not stop at a division by zero: 1/0 arrives here as infinity and 0/0 as NaN.
float finite(const char* what, float number) {
    if (!std::isfinite(number))
        throw ScriptError(strFormat("the %s must be a finite number, not %g", what, number));
    return number;
}

// Squadrons, missiles and groups

bool isOutsideWorld(const vector3& position) {
    // The world is an upright cylinder with an elliptical base: the height is tested alone, x and
    // z together. With bounds of 100 each, an offset of (80, 0, 80) gives 0.64 + 0.64 = 1.28 and
    // is outside, though neither number passes 100; (60, 0, 60) gives 0.72 and is inside. A point
    // exactly on the edge is inside.
    const vector3 offset = position - universe().getWorldBoundsOrigin();
    const vector3& bounds = universe().getWorldBoundsOuter();
    const float x = offset.x / bounds.x;
    const float z = offset.z / bounds.z;
    return std::abs(offset.y / bounds.y) > 1.0f || x * x + z * z > 1.0f;
}

// The texts and the position are taken by value because options from the command line may
// overwrite them.
void addSquadron(std::string name, std::string shipType, vector3 position, int playerIndex, const vector3& rotation,
                 unsigned count, bool hidden) {
    finite("position", position);
    vector3 radians = toRadians(finite("rotation", rotation));
    if (startsWithNoCase(name, kSquadronFromCommandLine)) {
        // Taken before `name` is overwritten, as the other options need it too.
        const std::string suffix = name.substr(kSquadronFromCommandLine.size());
        // A level can keep such a line for good: without the option it places nothing.
        if (!CmdLine::Get("Spawn_Squad_" + suffix, name))
            return;
        // By now `name` holds the option's text, so a missing ship type ends the call only if that
        // text starts with the prefix again.
        if (!CmdLine::Get("Spawn_Ship_" + suffix, shipType) && startsWithNoCase(name, kSquadronFromCommandLine))
            return;
        readVectorOption("Spawn_Pos_" + suffix, position);
        // Replaces angles that are already converted, so this option is in radians while the
        // script's argument is in degrees.
        readVectorOption("Spawn_Rot_" + suffix, radians);
    }
    // Capped before the conversion: a count of 3000000000 becomes INT_MAX instead of a negative
    // number.
    const auto ships = static_cast<int>(std::min<unsigned>(count, INT_MAX));
    Squadron& squadron = spawnSquadron(name, shipType, playerIndex, ships, position, matrix3::fromEuler(-radians));
    // Despawned only after it was built and placed, so the squadron already exists for later calls
    // that use its name.
    if (hidden)
        squadron.despawn(CommandOrigin::Script);
}

void addMissile(std::string_view type, const vector3& position, int playerIndex, const vector3& rotation) {
    finite("position", position);
    finite("rotation", rotation);
    // Where the factory makes no missile, the call ends without an error.
    if (Missile* missile = SobFactory::createMissile(type, position, orientationOf(rotation), playerIndex)) {
        missile->launch(position);
        universe().wakeSob(*missile);
    }
}

void addToSOBGroup(std::string_view squadronName, std::string_view groupName) {
    // An unknown group is skipped without a message and is not made here, so createSOBGroup has to
    // come first.
    if (SOBGroup* group = universe().getSOBGroupManager().find(groupName))
        group->addSquadronByName(squadronName);
}

// Resources and scenery

void addAsteroid(std::string_view type, const vector3& position, float percentage, float x, float y, float z,
                 int flag) {
    finite("position", position);
    finite("rotation", vector3{x, y, z});
    finite("percentage", percentage);
    // The setting is a text such as "1.5", so 50 percent becomes 75. It is multiplied before the
    // conversion to a whole number, which keeps the setting's fraction in the result.
    const float richness = parseFloat(GameSettings::i()->getOptionChoice("resources", "1"));
    Asteroid::spawnTumbling(type, position, {}, orientationOf({x, y, z}), toInt(percentage * richness), flag != 0);
}

// Unlike an asteroid, salvage ignores the resource setting: 50 percent stays 50.
void addSalvage(std::string_view type, const vector3& position, float percentage, float x, float y, float z, int flag) {
    finite("position", position);
    finite("rotation", vector3{x, y, z});
    finite("percentage", percentage);
    Salvage::spawnTumbling(type, position, {}, orientationOf({x, y, z}), toInt(percentage), flag != 0);
}

// Stays bound so that a level which still calls it runs on instead of failing on a nil global.
void addResourcePatch(std::string_view, const vector3&, float, float, float, float) {
    dbTracef("addResourcePatch is an old unused function! Please use addAstroid, addSalvage or addDustCloud instead!");
}

void addDustCloud(std::string_view name, std::string_view type, const vector3& position, const vector4& colour,
                  float angle, float size) {
    finite("position", position);
    finite("size", size);
    DustCloud::spawn(name, type, position, {}, colour, angle, size);
}

void addNebula(std::string_view name, std::string_view type, const vector3& position, const vector4& colour,
               float angle, float size) {
    finite("position", position);
    finite("size", size);
    Nebula::spawn(name, type, position, colour, angle, size);
}

// Takes the same arguments as addDustCloud and addNebula, but the name in front never reaches the
// cloud.
void addCloud(std::string_view, std::string_view type, const vector3& position, const vector4& colour, float angle,
              float size) {
    finite("position", position);
    finite("size", size);
    Cloud::spawn(type, position, colour, angle, size);
}

// The three numbers at the end are accepted and have no effect.
void addPebble(std::string_view type, const vector3& position, float, float, float) {
    finite("position", position);
    Pebble::spawn(type, position);
}

// Volumes and paths

void addPoint(std::string_view name, const vector3& position, const vector3& rotation) {
    finite("position", position);
    finite("rotation", rotation);
    auto point = std::make_unique<Point>(name, position);
    // Has to come before the move below, which gives the point away and leaves the pointer null.
    point->setOrientation(orientationOf(rotation));
    SobFactory::add(std::move(point));
}

void addSphere(std::string_view name, const vector3& centre, float radius) {
    finite("centre", centre);
    finite("radius", radius);
    SobFactory::add(std::make_unique<Sphere>(name, centre, radius));
}

void addAxisAlignBox(std::string_view name, const vector3& centre, float size) {
    finite("centre", centre);
    finite("size", size);
    // The box wants a lower and an upper limit for each axis: a centre of 10 and a size of 4 give
    // 8 to 12.
    const float half = size / 2.0f;
    SobFactory::add(std::make_unique<AxisAlignBox>(name, centre.x - half, centre.x + half, centre.y - half,
                                                   centre.y + half, centre.z - half, centre.z + half));
}

// Works on the stack itself because the number of volumes varies, which a fixed parameter list
// could not express.
int addPath(lua_State* lua) {
    const std::optional<std::string_view> name = luaToText(lua, 1);
    if (!name)
        dbFatalf("DtmLoad::addPath : Incorrect type for parameter");
    PathList::Path path{std::string(*name)};
    // Stops at the first argument that is not text, so names behind a nil are not read. The
    // positions are copied now: a volume placed later is not found, and one that moves later does
    // not move the path.
    for (int index = 2; index <= lua_gettop(lua) && luaToText(lua, index); ++index)
        if (const Volume* volume = Vorn::findVolumeByName(*luaToText(lua, index)))
            path.points.push_back(volume->getPosition());
    // The first path of a name wins; a second one with the same name is dropped.
    if (!universe().getAIPaths().findByName(path.name))  // a loaded game has its paths already
        universe().getAIPaths().add(std::move(path));
    return 0;
}

// The world

// The sizes are half-widths, by which the game divides: each must be more than nothing.
vector3 checkedBounds(const char* which, const vector3& centre, const vector3& size) {
    if (!centre.isFinite())
        throw ScriptError("Invalid centre value, check .level file");
    if (!size.isFinite())
        throw ScriptError(strFormat("Invalid %s value, check .level file", which));
    // isOutsideWorld divides by the outer sizes. With a 0 there, an offset of 0 would give NaN,
    // which fails each comparison and would count as inside.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        throw ScriptError(strFormat("the %s bounds must be more than 0 in each direction, not {%g, %g, %g}", which,
                                    size.x, size.y, size.z));
    return size;
}

void setWorldBoundsInner(const vector3& centre, const vector3& size) {
    // The centre given here is stored together with the inner bounds.
    universe().setWorldBounds(centre, checkedBounds("inner", centre, size));
}

void setWorldBoundsOuter(const vector3& centre, const vector3& size) {
    // The centre is only checked, not stored; isOutsideWorld measures from the world's own origin.
    universe().setOuterWorldBounds(checkedBounds("outer", centre, size));
}

void setDustCloudAmbient(const vector4& colour) {
    // One value shared by the whole class, so a later call replaces the colour of an earlier one.
    DustCloud::ambientOverride = colour;
}

void setNebulaAmbient(const vector4& colour) {
    Nebula::ambientOverride = colour;
}

void addReactiveFleetSlot(std::string_view name, int playerIndex, int despawn, const vector3& position, float x,
                          float y, float z, std::string_view shipTypes) {
    finite("position", position);
    finite("rotation", vector3{x, y, z});
    // Passes the place on instead of spawning a squadron here. The ship types go along as the
    // single text that the script wrote.
    ReactiveFleet::instance().addSlot(name, playerIndex, despawn != 0, position, matrix3::fromEuler({x, y, z}),
                                      shipTypes);
}

void addReactiveFleetResourceSlot(std::string_view type, const vector3& position, float x, float y, float z) {
    finite("position", position);
    finite("rotation", vector3{x, y, z});
    ReactiveFleet::instance().addResourceSlot(type, position, matrix3::fromEuler({x, y, z}));
}

}  // namespace

// All or nothing: "100,0,-50" sets the three components, while "100,0", a part that is no number
// or a missing option leaves `value` as it was. Callers therefore put their default in it first.
void readVectorOption(const std::string& option, vector3& value) {
    std::string text;
    CmdLine::Get(option, text);
    const std::vector<std::string> parts = splitText(text, ",");
    if (parts.size() == 3 &&
        std::ranges::all_of(parts, [](const std::string& part) { return tryParseDouble(part).has_value(); }))
        value = {parseFloat(parts[0]), parseFloat(parts[1]), parseFloat(parts[2])};
}

Squadron& spawnSquadron(std::string_view name, std::string_view shipType, int playerIndex, int count,
                        const vector3& position, const matrix3& orientation) {
    Squadron& squadron = *SobFactory::addSquadron(name, shipType, playerIndex, count);
    // A squadron without a formation is not moved here, and its ships stay where the factory put
    // them.
    if (Formation* formation = squadron.getFirstFormation()) {
        formation->setPositionAndOrientation(position, orientation);
        // Must follow the line above, since the slots lie relative to the formation's position and
        // orientation.
        formation->placeShipsInSlots();
    }
    // Comes after the placing because it looks at where each ship now is. Ships are tested one by
    // one, so a squadron across the edge can have some that can be selected and some that cannot.
    // The test is made once, against the bounds of that moment.
    for (Sob* ship : squadron.getShips())
        if (isOutsideWorld(ship->getPosition()))
            ship->setLocalFlags(SobLocalFlag::NotSelectable, true);
    // Woken last, when the ships are in place and their flags are set.
    squadron.wakeUp();
    return squadron;
}

void bindLevelObjects(LuaLibrary& lib) {
    lib.constant("Race_Korvessan", Race::kKorvessan);
    lib.constant("Race_Drakth", Race::kDrakth);

    lib.bind("addSquadron", &addSquadron)
        .does("Places a squadron of that name and ship type for the player, with that many ships, at the position and "
              "rotation in degrees; hidden, it waits despawned.");
    lib.bind("addMissile", &addMissile)
        .does("Launches a missile of that type for the player from the position, at the rotation in degrees.");
    // Repeating the call for the same name finds the group that is there, so a level may make it
    // more than once.
    lib.bind("createSOBGroup", [](std::string_view name) { universe().getSOBGroupManager().findOrCreate(name); })
        .does("Makes an empty group of that name, unless it exists.");
    lib.bind("addToSOBGroup", &addToSOBGroup).does("Adds the squadron of that name to the group, if the group exists.");

    lib.bind("addAsteroid", &addAsteroid)
        .does("Places a tumbling asteroid of that type, holding that percentage of its resources times the game's "
              "resource setting.");
    lib.bind("addSalvage", &addSalvage)
        .does("Places a tumbling piece of salvage of that type, holding that percentage of its resources.");
    lib.bind("addResourcePatch", &addResourcePatch)
        .does("Does nothing but write a line to the log: place asteroids, salvage or dust clouds instead.");
    lib.bind("addDustCloud", &addDustCloud).does("Places a dust cloud of that name, type, colour and size.");
    lib.bind("addNebula", &addNebula).does("Places a nebula of that name, type, colour and size.");
    lib.bind("addCloud", &addCloud).does("Places a cloud of that type, colour and size, for looks only.");
    lib.bind("addPebble", &addPebble).does("Places a pebble of that type, for looks only.");

    lib.bind("addPoint", &addPoint)
        .does("Places a point volume of that name, at the position and rotation in degrees.");
    lib.bind("addSphere", &addSphere).does("Places a sphere volume of that name, centre and radius.");
    lib.bind("addAxisAlignBox", &addAxisAlignBox)
        .does("Places a cube volume of that name, centred there, with sides of that size.");
    // Bound raw, so the signature for scripts is written out by hand and must be kept in step with
    // addPath.
    lib.bindRaw("addPath", &addPath, "addPath(name, volume, ...)")
        .does("Makes a path of that name through the positions of the volumes named after it, in order; a name that no "
              "volume bears is left out.");
}

// Separate from bindLevelObjects, so a library can offer the world's settings without the placing
// of objects, or the reverse.
void bindLevelWorld(LuaLibrary& lib) {
    lib.bind("setWorldBoundsInner", &setWorldBoundsInner)
        .does("Sets the world's centre and inner bounds, by half-widths, each more than 0.");
    lib.bind("setWorldBoundsOuter", &setWorldBoundsOuter)
        .does("Sets the world's outer bounds, by half-widths, each more than 0.");
    lib.bind("setDustCloudAmbient", &setDustCloudAmbient).does("Sets the colour of the light inside dust clouds.");
    lib.bind("setNebulaAmbient", &setNebulaAmbient).does("Sets the colour of the light inside nebulae.");
}

// Adds only the two slot functions, for a library whose scripts may use the reactive fleet.
void bindLevelReactiveFleet(LuaLibrary& lib) {
    lib.bind("addReactiveFleetSlot", &addReactiveFleetSlot)
        .does("Adds a place where the mission puts one of the listed ship types for the player, chosen to match the "
              "fleet the player brought.");
    lib.bind("addReactiveFleetResourceSlot", &addReactiveFleetResourceSlot)
        .does("Adds a place where the mission puts a resource of that type, if the player brought less than it was "
              "made for.");
}
