/*
 * Checks how computer players read the map and command their fleets. Most tests spawn squadrons,
 * pass a CpuTurn to AllianceAnalysis::update and compare the areas it finds with lists and values
 * worked out directly from the world. A CpuTurn keeps what it has found, so several computer
 * players can share one, and a test that changes the world takes a new one for its next look. The
 * enemies of an area and their values are filled in on request, so the order in which a test asks
 * is part of what it checks. The later tests turn to targets, group states, saving and the script.
 */
#include "CPUPlayer/AllianceAnalysis.h"
#include "CPUPlayer/CpuDebugText.h"
#include "CPUPlayer/Fleet/AttackState.h"
#include "CpuTest.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"

#include <array>
#include <set>
#include <vector>

namespace {

using CpuFleet = CpuTest;

// The list's own order is kept, so a test can see where a removal has moved a target.
std::vector<std::int32_t> idsOf(const FleetTargetList& list) {
    std::vector<std::int32_t> ids;
    for (const auto& target : list)
        ids.push_back(target->id);
    return ids;
}

/// Each friendly area that the analysis finds in this turn, with the enemies it lists and their values.
std::vector<std::pair<Squadrons, std::vector<std::int32_t>>> areasFound(AllianceAnalysis& analysis, CpuTurn& turn) {
    // Each area is asked for through areaOf(), by its first squadron, because that call lists the
    // enemies. The results are copies, so a caller can update the same analysis again and compare
    // the two. The values become a plain vector, which compares field by field and prints when a
    // test fails.
    analysis.update(turn);
    std::vector<std::pair<Squadrons, std::vector<std::int32_t>>> areas;
    for (std::size_t i = 0; i < analysis.getFriendlyAreas().size(); ++i) {
        const AnalysisArea& area = *analysis.areaOf(*analysis.getFriendlyAreas()[i].own.at(0));
        const MilitaryValues& v = area.enemyValues;
        areas.emplace_back(area.enemies, std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter,
                                                     v.antiCorvette, v.antiFrigate});
    }
    return areas;
}

}  // namespace

// The side's own squadrons stand round its areas as closely as the enemy's, and only the enemy's are gathered.
TEST_F(CpuFleet, AnAreaOfTheSideGathersTheEnemiesWithinItsSightAndNoneOfItsOwn) {
    startPassive();
    Squadron& own = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, 0});
    const Ship& lead = *own.getLeadShip();
    // Positions are given as fractions of the shorter of the lead ship's two ranges, so they stay
    // inside or outside its sight whatever the ship data say.
    const float sight = std::min(lead.getVisualRange(), lead.getPrimarySensorRange());
    ASSERT_GT(sight, 1000.0f);
    game.spawn("Drk_BeamFrigate", kCpu, {sight / 4, 0, 0});
    Squadron& ahead = game.spawn("Kor_Corvette", kHuman, {sight / 2, 0, 0});
    game.spawn("Drk_BeamFrigate", kCpu, {0, 0, -sight / 3});
    Squadron& aside = game.spawn("Kor_Corvette", kHuman, {0, 0, sight / 2});
    // This one is out of reach: it is still 2.75 * sight away from the nearest of the side's own
    // squadrons, the one at sight / 4.
    game.spawn("Kor_Corvette", kHuman, {3 * sight, 0, 0});

    AllianceAnalysis& analysis = *cpu().common().allianceAnalysis;
    CpuTurn turn;
    analysis.update(turn);
    const AnalysisArea* area = analysis.areaOf(own);
    ASSERT_TRUE(area);
    EXPECT_THAT(area->enemies, testing::UnorderedElementsAre(&ahead, &aside));
}

// Enemies all round the edge of an area's reach, a few at each distance, are gathered exactly as the area's own test
// of one leader says, in the order of the awake list, however the grid's rows cut them into runs; the area's values
// are those of the very same enemies, of several kinds, though they are summed before anyone asks which they are.
TEST_F(CpuFleet, AnAreaGathersTheEnemiesAtTheEdgeOfItsReachAsItsTestOfOneSays) {
    startPassive();
    Squadron& own = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, 0});
    const Ship& lead = *own.getLeadShip();
    const float sight = std::min(lead.getVisualRange(), lead.getPrimarySensorRange());
    for (int i = 0; i < 47; ++i) {
        const float angle = 0.37f * static_cast<float>(i);
        // Seven distances from 0.98 to 1.28 times the sight, in steps of 0.05, straddle the edge.
        // The cycles of 7 distances, 4 kinds and 3 heights share no factor, so kinds and heights
        // mix at each distance, while the angle goes round the circle more than two and a half
        // times.
        const float distance = sight * (1.0f + 0.3f * static_cast<float>(i % 7) / 6.0f - 0.02f);
        constexpr const char* kKinds[] = {"Kor_Corvette", "Kor_Fighter", "Kor_AssaultFrigate", "Kor_Destroyer"};
        game.spawn(kKinds[i % 4], kHuman,
                   {distance * std::cos(angle), static_cast<float>(i % 3) * 50.0f, distance * std::sin(angle)});
    }

    AllianceAnalysis& analysis = *cpu().common().allianceAnalysis;
    CpuTurn turn;
    analysis.update(turn);
    // Copied before areaOf() is called, so these are the values as they stand while the enemies
    // are still unlisted.
    const MilitaryValues counted = analysis.getFriendlyAreas().at(0).enemyValues;
    const AnalysisArea* area = analysis.areaOf(own);
    ASSERT_TRUE(area);
    // The expected list puts the leaders of the awake ships through reaches() one by one. It is
    // compared as a sequence, so the order has to agree too.
    std::vector<Ship*> ships;
    for (Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship))
        ships.push_back(static_cast<Ship*>(sob));
    Squadrons expected;
    for (const SquadronLeader& leader : AnalysisArea::leadersAmong(ships))
        if (leader.owner == kHuman && area->reaches(leader))
            expected.push_back(leader.squadron);
    // Between 6 and 39 of the 47 have to be in reach; with none or all of them, the edge would not
    // be tested.
    EXPECT_GT(expected.size(), 5u);
    EXPECT_LT(expected.size(), 40u);
    EXPECT_EQ(area->enemies, expected);
    const MilitaryValues values = MilitaryValues::of(expected);
    const auto fieldsOf = [](const MilitaryValues& v) {
        return std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
    };
    EXPECT_EQ(fieldsOf(counted), fieldsOf(values));
    EXPECT_EQ(fieldsOf(area->enemyValues), fieldsOf(values));
    EXPECT_GT(values.fighter, 0);
    EXPECT_GT(values.frigate, 0);
}

// Within one turn the computer players share the game's leaders and squadrons, found by the first that asks: an
// analysis given them finds the same areas, enemies and values as one that finds them for itself, its own side and
// neutral ships left out all the same.
TEST_F(CpuFleet, AnAnalysisFindsTheSameWithLeadersThatAnotherFoundThisTurn) {
    startPassive();
    constexpr const char* kKinds[] = {"Kor_Corvette", "Kor_Fighter", "Drk_BeamFrigate", "Drk_Scout"};
    // Kinds go round by four and owners by three, so within twelve spawns each owner has a
    // squadron of each kind. The distances run from 0 to 10000 in steps of 2500.
    constexpr int kOwners[] = {kHuman, kCpu, Player::kNeutralIndex};
    for (int i = 0; i < 30; ++i) {
        const float angle = 0.53f * static_cast<float>(i);
        const float distance = 2500.0f * static_cast<float>(i % 5);
        game.spawn(kKinds[i % 4], kOwners[i % 3], {distance * std::cos(angle), 0.0f, distance * std::sin(angle)});
    }
    std::vector<Ship*> ships;
    for (Sob* sob : Universe::instance().getAwakeTypeList(SobType::Ship))
        ships.push_back(static_cast<Ship*>(sob));
    const auto squadronsOf = [](std::span<const SquadronLeader> leaders) {
        Squadrons squadrons;
        for (const SquadronLeader& leader : leaders)
            squadrons.push_back(leader.squadron);
        return squadrons;
    };
    CpuTurn shared;
    // Asking for the leaders here makes the turn find them before the analysis sees it, which is
    // the position of a computer player that comes second.
    ASSERT_EQ(squadronsOf(shared.awakeLeaders()), squadronsOf(AnalysisArea::leadersAmong(ships)));

    AllianceAnalysis& analysis = *cpu().common().allianceAnalysis;
    const auto withShared = areasFound(analysis, shared);
    // A new turn holds nothing yet, so this time the leaders are found for the analysis itself.
    CpuTurn own;
    EXPECT_EQ(withShared, areasFound(analysis, own));
    Squadrons enemies;
    for (const auto& [listed, values] : withShared)
        enemies.insert(enemies.end(), listed.begin(), listed.end());
    // all_of is true for an empty list, so the check below means something only after this one.
    EXPECT_FALSE(enemies.empty());
    EXPECT_TRUE(std::ranges::all_of(
        enemies, [](const Squadron* squadron) { return squadron->getLeadShip()->getOwnerIndex() == kHuman; }));
}

// Two computer players of different sides share a turn: the one that reads the game second finds its own side and
// its own enemies, the first one's among them, as it would by itself.
TEST_F(CpuFleet, ComputerPlayersThatShareATurnEachFindTheirOwnSideAndEnemies) {
    constexpr int kOther = kCpu + 1;
    // Set before startPassive(), as the setup describes the game that is about to start.
    game.setup.players = 3;
    startPassive();
    constexpr const char* kKinds[] = {"Kor_Corvette", "Drk_BeamFrigate", "Drk_Scout"};
    for (int i = 0; i < 24; ++i) {
        const float angle = 0.71f * static_cast<float>(i);
        const float distance = 3000.0f * static_cast<float>(i % 4);
        // The same i % 3 gives the kind and the player's index, so each player has eight squadrons
        // of a single kind, two at each distance from 0 to 9000.
        game.spawn(kKinds[i % 3], i % 3, {distance * std::cos(angle), 0.0f, distance * std::sin(angle)});
    }
    AllianceAnalysis& first = *cpu(kCpu).common().allianceAnalysis;
    AllianceAnalysis& second = *cpu(kOther).common().allianceAnalysis;
    CpuTurn shared;
    const auto firstShared = areasFound(first, shared);
    // The turn is already filled by the first player here. What it keeps must not depend on who
    // asked first: a list without the first player's squadrons would hide them from the second,
    // whose enemies they are.
    const auto secondShared = areasFound(second, shared);
    CpuTurn firstOwn;
    EXPECT_EQ(firstShared, areasFound(first, firstOwn));
    CpuTurn secondOwn;
    EXPECT_EQ(secondShared, areasFound(second, secondOwn));

    const auto ownersOf = [](const auto& areas) {
        std::set<int> owners;
        for (const auto& [enemies, values] : areas)
            for (const Squadron* squadron : enemies)
                owners.insert(squadron->getLeadShip()->getOwnerIndex());
        return owners;
    };
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(ownersOf(firstShared), (std::set{kHuman, kOther}));
    EXPECT_EQ(ownersOf(secondShared), (std::set{kHuman, kCpu}));
    for (const AnalysisArea& area : second.getFriendlyAreas())
        for (const Squadron* squadron : area.own)
            EXPECT_EQ(squadron->getLeadShip()->getOwnerIndex(), kOther);
}

// Every computer player of a turn weighs each player's squadrons as that player's own list of them would, of several
// kinds and however many players, from the values that the first of them found.
TEST_F(CpuFleet, ComputerPlayersThatShareATurnWeighEveryPlayerAsItsSquadronsDo) {
    constexpr int kOther = kCpu + 1;
    game.setup.players = 3;
    startPassive();
    constexpr const char* kKinds[] = {"Kor_Corvette", "Drk_BeamFrigate", "Drk_Scout", "Kor_Fighter", "Kor_Destroyer"};
    // Five kinds and three owners share no factor, so the first fifteen spawns give each player
    // one squadron of each kind.
    for (int i = 0; i < 20; ++i)
        game.spawn(kKinds[i % 5], i % 3, {3000.0f * static_cast<float>(i), 0.0f, 0.0f});
    CpuTurn turn;
    cpu(kCpu).common().fleetCommand->slowUpdate(turn);
    cpu(kOther).common().fleetCommand->slowUpdate(turn);
    const auto fieldsOf = [](const MilitaryValues& v) {
        return std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
    };
    for (const auto& player : Universe::instance().getPlayers()) {
        const auto expected = fieldsOf(MilitaryValues::of(player->getOwnedSquadrons()));
        // If a player's values were all 0, the comparison below would also pass for a fleet
        // command that had counted nothing.
        EXPECT_GT(expected[0] + expected[1] + expected[2], 0) << player->getIndex();
        for (const int cpuIndex : {kCpu, kOther})
            EXPECT_EQ(fieldsOf(cpu(cpuIndex).common().fleetCommand->playerValues(player->getIndex())), expected);
    }
}

// A turn lists each player's awake squadrons in the order of the player's list, with their lead ships and where those
// are, also where a player has more squadrons than the walk asks memory ahead for and some of them sleep.
TEST_F(CpuFleet, ATurnListsTheAwakeSquadronsOfEveryPlayerInTheirOrder) {
    game.setup.players = 3;
    startPassive();
    constexpr const char* kKinds[] = {"Kor_Corvette", "Drk_BeamFrigate", "Drk_Scout", "Kor_Fighter", "Kor_Destroyer"};
    for (int i = 0; i < 60; ++i) {
        Squadron& squadron = game.spawn(kKinds[i % 5], i % 3, {2000.0f * static_cast<float>(i), 0.0f, 0.0f});
        // Nine squadrons fall asleep, i = 2, 9, 16 and so on up to 58, three of each player's
        // twenty. The 51 that stay awake lie within the bounds asserted below.
        if (i % 7 == 2)
            squadron.putToSleep();
    }
    // One entry of the list, with the position copied into an array, so that the defaulted
    // comparison covers it and whole lists can be compared at once.
    struct Led {
        const Squadron* squadron;
        const Ship* lead;
        std::array<float, 3> position;
        int player;
        bool operator==(const Led&) const = default;
    };
    // The plain walk that the turn has to match: players in the universe's order and the squadrons
    // of each in the order of its list. A sleeping squadron and one without a lead ship both give
    // null here and are left out.
    std::vector<Led> expected;
    for (const auto& player : Universe::instance().getPlayers())
        for (const Squadron* squadron : player->getOwnedSquadrons())
            if (const Ship* lead = squadron->isSleeping() ? nullptr : squadron->getLeadShip())
                expected.push_back({squadron,
                                    lead,
                                    {lead->getPosition().x, lead->getPosition().y, lead->getPosition().z},
                                    player->getIndex()});
    ASSERT_GT(expected.size(), 40u);
    ASSERT_LT(expected.size(), 60u);
    CpuTurn turn;
    std::vector<Led> listed;
    for (const CpuTurn::LedSquadron& each : turn.ledSquadrons())
        listed.push_back({each.squadron, each.lead, {each.position.x, each.position.y, each.position.z}, each.player});
    EXPECT_EQ(listed, expected);
}

// Areas that merge keep every squadron of those they absorb, once each and in the order the squadrons came, on both
// sides; one that stands apart keeps an area of its own.
TEST_F(CpuFleet, MergedAreasHoldEachSquadronOfThoseTheyAbsorbInTheirOrder) {
    startPassive();
    Squadron& first = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, 0});
    const float sight = std::min(first.getLeadShip()->getVisualRange(), first.getLeadShip()->getPrimarySensorRange());
    Squadron& second = game.spawn("Drk_BeamFrigate", kCpu, {sight / 10, 0, 0});
    // This squadron comes between second and third, as the straggler does between raider and
    // wingman. An area therefore has to pick up a squadron from beyond one that does not belong to
    // it, and still keep the order.
    Squadron& apart = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, 4 * sight});
    Squadron& third = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, -sight / 10});
    // The wingman, 1000 away, is close enough to merge with the raider; the straggler, 39000
    // beyond the wingman, is not.
    Squadron& raider = game.spawn("Kor_Corvette", kHuman, {20000, 0, 0});
    Squadron& straggler = game.spawn("Kor_Corvette", kHuman, {60000, 0, 0});
    Squadron& wingman = game.spawn("Kor_Corvette", kHuman, {21000, 0, 0});

    AllianceAnalysis& analysis = *cpu().common().allianceAnalysis;
    CpuTurn turn;
    analysis.update(turn);
    std::vector<Squadrons> friendly;
    for (const AnalysisArea& area : analysis.getFriendlyAreas())
        friendly.push_back(area.own);
    // ElementsAre checks both orders: that of the areas, and that of the squadrons within each.
    EXPECT_THAT(friendly, testing::ElementsAre(Squadrons{&first, &second, &third}, Squadrons{&apart}));
    std::vector<Squadrons> enemy;
    for (const AnalysisArea& area : analysis.getEnemyAreas())
        enemy.push_back(area.own);
    EXPECT_THAT(enemy, testing::ElementsAre(Squadrons{&raider, &wingman}, Squadrons{&straggler}));
}

// Each area's values, on either side, are those of the squadrons it holds, though merging sums them as it gathers the
// squadrons; an enemy's area counts no enemies of its own.
TEST_F(CpuFleet, AnAreasOwnValuesAreThoseOfTheSquadronsItHolds) {
    startPassive();
    constexpr const char* kOwnKinds[] = {"Drk_BeamFrigate", "Drk_Fighter", "Drk_AssaultFrigate", "Drk_Scout"};
    constexpr const char* kEnemyKinds[] = {"Kor_Corvette", "Kor_Fighter", "Kor_AssaultFrigate", "Kor_Destroyer"};
    for (int i = 0; i < 12; ++i) {
        const float spread = 400.0f * static_cast<float>(i % 4);
        // The division is done in whole numbers before the cast, so i from 0 to 7 gives 0 and 8 to
        // 11 gives 1. Each side has eight squadrons at the first place and four at the second,
        // 60000 away, with up to 1200 between those of one place.
        const float apart = 60000.0f * static_cast<float>(i / 8);
        game.spawn(kOwnKinds[i % 4], kCpu, {spread, 0, apart});
        game.spawn(kEnemyKinds[i % 4], kHuman, {20000.0f + spread, 0, apart});
    }

    AllianceAnalysis& analysis = *cpu().common().allianceAnalysis;
    CpuTurn turn;
    analysis.update(turn);
    const auto fieldsOf = [](const MilitaryValues& v) {
        return std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
    };
    // Pointers let one loop serve both sides without copying the areas. The checks on the front
    // area make sure that squadrons have merged there and that the sums compared are not all 0.
    for (const auto* areas : {&analysis.getFriendlyAreas(), &analysis.getEnemyAreas()}) {
        ASSERT_GE(areas->size(), 2u);
        EXPECT_GT(areas->front().own.size(), 1u);
        EXPECT_GT(areas->front().ownValues.fighter, 0);
        EXPECT_GT(areas->front().ownValues.frigate, 0);
        for (const AnalysisArea& area : *areas)
            EXPECT_EQ(fieldsOf(area.ownValues), fieldsOf(MilitaryValues::of(area.own)));
    }
    for (const AnalysisArea& area : analysis.getEnemyAreas())
        EXPECT_EQ(fieldsOf(area.enemyValues), fieldsOf(MilitaryValues{}));
}

// An area's enemies' values are counted only when first asked for, yet as the look at the map found the enemies: a
// world that changed in between leaves them as an analysis that was asked at once has them, and the next look counts
// afresh.
TEST_F(CpuFleet, AnAreasEnemyValuesAreThoseOfTheLookAtTheMapHoweverLateTheyAreAskedFor) {
    startPassive();
    Squadron& own = game.spawn("Drk_BeamFrigate", kCpu, {0, 0, 0});
    const float sight = std::min(own.getLeadShip()->getVisualRange(), own.getLeadShip()->getPrimarySensorRange());
    constexpr const char* kKinds[] = {"Kor_Corvette", "Kor_Fighter", "Kor_AssaultFrigate", "Kor_Destroyer"};
    std::vector<Squadron*> enemies;
    for (int i = 0; i < 12; ++i)
        enemies.push_back(&game.spawn(kKinds[i % 4], kHuman, {sight * 0.1f * static_cast<float>(i), 0, sight / 3}));
    const auto fieldsOf = [](const MilitaryValues& v) {
        return std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
    };
    // Both analyses look at the same turn. The early one is asked for its values at once, the late
    // one only after the world has changed.
    AllianceAnalysis& late = *cpu().common().allianceAnalysis;
    AllianceAnalysis early(cpu().common());
    CpuTurn turn;
    late.update(turn);
    early.update(turn);
    const auto counted = fieldsOf(early.getFriendlyAreas().at(0).enemyValues);
    EXPECT_GT(counted[0] + counted[1] + counted[2], 0);
    // The six with even numbers fall asleep, and the first ships of 1, 5 and 9 are moved far away.
    // Only 3, 7 and 11, the destroyers, are left as they were, so a count of the present world
    // comes out differently.
    for (std::size_t i = 0; i < enemies.size(); i += 2)
        enemies[i]->putToSleep();
    for (std::size_t i = 1; i < enemies.size(); i += 4)
        enemies[i]->getFirstShip()->teleport({0, 0, 10 * sight}, matrix3());
    // This is the first time the late analysis is asked, and it has to answer from what update()
    // saw, not from where the squadrons are now.
    EXPECT_EQ(fieldsOf(late.getFriendlyAreas().at(0).enemyValues), counted);

    // A new turn is needed because the old one keeps what it found before the change.
    CpuTurn next;
    late.update(next);
    AllianceAnalysis fresh(cpu().common());
    fresh.update(next);
    const auto recounted = fieldsOf(fresh.getFriendlyAreas().at(0).enemyValues);
    // Proves that the change affects the values; if it did not, the check on the late analysis
    // above would pass either way.
    EXPECT_NE(recounted, counted);
    EXPECT_EQ(fieldsOf(late.areaOf(own)->enemyValues), recounted);
}

// A second look, after squadrons have left, finds what a first look would: nothing of the lists, grids and areas it
// keeps between looks lingers, though the first listed the enemies of every area.
TEST_F(CpuFleet, ALookAfterTheWorldChangedFindsTheAreasThatAFirstLookWould) {
    startPassive();
    std::vector<Squadron*> own;
    std::vector<Squadron*> enemies;
    for (int i = 0; i < 8; ++i) {
        // A spacing of 30000 keeps the eight areas from merging. Each has two enemies of its own,
        // both within 1120 of its frigate.
        const float x = 30000.0f * static_cast<float>(i);
        own.push_back(&game.spawn("Drk_BeamFrigate", kCpu, {x, 0, 0}));
        enemies.push_back(&game.spawn(i % 2 ? "Kor_Corvette" : "Kor_Fighter", kHuman, {x + 1000.0f, 0, 500.0f}));
        enemies.push_back(&game.spawn("Kor_AssaultFrigate", kHuman, {x - 800.0f, 200.0f, -600.0f}));
    }
    AllianceAnalysis& kept = *cpu().common().allianceAnalysis;
    CpuTurn before;
    kept.update(before);
    // Asking for each area fills its list of enemies, so there is something that could linger
    // after the next look.
    for (const Squadron* squadron : own)
        ASSERT_TRUE(kept.areaOf(*squadron));
    ASSERT_EQ(kept.getFriendlyAreas().size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_FALSE(kept.getFriendlyAreas()[i].enemies.empty()) << i;
        // Own squadrons 1, 4 and 7 stay awake. Their enemies are numbers 2 and 3, 8 and 9, and 14
        // and 15, of which the next loop puts 3, 9 and 15 to sleep, so each remaining area keeps
        // exactly one enemy.
        if (i % 3 != 1)
            own[i]->putToSleep();
    }
    for (std::size_t i = 0; i < enemies.size(); i += 3)
        enemies[i]->putToSleep();

    CpuTurn after;
    kept.update(after);
    AllianceAnalysis fresh(cpu().common());
    CpuTurn freshTurn;
    fresh.update(freshTurn);
    const auto fieldsOf = [](const MilitaryValues& v) {
        return std::vector{v.fighter, v.corvette, v.frigate, v.neutral, v.antiFighter, v.antiCorvette, v.antiFrigate};
    };
    // A failed ASSERT_EQ leaves only this lambda, not the test, and so keeps the loop from
    // indexing past the shorter list. Centres and radii have to match exactly, not nearly.
    const auto expectSame = [&](const std::vector<AnalysisArea>& got, const std::vector<AnalysisArea>& want,
                                const char* side) {
        ASSERT_EQ(got.size(), want.size()) << side;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].centre.x, want[i].centre.x) << side << i;
            EXPECT_EQ(got[i].centre.y, want[i].centre.y) << side << i;
            EXPECT_EQ(got[i].centre.z, want[i].centre.z) << side << i;
            EXPECT_EQ(got[i].radius, want[i].radius) << side << i;
            EXPECT_EQ(got[i].own, want[i].own) << side << i;
            EXPECT_EQ(got[i].enemies, want[i].enemies) << side << i;
            EXPECT_EQ(fieldsOf(got[i].ownValues), fieldsOf(want[i].ownValues)) << side << i;
            EXPECT_EQ(fieldsOf(got[i].enemyValues), fieldsOf(want[i].enemyValues)) << side << i;
        }
    };
    EXPECT_EQ(kept.getFriendlyAreas().size(), 3u);
    // The areas are compared as update() leaves them, and once more at the end, when areaOf() has
    // listed the enemies of squadrons 1, 4 and 7 in both analyses.
    expectSame(kept.getFriendlyAreas(), fresh.getFriendlyAreas(), "friendly ");
    expectSame(kept.getEnemyAreas(), fresh.getEnemyAreas(), "enemy ");
    for (std::size_t i = 1; i < own.size(); i += 3) {
        const AnalysisArea* got = kept.areaOf(*own[i]);
        const AnalysisArea* want = fresh.areaOf(*own[i]);
        ASSERT_TRUE(got && want) << i;
        EXPECT_EQ(got->enemies, want->enemies) << i;
        EXPECT_FALSE(got->enemies.empty()) << i;
    }
    expectSame(kept.getFriendlyAreas(), fresh.getFriendlyAreas(), "listed friendly ");
}

TEST_F(CpuFleet, TargetsKeepTheirIdsAndTheOrderThatRemovalsLeave) {
    startPassive();
    FleetTargetTracker tracker(cpu().common());
    Squadron& refinery = game.spawn("Kor_Refinery", kHuman, {-10000, 0, 0});
    Squadron& carrier = game.spawn("Kor_Carrier", kHuman, {-12000, 0, 0});
    Squadron& corvette = game.spawn("Kor_Corvette", kHuman, {-14000, 0, 0});

    const std::int32_t first = tracker.attack.addSquadron(refinery, 15, TargetKind::Refinery);
    // Adding a squadron that is already listed returns its old id and takes over the new priority,
    // without a second entry.
    EXPECT_EQ(tracker.attack.addSquadron(refinery, 30, TargetKind::Refinery), first);
    EXPECT_EQ(tracker.attack.find(first)->priority, 30);
    const std::int32_t second = tracker.attack.addSquadron(carrier, 15, TargetKind::Builder);
    const std::int32_t third = tracker.attack.addSquadron(corvette, 20, TargetKind::MotherShip);

    // The priority is set by kind, so the target listed as a mother ship keeps its 20.
    tracker.attack.setPriority(TargetKind::Builder, 40);
    EXPECT_EQ(tracker.attack.find(second)->priority, 40);
    EXPECT_EQ(tracker.attack.find(third)->priority, 20);

    tracker.chosen = tracker.previous = first;
    tracker.attack.remove(first);
    // The last target moves into the gap, so first, second, third becomes third, second. Code that
    // removes targets while walking the list has to allow for this.
    EXPECT_EQ(idsOf(tracker.attack), (std::vector{third, second}));
    // chosen and previous are ids, and 0 stands for no target. forgetMissing() clears those that
    // the lists no longer hold.
    tracker.forgetMissing();
    EXPECT_EQ(tracker.chosen, 0);
    EXPECT_EQ(tracker.previous, 0);
    // Ids are not given out again: the same refinery returns as third + 1, so an old id that is
    // still kept somewhere cannot name a newer target.
    EXPECT_EQ(tracker.attack.addSquadron(refinery, 15, TargetKind::Refinery), third + 1);

    // Groups gather in front of their home, on the side of the middle of the map.
    EXPECT_FALSE(tracker.gatherPoint({}, 8000));
    // Until there is a point to defend, the result is empty. With this one at x = 10000 the groups
    // gather near 7000, about 3000 closer to the middle.
    tracker.addDefendPoint({10000, 0, 0}, 5, TargetKind::Other);
    const std::optional<vector3> gather = tracker.gatherPoint({}, 8000);
    ASSERT_TRUE(gather);
    EXPECT_NEAR(gather->x, 7000.005f, 1.0f);
    EXPECT_EQ(gather->y, 0.0f);
    EXPECT_EQ(gather->z, 0.0f);
}

TEST_F(CpuFleet, AGroupSentBackIntoAStateGoesOnWhereItWas) {
    startPassive();
    game.spawn("Drk_Carrier", kCpu, {13000, 0, 0});
    spawnMany(5, "Drk_BeamFrigate", kCpu, {11000, 0, 0});
    game.spawn("Kor_Refinery", kHuman, {-10000, 0, 0});
    run("AttackNow()");
    FleetGroup* attacker = nullptr;
    // Waits for a group that is attacking and has a target. The search does not stop at the first
    // hit, so if several qualify in the same step, the last one is used.
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (const auto& group : fleet().getGroups()) {
                if (group->asAttacker() && group->asAttacker()->getTargetId() != 0)
                    attacker = group.get();
            }
            return attacker != nullptr;
        },
        30s));
    const std::int32_t target = attacker->asAttacker()->getTargetId();

    // Leaving Attack for Defend and coming back has to keep the target, while the phase on return
    // is Planning.
    attacker->setState(CpuStateID::Defend);
    EXPECT_EQ(attacker->getStateId(), CpuStateID::Defend);
    attacker->setState(CpuStateID::Attack);
    EXPECT_EQ(attacker->asAttacker()->getTargetId(), target);
    EXPECT_EQ(attacker->asAttacker()->getPhase(), AttackState::Phase::Planning);

    // A state id that names no state is ignored, and the group stays in the state it had.
    attacker->setState(static_cast<CpuStateID>(7));  // as from a damaged file
    EXPECT_EQ(attacker->getStateId(), CpuStateID::Attack);
}

TEST_F(CpuFleet, AGroupLoadedAfterOneOfItsSquadronsHasGoneKeepsOnlyThoseThatAreLeft) {
    startPassive();
    Squadron& kept = game.spawn("Drk_BeamFrigate", kCpu, {11000, 0, 0});
    Squadron& lost = game.spawn("Drk_BeamFrigate", kCpu, {11000, 300, 0});
    // New squadrons have no group at first; these steps give the fleet time to take them in.
    game.step(2);
    // Taken now because the reference may no longer be used once the squadron has been destroyed.
    const std::int32_t lostId = lost.getID();
    // Joins the members of all groups, so the result does not depend on how the fleet divides its
    // squadrons among them.
    const auto members = [] {
        std::set<Squadron*> all;
        for (const auto& group : fleet().getGroups())
            all.insert(group->getSquadrons().begin(), group->getSquadrons().end());
        return all;
    };
    ASSERT_EQ(members(), (std::set<Squadron*>{&kept, &lost}));

    SaveGameData saving(SaveStreamKind::Memory, SaveEncoding::Binary);
    saving.beginSave(SaveMode::Full);
    ASSERT_TRUE(fleet().save(saving, SaveMode::Full));
    saving.finishSave();
    lost.setHealth(0);
    // The squadron does not have to vanish as soon as its health is 0. The save may be read back
    // only when the id finds nothing, or the test would not meet the case it is about.
    ASSERT_TRUE(game.runUntil([&] { return !game.universe().findSquadronByID(lostId); }, 30s));

    SaveGameData loading({saving.stream().bytes().begin(), saving.stream().bytes().end()}, SaveEncoding::Binary);
    loading.restoreObject(fleet());
    EXPECT_EQ(members(), std::set<Squadron*>{&kept}) << "the saved id of the lost one names nothing now";
    // Lets the restored groups run for a while, which must neither bring the lost squadron back
    // nor drop the other.
    game.step(5);
    EXPECT_EQ(members(), std::set<Squadron*>{&kept});
}

TEST_F(CpuFleet, SquadronsOfClassesThatTheScriptLeftEmptyGetNoGroupAndAreNoTarget) {
    game.setup.humans = 1;
    // The script has to be in place before start(). Its oninit does nothing, so no ship classes
    // are filled in for the computer player.
    game.writeData("ai/default.lua", "function oninit() end");
    game.start();
    game.spawn("Drk_BeamFrigate", kCpu, {11000, 0, 0});
    game.spawn("Drk_Carrier", kCpu, {13000, 0, 0});
    game.spawn("Kor_Carrier", kHuman, {-12000, 0, 0});
    game.spawn("Kor_Refinery", kHuman, {-10000, 0, 0});
    // Two steps are enough for groups to form in the test before this one, so after five their
    // absence is a result and not a matter of time.
    game.step(5);
    EXPECT_TRUE(fleet().getGroups().empty());
    EXPECT_EQ(fleet().targets().defend.begin(), fleet().targets().defend.end());
    EXPECT_EQ(fleet().targets().attack.begin(), fleet().targets().attack.end());
}

TEST(CpuDebugText, APercentOfACostOfNothingIsNothing) {
    struct Case {
        int part, whole, percent;
    };
    // A whole of 0 gives 0 instead of a division by zero. In the fourth case 30'000'000 * 100 is
    // 3'000'000'000, more than a 32-bit int can hold, so a product taken in that type would
    // overflow. A negative part keeps its sign.
    for (const auto [part, whole, percent] :
         {Case{50, 200, 25}, Case{0, 0, 0}, Case{7, 0, 0}, Case{30'000'000, 40'000'000, 75}, Case{-10, 40, -25}})
        EXPECT_EQ(percentOf(part, whole), percent) << part << " of " << whole;
}
