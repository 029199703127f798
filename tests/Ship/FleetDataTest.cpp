/*
 * Loads the game's own data files through the same lookups that the game uses and checks that they
 * are complete and raise no complaints. loadAll gathers all definitions of one type, the tests
 * look through them, and expectNoComplaints reads the reports that loading left behind, so it has
 * to come last. The last test feeds the listings of the modding guide into the game as files and
 * loads the ship they describe.
 */
#include "Orvask/FilePath.h"
#include "Ship/Weapon/WeaponStatic.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Support/BuildPaths.h"
#include "Support/Game/DefinitionTest.h"

#include <fstream>
#include <regex>

namespace {

class FleetData : public DefinitionTest {
protected:
    static std::vector<SobStatic*> loadAll(SobType type) {
        std::vector<SobStatic*> loaded;
        // A definition that fails is noted and the loop goes on, so one run names all the broken
        // ones.
        for (const std::string& name : FilePath::Find("data:" + SobStatic::makeKey(type, "*"))) {
            if (SobStatic* each = SobStatic::findOrLoad(type, name))
                loaded.push_back(each);
            else
                ADD_FAILURE() << name << " does not load";
        }
        // With nothing found, the callers' loops would check nothing and still pass.
        EXPECT_FALSE(loaded.empty());
        return loaded;
    }

    void expectNoComplaints() {
        EXPECT_THAT(game.reports.warnings, testing::IsEmpty());
        for (const char* complaint : {"ERROR", "Error in", "is marked as", "please change"})
            EXPECT_FALSE(game.reports.contains(complaint)) << complaint;
    }
};

}  // namespace

TEST_F(FleetData, EveryTypeLoadsWithItsModelAndFamilies) {
    for (SobType type :
         {SobType::Ship, SobType::Missile, SobType::Asteroid, SobType::Salvage, SobType::Nebula, SobType::DustCloud}) {
        for (const SobStatic* each : loadAll(type))
            EXPECT_TRUE(each->model && each->AttackFamily != kNoFamily && each->AvoidanceFamily != kNoFamily)
                << each->name;
    }
    // These types have to load, but nothing is asked of their models or families.
    for (SobType type : {SobType::Cloud, SobType::Pebble, SobType::WeaponFire})
        loadAll(type);
    for (const SobStatic* each : loadAll(SobType::Asteroid)) {
        const auto& asteroid = static_cast<const AsteroidStatic&>(*each);
        // Both sides must agree: an asteroid worth something needs latch points, and a worthless
        // one must have none.
        EXPECT_EQ(asteroid.latchPoints.empty(), asteroid.resourceValue == 0) << asteroid.name;
    }
    expectNoComplaints();
}

TEST_F(FleetData, UsesEveryAbilityMountAndKindOfFire) {
    std::set<int> abilities, mounts, fire;
    for (const SobStatic* each : loadAll(SobType::Ship)) {
        for (int ability = AB_Move; ability <= AB_Salvage; ++ability) {
            if (static_cast<const ShipStatic*>(each)->abilities[ability])
                abilities.insert(ability);
        }
    }
    for (const std::string& name : FilePath::Find("data:weapon/*")) {
        mounts.insert(static_cast<int>(WeaponStatic::getOrLoad(name)->weaponType));
        fire.insert(static_cast<int>(WeaponStatic::getOrLoad(name)->weaponFireType));
    }
    // The set keeps an ability once, however many ships have it. Its size can match only if no
    // ability in the range goes unused.
    EXPECT_EQ(abilities.size(), std::size_t{AB_Salvage});
    EXPECT_EQ(mounts.size(), 3u);
    EXPECT_EQ(fire.size(), 5u);
}

TEST_F(FleetData, TheModdingGuidesExampleLoads) {
    std::ifstream file(sourceFolder() / "docs/modding.md");
    const std::string guide{std::istreambuf_iterator<char>(file), {}};
    // Matches a Lua block whose first line is a comment with a path: the first group is that path,
    // the second the text up to the next backtick, so a listing must not contain one.
    const std::regex listing("```lua\n-- (\\S+)\n([^`]*)```");
    for (std::sregex_iterator each(guide.begin(), guide.end(), listing), end; each != end; ++each)
        game.writeData((*each)[1], (*each)[2].str());

    // Also fails when the guide could not be read or no listing matched, since the ship is then
    // never written.
    const ShipStatic* gunboat = ShipStatic::find("Kor_Gunboat");
    ASSERT_TRUE(gunboat);
    EXPECT_TRUE(gunboat->model && gunboat->abilities[AB_Attack]);
    expectNoComplaints();
}
