/*
 * Prepares a ship type's definition for use after loading and empties it before a reload. Dock
 * paths found in a model are read into a hold record of their own, which is stored in the model
 * registry under the model's key, so that types sharing a model get the same record. Once loading
 * ends, finishLoad() fetches the build icon, drops abilities without points on the model, and
 * fills in the hold's dock paths if it has none.
 */
#include "Ship/ShipStatic.h"

#include "Command/BaseCommandStaticInfo.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/IFF.h"
#include "Rules/Production/BuildQueueStatic.h"
#include "Rules/Subsystems/HardPointStatic.h"
#include "Ship/Abilities/AbilityStatics.h"
#include "Ship/Hold/ShipHoldStatic.h"
#include "Ship/Weapon/WeaponStaticInfo.h"
#include "Sob/StaticModelReg.h"
#include "Util/Text.h"

#include <utility>

namespace {

constexpr std::size_t kRaceCodeLength = 4;

// Packs four letters in upper case, the first in the highest byte: "abcd" gives 0x41424344.
// Shorter names give 0, so sameRaceForDocking() takes all of them for one race.
std::uint32_t raceCodeOf(std::string_view name) {
    if (name.size() < kRaceCodeLength)
        return 0;
    std::uint32_t code = 0;
    for (const char letter : name.substr(0, kRaceCodeLength))
        code = code << 8 | static_cast<std::uint8_t>(asciiUpper(letter));
    return code;
}

std::shared_ptr<Texture> loadBuildIcon(std::string_view name) {
    const auto path = SobStatic::getBuildIconPath(SobType::Ship, name);
    Texture* icon = path ? TextureRegistry::i()->find(*path) : nullptr;
    if (!icon)
        return nullptr;
    // The registry owns the texture, so the last holder gives it back there instead of deleting
    // it.
    return {icon, [](Texture* texture) { TextureRegistry::i()->releaseTexture(texture); }};
}

// Resets the ability when the model lacks the points it needs, so that later code can go by the
// pointer alone.
template <class Ability>
void requirePoints(const ShipStatic& type, std::unique_ptr<Ability>& ability, const char* kind) {
    if (ability && !ability->findPoints(type)) {
        dbTracef("%s is marked as %sable in the shiptuning but has no %s points!", type.name.c_str(), kind, kind);
        ability.reset();
    }
}

}  // namespace

ShipStatic::ShipStatic(std::string_view name)
    : SobWithMeshStatic(name, SobType::Ship), raceCode(raceCodeOf(name)),
      weaponSlots(std::make_unique<WeaponStaticInfo>()) {}

// Defined here because the header only declares the classes its unique pointers hold, and deleting
// them needs the full types.
ShipStatic::~ShipStatic() = default;

void ShipStatic::finishLoad() {
    SobWithMeshStatic::finishLoad();
    buildIcon = loadBuildIcon(name);

    requirePoints(*this, captureStatic, "capture");
    requirePoints(*this, repairStatic, "repair");
    requirePoints(*this, salvageStatic, "salvage");

    // Paths the hold already has take precedence. The model's are copied, as the record may be
    // shared with other types.
    if (shipHoldStatic && m_modelDockPaths && shipHoldStatic->dockPaths.empty())
        shipHoldStatic->copyDockPathsFrom(*m_modelDockPaths);
}

void ShipStatic::prepareReload() {
    SobWithMeshStatic::prepareReload();
    // A new, empty record takes the old one's place at once, which keeps weaponSlots from ever
    // being null.
    retire(std::exchange(weaponSlots, std::make_unique<WeaponStaticInfo>()));
    retire(std::exchange(hardpoints, {}));
    // Emptied so that entries from before the reload do not stay beside the new ones.
    modifierEffects.clear();
    salvageOnDeath.clear();
    dustCloudOnDeath.clear();
}

void ShipStatic::setShipHoldStatic(std::shared_ptr<ShipHoldStatic> hold) {
    shipHoldStatic = std::move(hold);
    shipHoldActive = true;
}

void ShipStatic::addModelChunkHandlers(IFF& parser, SobStatic::Model& loading) {
    SobWithMeshStatic::addModelChunkHandlers(parser, loading);
    // A fresh record for each model read, so that one already shared through the registry is not
    // written to.
    m_modelDockPaths = std::make_shared<ShipHoldStatic>();
    // The handler refers to this object and to `loading`, so both must outlive its use by the
    // parser.
    parser.addHandler(
        "DOCK", [&](IFF&, IFFChunk& chunk) { return m_modelDockPaths->readDockChunk(chunk, *loading.jointTree); });
}

void ShipStatic::registerModel(const std::string& key) {
    SobWithMeshStatic::registerModel(key);
    StaticModelReg::instance()->storeShipHold(key, m_modelDockPaths);
}

// The counterpart of registerModel(), for a model already read: this type then holds the same
// record, not a copy.
void ShipStatic::shareModel(const std::string& key) {
    SobWithMeshStatic::shareModel(key);
    m_modelDockPaths = StaticModelReg::instance()->getShipHold(key);
}
