#include "Command/Attack/AttackCommand.h"
#include "Command/Attack/AttackStyle.h"
#include "Command/Attack/MineFields.h"
#include "Command/Attack/Styles/AttackRunAttackStyle.h"
#include "Command/Attack/Styles/CircleStrafeAttackStyle.h"
#include "Command/Attack/Styles/FaceTargetAttackStyle.h"
#include "Command/Attack/Styles/FlyRoundAttackStyle.h"
#include "Command/Attack/Styles/MoveToTargetAndShootAttackStyle.h"
#include "Command/Attack/Styles/SimpleAttackStyles.h"
#include "Command/Attack/TargetRanking.h"
#include "Command/FormationCommands/FormationAttackCommand.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Ship/Abilities/CaptureManager.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Tuning/ITweak.h"
#include "Sim/Universe.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Support/Game/EventLog.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <vector>

using testing::ElementsAre;
using testing::SizeIs;

namespace {

SquadronList only(Squadron& squadron) {
    SquadronList list;
    list.add(&squadron);
    return list;
}

const AttackStyle* styleOf(const Squadron& squadron) {
    const auto* attack = dynamic_cast<const FormationAttackCommand*>(squadron.getFirstFormation()->getCommand());
    return attack ? attack->getAttackStyle() : nullptr;
}

/// A squadron of player 1 that does not fight back, and has been seen.
Squadron& spawnPrey(TestGame& game, const char* type, const vector3& position, int count = 0) {
    Squadron& prey = game.spawn(type, 1, position, count);
    prey.setTactics(TacticsType::Passive);
    game.run(2s);
    return prey;
}

/// Loads a save of this moment, and checks that the game runs on from there as it would have.
void expectToSurviveASave(TestGame& game) {
    game.save();
    game.run(3s);
    const std::string later = game.stateText();
    game.load();
    game.run(3s);
    EXPECT_TRUE(SameState(later, game.stateText()));
}

struct Fight {
    AttackStyleType style;
    const char* attacker;
    const char* prey;
    float preyHealth;
};

template <class Static>
void expectAsCast(const AttackStyleStatic& tuning, const char* style) {
    EXPECT_EQ(tuning.as<Static>(), dynamic_cast<const Static*>(&tuning)) << style << " as " << typeid(Static).name();
}

template <class... Static>
void expectClassesAsCast(const AttackStyleStatic& tuning, const char* style) {
    (expectAsCast<Static>(tuning, style), ...);
}

// The styles take their tuning as the class that they read by its class bits: each style's tuning answers for every
// class as a cast does, the shared base of the stand-off styles included.
TEST(AttackStyleTuning, IsTakenAsEachClassAsACastWould) {
    int styles = 0;
    for (auto type = AttackStyleType::JustShoot; const auto tuning = AttackStyle::createStatic(type);
         type = static_cast<AttackStyleType>(static_cast<int>(type) + 1), ++styles)
        expectClassesAsCast<AttackStyleStatic, StandOffStatic, JustShootStatic, DogFightStatic, CircleStrafeStatic,
                            FlyRoundStatic, AttackRunStatic, MoveToTargetAndShootStatic, FaceTargetStatic>(
            *tuning, getAttackStyleName(type));
    EXPECT_EQ(styles, 8);
}

class AttackStyles : public testing::TestWithParam<Fight> {};

}  // namespace

TEST_P(AttackStyles, WinsAFightThroughASave) {
    const Fight fight = GetParam();
    TestGame game;
    game.start();
    Squadron& attacker = game.spawn(fight.attacker, 0);
    attacker.setTactics(TacticsType::Passive);
    Squadron& prey =
        spawnPrey(game, fight.prey, {300, 200, fight.style == AttackStyleType::JustShoot ? 1500.0f : 4900.0f}, 1);
    prey.setHealth(fight.preyHealth);
    prey.setWeaponEnabled("CannonTurret", false);
    sendAttackOrder(only(attacker), prey.getShips(), false, 0, true);
    if (fight.style == AttackStyleType::Kamikaze)
        sendKamikazeOrder(only(attacker), 0);

    ASSERT_TRUE(game.runUntil([&] { return styleOf(attacker) != nullptr; }, 60s));
    EXPECT_EQ(styleOf(attacker)->getStyleType(), fight.style);
    expectToSurviveASave(game);
    float health = fight.preyHealth;
    const auto isDestroyed = [&] {
        for (Sob* ship : game.player(1).getOwnedShips())
            ship->setHealthSilently(health = std::min(health, ship->getHealth()));  // it would outheal light guns
        return game.player(1).getOwnedShips().empty();
    };
    ASSERT_TRUE(game.runUntil(isDestroyed, 120s)) << health;
    game.run(1s);
    for (const Squadron* survivor : game.player(0).getOwnedSquadrons()) {
        EXPECT_FALSE(survivor->isDoing(CommandType::Attack));
        EXPECT_THAT(survivor->getFormations(), SizeIs(1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, AttackStyles,
    testing::Values(Fight{AttackStyleType::JustShoot, "Kor_Carrier", "Drk_Collector", 150},
                    Fight{AttackStyleType::MoveToTargetAndShoot, "Kor_BoardingFrigate", "Drk_Collector", 300},
                    Fight{AttackStyleType::DogFight, "Kor_Fighter", "Drk_Scout", 1000},
                    Fight{AttackStyleType::CircleStrafe, "Kor_Corvette", "Drk_Collector", 1000},
                    Fight{AttackStyleType::FlyRound, "Kor_Corvette", "Drk_Carrier", 100},
                    Fight{AttackStyleType::FaceTarget, "Kor_BeamFrigate", "Drk_BoardingFrigate", 5000},
                    Fight{AttackStyleType::Kamikaze, "Kor_Fighter", "Drk_BoardingFrigate", 100},
                    Fight{AttackStyleType::AttackRun, "Kor_Bomber", "Drk_BoardingFrigate", 5000}),
    [](const auto& info) { return getAttackStyleName(info.param.style); });

TEST(Attacking, PrefersItsFamilyAndMergesASecondOrderOnTheSameTarget) {
    TestGame game;
    game.start();
    Squadron& bombers = game.spawn("Kor_Bomber", 0);
    Selection targets = spawnPrey(game, "Drk_Scout", {0, 0, 4200}).getShips();
    const Selection scouts = targets;
    const Selection frigates = spawnPrey(game, "Drk_BoardingFrigate", {2000, 0, 4500}).getShips();
    targets.addSelection(frigates);
    EXPECT_EQ(AttackCommand::chooseBestTarget(bombers, targets), targets.back());
    Selection takingTurns;  // the kinds alternate in the list, the nearer kind last
    for (std::size_t i = 0; i < std::max(scouts.size(), frigates.size()); ++i) {
        if (i < frigates.size())
            takingTurns.add(frigates[i]);
        if (i < scouts.size())
            takingTurns.add(scouts[i]);
    }
    EXPECT_TRUE(frigates.contains(AttackCommand::chooseBestTarget(bombers, takingTurns)));

    sendAttackOrder(only(bombers), targets, false, 0, true);
    game.step(2);
    const Command* first = bombers.getActiveCommand();
    targets.remove(scouts.front());
    sendAttackOrder(only(bombers), targets, false, 0, true);
    game.step();
    ASSERT_EQ(bombers.getActiveCommand(), first);
    EXPECT_TRUE(static_cast<const AttackCommand*>(first)->getTargets().equals(targets));

    sendAttackOrder(only(bombers), scouts, false, 0, true);
    game.step(2);
    EXPECT_TRUE(scouts.any([&](const Sob* scout) { return scout->getPosition() == bombers.getCommandDestination(); }));
}

// The attack hands its list to each formation and on to each formation's style, which share it until one of them
// changes it. A save writes each as a list of its own, and the game goes on from the load as it would have.
TEST(Attacking, FormationsAndTheirStylesShareTheTargetListYetSaveAndLoadItAsTheirOwn) {
    TestGame game;
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Selection targets = spawnPrey(game, "Drk_Scout", {0, 0, 3000}).getShips();
    targets.addSelection(spawnPrey(game, "Drk_Scout", {600, 0, 3200}).getShips());
    sendAttackOrder(only(fighters), targets, false, 0, true);
    const auto holders = [&] {
        Squadron& squadron = game.squadron("Kor_Fighter");
        std::vector<const Selection*> lists{
            &static_cast<const AttackCommand*>(squadron.getActiveCommand())->getTargets()};
        for (const auto& formation : squadron.getFormations()) {
            const auto* attack = dynamic_cast<const FormationAttackCommand*>(formation->getCommand());
            if (attack && attack->getAttackStyle()) {
                lists.push_back(&attack->getTargets());
                lists.push_back(&attack->getAttackStyle()->getTargets());
            }
        }
        return lists;
    };
    const auto idsOf = [](const std::vector<const Selection*>& lists) {
        std::vector<std::vector<std::uint32_t>> ids;
        for (const Selection* list : lists) {
            ids.emplace_back();
            for (const Sob* sob : *list)
                ids.back().push_back(sob->getSobID().getId());
        }
        return ids;
    };
    ASSERT_TRUE(game.runUntil(
        [&] {
            return fighters.isDoing(CommandType::Attack) &&
                   holders().size() == 1 + 2 * fighters.getFormations().size() && fighters.getFormations().size() > 1;
        },
        60s));
    const std::vector<const Selection*> before = holders();
    EXPECT_GT(std::ranges::count(before, before.front()), 2);  // one list held by the attack, its formations, styles

    const std::string state = game.stateText();
    const auto ids = idsOf(before);
    game.saveAndLoad();
    EXPECT_TRUE(SameState(state, game.stateText()));
    const std::vector<const Selection*> after = holders();
    EXPECT_EQ(idsOf(after), ids);
    EXPECT_EQ(std::ranges::count(after, after.front()), 1);
    expectToSurviveASave(game);
}

// A formation deletes its command, and the command its style: a command or a style that another holds would go on
// steering what was deleted with its holder. The crafted files swap what two attacking formations hold.
TEST(Attacking, ASaveInWhichAFormationOrItsAttackHoldsTheOthersIsRefused) {
    struct Fault {
        std::string_view member;
        const char* report;
        std::function<const SaveObject*(const FormationAttackCommand&)> held;
    };
    const std::vector<Fault> faults{
        {"m_pCommand", "the command of a formation", [](const FormationAttackCommand& attack) { return &attack; }},
        {"m_pAttackStyle", "the command of an attack style",
         [](const FormationAttackCommand& attack) { return attack.getAttackStyle(); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.report);
        TestGame game;
        game.expectReport(fault.report);
        game.start();
        Squadron& first = game.spawn("Kor_Fighter", 0, {0, 0, 0}, 1);
        Squadron& second = game.spawn("Kor_Fighter", 0, {1000, 0, 0}, 1);
        const Squadron& prey = spawnPrey(game, "Drk_Scout", {500, 0, 3000});
        for (Squadron* attacker : {&first, &second})
            sendAttackOrder(only(*attacker), prey.getShips(), false, 0, true);
        ASSERT_TRUE(game.runUntil([&] { return styleOf(first) && styleOf(second); }, 60s));

        SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
        SaveGameIO::saveTo(data, SaveMode::Full);
        std::vector<std::uint8_t> bytes(data.stream().bytes().begin(), data.stream().bytes().end());
        const auto indexOf = [&](const Squadron& squadron) {
            return *data.pointerToIndex(
                fault.held(*static_cast<const FormationAttackCommand*>(squadron.getFirstFormation()->getCommand())));
        };
        const std::uint32_t indices[] = {indexOf(first), indexOf(second)};
        // Where the member of the holder of this index keeps it.
        const auto placeOf = [&](std::uint32_t index) {
            std::vector<std::uint8_t> field(fault.member.begin(), fault.member.end());
            field.push_back(':');
            field.resize(field.size() + sizeof index);
            std::memcpy(&field[field.size() - sizeof index], &index, sizeof index);
            const auto at = std::ranges::search(bytes, field).begin();
            return at == bytes.end() ? 0 : static_cast<std::size_t>(at - bytes.begin()) + field.size() - sizeof index;
        };
        const std::size_t places[] = {placeOf(indices[0]), placeOf(indices[1])};
        ASSERT_NE(places[0], 0u);
        ASSERT_NE(places[1], 0u);
        std::memcpy(&bytes[places[0]], &indices[1], sizeof indices[1]);
        std::memcpy(&bytes[places[1]], &indices[0], sizeof indices[0]);
        EXPECT_THROW(game.match().load(game.files.write("crafted.sav", resealed(bytes, SaveEncoding::Binary))),
                     Match::Error);
        EXPECT_FALSE(Universe::exists());
    }
}

TEST(Attacking, OfTwoLikeTargetsAsFarAwayTheOneAheadIsChosenInEitherOrder) {
    TestGame game;
    game.start();
    Squadron& bombers = game.spawn("Kor_Bomber", 0);
    bombers.setTactics(TacticsType::Passive);
    const Ship& lead = *bombers.getFirstShip();
    const vector3 heading = lead.getHeading();
    Sob* ahead = spawnPrey(game, "Drk_Scout", lead.getPosition() + heading * 1500.0f, 1).getFirstShip();
    Sob* behind = spawnPrey(game, "Drk_Scout", lead.getPosition() - heading * 1500.0f, 1).getFirstShip();
    for (Sob* first : {ahead, behind}) {
        Selection targets;
        targets.add(first);
        targets.add(first == ahead ? behind : ahead);
        EXPECT_EQ(AttackCommand::chooseBestTarget(bombers, targets), ahead);
    }
}

namespace {

// A game started with a squadron of bombers that holds its fire, for the targets they would choose.
Squadron& startWithPassiveBombers(TestGame& game) {
    game.start();
    Squadron& bombers = game.spawn("Kor_Bomber", 0);
    bombers.setTactics(TacticsType::Passive);
    return bombers;
}

// One enemy ship of the type, the distance ahead of the bombers along z.
Sob* preyAhead(TestGame& game, Squadron& bombers, const char* type, float distance) {
    return spawnPrey(game, type, bombers.getFirstShip()->getPosition() + vector3(0, 0, distance), 1).getFirstShip();
}

// Scouts 1 and 3 km ahead of the bombers, and frigates 16 and 10 km ahead.
struct ScoutsAndFrigates {
    Sob* nearScout;
    Sob* scout;
    Sob* farFrigate;
    Sob* frigate;
};
ScoutsAndFrigates scoutsAndFrigatesAhead(TestGame& game, Squadron& bombers) {
    const auto preyAt = [&](const char* type, float distance) { return preyAhead(game, bombers, type, distance); };
    return {preyAt("Drk_Scout", 1000), preyAt("Drk_Scout", 3000), preyAt("Drk_BoardingFrigate", 16000),
            preyAt("Drk_BoardingFrigate", 10000)};
}

// Hands `check` a list of the targets in each of their orders, with that order.
template <class Check>
void inEveryOrder(std::vector<Sob*> order, Check&& check) {
    std::ranges::sort(order);
    do {
        Selection targets;
        for (Sob* target : order)
            targets.add(target);
        check(targets, order);
    } while (std::ranges::next_permutation(order).found);
}

}  // namespace

// The frigate outranks the scout on family and distance alike, so only its health can put it behind.
TEST(Attacking, ADeadTargetLosesToAnyLivingOneInEitherOrder) {
    TestGame game;
    Squadron& bombers = startWithPassiveBombers(game);
    Sob* frigate = preyAhead(game, bombers, "Drk_BoardingFrigate", 2500);
    Sob* scout = preyAhead(game, bombers, "Drk_Scout", 4000);
    const float health = frigate->getHealth();
    for (const bool frigateDead : {false, true}) {
        frigate->setHealthSilently(frigateDead ? 0.0f : health);
        for (Sob* first : {frigate, scout}) {
            Selection targets;
            targets.add(first);
            targets.add(first == frigate ? scout : frigate);
            EXPECT_EQ(AttackCommand::chooseBestTarget(bombers, targets), frigateDead ? scout : frigate)
                << "frigate dead " << frigateDead << ", frigate first " << (first == frigate);
        }
    }
    frigate->setHealthSilently(health);
}

// A bomber ranks frigates before scouts, a band of priority for each 2 km. The far frigate and the second scout lose to
// the near scout on the band alone, yet the middle frigate beats it: a loss tells of its own family, and only of
// targets at least as far. In every order of the list the middle frigate is chosen.
TEST(Attacking, ATargetThatLosesOnDistanceSpeaksOnlyForItsFamilyAndForThoseFurther) {
    TestGame game;
    Squadron& bombers = startWithPassiveBombers(game);
    const auto [nearScout, scout, farFrigate, frigate] = scoutsAndFrigatesAhead(game, bombers);
    inEveryOrder({nearScout, scout, farFrigate, frigate},
                 [&](const Selection& targets, const std::vector<Sob*>& order) {
                     EXPECT_EQ(AttackCommand::chooseBestTarget(bombers, targets), frigate)
                         << "frigate at place " << std::ranges::find(order, frigate) - order.begin();
                 });
}

// The same fight with a near frigate that outranks them all while it lives. Dead, it is passed over among those that
// lose on distance, wherever it lies in the list, and the middle frigate is chosen in every order.
TEST(Attacking, ADeadTargetAmongThoseThatLoseOnDistanceIsPassedOverInEveryOrder) {
    TestGame game;
    Squadron& bombers = startWithPassiveBombers(game);
    const auto [nearScout, scout, farFrigate, frigate] = scoutsAndFrigatesAhead(game, bombers);
    Sob* nearFrigate = preyAhead(game, bombers, "Drk_BoardingFrigate", 2500);
    const float health = nearFrigate->getHealth();
    for (const bool nearFrigateDead : {false, true}) {
        nearFrigate->setHealthSilently(nearFrigateDead ? 0.0f : health);
        inEveryOrder({nearScout, scout, nearFrigate, farFrigate, frigate}, [&](const Selection& targets,
                                                                               const std::vector<Sob*>& order) {
            EXPECT_EQ(AttackCommand::chooseBestTarget(bombers, targets), nearFrigateDead ? frigate : nearFrigate)
                << "near frigate dead " << nearFrigateDead << ", at place "
                << std::ranges::find(order, nearFrigate) - order.begin();
        });
    }
    nearFrigate->setHealthSilently(health);
}

// Scouts all in the nearest band of priority, and in bands of distance 400 m wide: the preferred one outranks the
// nearer bands, a nearer band outranks the rest, and within a band the nearer wins. Each case holds in every order.
TEST(Attacking, WithinABandOfPriorityThePreferredAndThenTheNearestBandWin) {
    TestGame game;
    Squadron& bombers = startWithPassiveBombers(game);
    const auto preyAt = [&](float distance) { return preyAhead(game, bombers, "Drk_Scout", distance); };
    Sob* s500 = preyAt(500);
    Sob* s900 = preyAt(900);
    Sob* s1000 = preyAt(1000);
    Sob* s1300 = preyAt(1300);
    Sob* s1700 = preyAt(1700);
    const float health = s500->getHealth();
    struct Case {
        bool nearestDead;
        const Sob* preferred;
        const Sob* expected;
    };
    for (const Case& c : {Case{false, nullptr, s500}, Case{false, s1300, s1300}, Case{false, s1700, s1700},
                          Case{true, nullptr, s900}, Case{true, s500, s900}, Case{true, s1000, s1000}}) {
        s500->setHealthSilently(c.nearestDead ? 0.0f : health);
        inEveryOrder({s500, s900, s1000, s1300, s1700}, [&](const Selection& targets, const std::vector<Sob*>& order) {
            EXPECT_EQ(findBestTarget(*bombers.getFirstShip(), targets, c.preferred), c.expected)
                << "nearest dead " << c.nearestDead << ", expected at place "
                << std::ranges::find(order, c.expected) - order.begin();
        });
    }
    s500->setHealthSilently(health);
}

// Two frigates in one band of priority, the far one two bands of distance behind. One that a friend is boarding loses
// to the other, whether it is the nearer or the preferred one, and in either order of the list.
TEST(Attacking, ATargetThatAFriendIsCapturingLosesToOneFurtherInItsBandOfPriority) {
    TestGame game;
    Squadron& bombers = startWithPassiveBombers(game);
    Sob* near = preyAhead(game, bombers, "Drk_BoardingFrigate", 2500);
    Sob* far = preyAhead(game, bombers, "Drk_BoardingFrigate", 3300);
    Ship& boarder = *game.spawn("Kor_BoardingFrigate", 0, {0, 0, -3000}, 1).getFirstShip();
    struct Case {
        Sob* captured;
        const Sob* preferred;
        const Sob* expected;
    };
    for (const Case& c : {Case{nullptr, nullptr, near}, Case{near, nullptr, far}, Case{far, nullptr, near},
                          Case{nullptr, far, far}, Case{near, near, far}, Case{far, far, near}}) {
        if (c.captured)
            ASSERT_TRUE(c.captured->asShip()->getCaptureManager()->registerShip(boarder));
        for (Sob* first : {near, far}) {
            Selection targets;
            targets.add(first);
            targets.add(first == near ? far : near);
            EXPECT_EQ(findBestTarget(*bombers.getFirstShip(), targets, c.preferred), c.expected)
                << "near captured " << (c.captured == near) << ", far captured " << (c.captured == far)
                << ", far preferred " << (c.preferred == far) << ", near first " << (first == near);
        }
        if (c.captured)
            c.captured->asShip()->getCaptureManager()->unregisterShip(boarder);
    }
}

TEST(Attacking, AnOrderNamingWhatNobodyCanAttackIsLeftUndone) {
    TestGame game;
    game.start(R"(addSphere("Home", {0, 0, 3000}, 500))");
    Squadron& bombers = game.spawn("Kor_Bomber", 0);
    Selection volumes = game.universe().getAwakeTypeList(SobType::Volume);
    volumes.addSelection(game.universe().getSleepingTypeList(SobType::Volume));
    ASSERT_THAT(volumes, SizeIs(1));
    sendAttackOrder(only(bombers), volumes, false, 0, true);
    ASSERT_TRUE(game.run(5s));
    EXPECT_LT(bombers.getPosition().length(), 100.0f);
}

// What has no owner is fair game, as is an enemy that is seen; one's own ships are not.
TEST(Attacking, ATargetIsALivingShipInSightThatIsNotOnesOwnEvenWithoutAnOwner) {
    TestGame game;
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Ship& enemy = *game.spawn("Drk_Collector", 1, {0, 300, 300}).getFirstShip();
    Ship& own = *game.spawn("Kor_Collector", 0, {0, 300, -300}).getFirstShip();
    Ship& ownerless = *game.spawn("Drk_Collector", 1, {300, 300, 0}).getFirstShip();
    ownerless.setOwner(nullptr);
    ASSERT_TRUE(game.run(2s));
    ASSERT_TRUE(fighters.getActiveCommand());
    const Command& command = *fighters.getActiveCommand();
    EXPECT_TRUE(command.isValidTarget(enemy));
    EXPECT_FALSE(command.isValidTarget(own));
    EXPECT_TRUE(command.isValidTarget(ownerless));
    enemy.setHealth(0.0f);
    EXPECT_FALSE(command.isValidTarget(enemy));
}

// A ship that has just appeared is known to the other players only from their next sensor pass, at most eight steps
// later. A player's attack on it before then is given up at its first step, as the player could not have picked it; a
// script's attack needs no sight of its target.
TEST(Attacking, APlayersOrderWaitsForItsTargetToBeSeenAndAScriptsDoesNot) {
    struct Case {
        const char* giver;
        int stepsFirst;
        bool attacks;
    };
    const Case cases[] = {{"player", 0, false}, {"player", 8, true}, {"script", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.giver << " after " << c.stepsFirst << " steps");
        TestGame game;
        game.start();
        Squadron& fighters = game.spawn("Kor_Fighter", 0);
        Squadron& prey = game.spawn("Drk_Collector", 1, {0, 0, 2000});
        prey.setTactics(TacticsType::Passive);
        game.step(c.stepsFirst);
        EXPECT_EQ(prey.getFirstShip()->getVisibility().isSeenBy(0), c.stepsFirst > 0);
        if (std::string_view(c.giver) == "player")
            sendAttackOrder(only(fighters), prey.getShips(), false, 0, true);
        else
            fighters.attack(prey.getShips(), CommandOrigin::Script);
        game.step(3);
        EXPECT_EQ(fighters.isDoing(CommandType::Attack), c.attacks);
    }
}

// An attack is forced when any of its targets is a friend's or nobody's, wherever in the list it comes: after a run of
// the enemy's ships, amid them, or first. An alliance made later makes the same list a forced one.
TEST(Attacking, AnAttackIsForcedByAnyTargetOfAFriendOrOfNobody) {
    TestGame game;
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Sob* enemy = game.spawn("Drk_Collector", 1, {0, 300, 300}).getFirstShip();
    Sob* enemyScout = game.spawn("Drk_Scout", 1, {-300, 300, 300}).getFirstShip();
    Sob* own = game.spawn("Kor_Collector", 0, {0, 300, -300}).getFirstShip();
    Ship* ownerless = game.spawn("Drk_Collector", 1, {300, 300, 0}).getFirstShip();
    ownerless->setOwner(nullptr);
    ASSERT_TRUE(game.run(2s));
    const auto forced = [&](std::initializer_list<Sob*> sobs) {
        Selection targets(Selection::Untracked);
        for (Sob* sob : sobs)
            targets.append(sob);
        return AttackCommand(fighters, targets, CommandOrigin::Game, {}).isForcedAttack();
    };
    struct Case {
        std::initializer_list<Sob*> targets;
        bool forced;
    };
    const Case cases[] = {
        {{}, false},
        {{enemy, enemyScout, enemy}, false},
        {{enemy, enemy, own}, true},
        {{enemy, enemyScout, own, enemy}, true},
        {{own, enemy}, true},
        {{enemy, ownerless}, true},
        {{ownerless}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forced(c.targets), c.forced) << c.targets.size() << " targets";
    AllianceManager::instance().formAlliance(0, 1);
    AllianceManager::instance().formAlliance(1, 0);
    EXPECT_TRUE(forced({enemy, enemyScout}));
}

// A judge of a long run remembers the last owner and type it met: whichever of them take turns, and after an alliance
// has changed, it must answer as the plain question does. A rock in sight is of a family that no one may attack.
TEST(Attacking, AJudgeOfManyTargetsAnswersAsTheQuestionForEachDoes) {
    TestGame game;
    game.start(R"(addAsteroid("Asteroid_2", {300, -300, 0}, 100, 0, 0, 0, 0))");
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Ship& enemy = *game.spawn("Drk_Collector", 1, {0, 300, 300}).getFirstShip();
    Ship& otherType = *game.spawn("Drk_Scout", 1, {-300, 300, 300}).getFirstShip();
    Ship& own = *game.spawn("Kor_Collector", 0, {0, 300, -300}).getFirstShip();
    Ship& ownOfEnemyType = *game.spawn("Drk_Collector", 0, {0, -300, -300}).getFirstShip();
    Ship& ownerless = *game.spawn("Drk_Collector", 1, {300, 300, 0}).getFirstShip();
    Ship& dead = *game.spawn("Drk_Collector", 1, {-300, 300, 0}).getFirstShip();
    ownerless.setOwner(nullptr);
    const Sob& rock = *game.universe().getAwakeTypeList(SobType::Asteroid).front();
    ASSERT_TRUE(game.run(2s));
    dead.setHealth(0.0f);
    ASSERT_TRUE(fighters.getActiveCommand());
    const Command& command = *fighters.getActiveCommand();
    const std::vector<const Sob*> run = {&enemy,     &otherType, &own,       &enemy, &ownOfEnemyType,
                                         &ownerless, &rock,      &dead,      &dead,  &own,
                                         &own,       &otherType, &ownerless, &rock,  &enemy};
    const auto judged = [&] {
        Command::TargetJudge judge(command.getTargetTest());
        std::vector<bool> answers;
        for (const Sob* sob : run)
            answers.push_back(judge(*sob));
        return answers;
    };
    // The first `count` in one walk, which asks ahead of the judging; a verdict not set stays 2.
    const auto judgedTogether = [&](std::size_t count) {
        std::vector<std::uint8_t> verdicts(count, 2);
        Command::TargetJudge(command.getTargetTest()).judgeEach(std::span(run).first(count), verdicts);
        return verdicts;
    };
    const auto asked = [&] {
        std::vector<bool> answers;
        for (const Sob* sob : run)
            answers.push_back(command.isValidTarget(*sob));
        return answers;
    };
    const auto askedAsVerdicts = [&](std::size_t count) {
        const std::vector<bool> answers = asked();
        return std::vector<std::uint8_t>(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(count));
    };
    // A walk asks ahead only while the list reaches that far, so every length counts: none, shorter than either
    // distance ahead, just as long, and longer.
    const auto expectEveryWalkAsAsked = [&] {
        for (std::size_t count = 0; count <= run.size(); ++count)
            EXPECT_EQ(judgedTogether(count), askedAsVerdicts(count)) << count << " targets";
    };
    EXPECT_EQ(judged(), asked());
    expectEveryWalkAsAsked();
    EXPECT_EQ(std::ranges::count(asked(), true), 7);
    AllianceManager::instance().formAlliance(0, 1);
    AllianceManager::instance().formAlliance(1, 0);
    ASSERT_TRUE(AllianceManager::areAllied(0, 1));
    EXPECT_EQ(judged(), asked());
    expectEveryWalkAsAsked();
    EXPECT_EQ(std::ranges::count(asked(), true), 2);  // what has no owner
}

// Once its target is gone from space, the attack and its style each drop from their lists what is no longer a target,
// and keep the rest in their order. Those that leave stay in the world and on every list until the lists are judged.
TEST(Attacking, ATargetGoneTakesFromTheListsJustTheTargetsThatAreNoLongerValid) {
    TestGame game;
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    fighters.setTactics(TacticsType::Passive);
    Selection targets;
    float x = -1200.0f;
    for (const char* type : {"Drk_Collector", "Drk_Scout", "Drk_Collector", "Drk_Scout", "Drk_Collector"})
        targets.add(spawnPrey(game, type, {x += 400.0f, 0, 2500}, 1).getFirstShip());
    sendAttackOrder(only(fighters), targets, false, 0, true);
    const auto attack = [&] { return dynamic_cast<const AttackCommand*>(fighters.getActiveCommand()); };
    ASSERT_TRUE(game.runUntil(
        [&] {
            return attack() && attack()->getEngagedTarget() && styleOf(fighters) &&
                   styleOf(fighters)->getCurrentTarget();
        },
        60s));
    ASSERT_EQ(attack()->getTargets().size(), targets.size());
    Selection kept;  // neither side's current target
    for (Sob* target : targets) {
        const bool current = target == attack()->getEngagedTarget() || target == styleOf(fighters)->getCurrentTarget();
        if (!current && kept.size() < 2)
            kept.add(target);
        else
            target->setInHyperspace(true);
    }
    game.step(2);

    ASSERT_TRUE(attack());
    EXPECT_TRUE(attack()->getTargets().equals(kept));
    ASSERT_TRUE(styleOf(fighters));
    EXPECT_TRUE(styleOf(fighters)->getTargets().equals(kept));
}

TEST(Attacking, ABigShipMovesOnRequestWhileItFiresUntilItLeavesTheFight) {
    for (const char* type : {"Kor_BeamFrigate", "Kor_BoardingFrigate"}) {
        TestGame game;
        game.start();
        Squadron& frigate = game.spawn(type, 0);
        Squadron& prey = spawnPrey(game, "Drk_Collector", {0, 0, 2000});
        prey.getFirstShip()->setInvulnerable(true);
        sendAttackOrder(only(frigate), prey.getShips(), false, 0, true);
        game.run(2s);

        const vector3 away{0, 0, -6000};
        sendMoveOrder(only(frigate), away, frigate.getPosition(), 0, false, true);
        game.run(2s);
        EXPECT_TRUE(frigate.isDoing(CommandType::Attack)) << type;
        ASSERT_TRUE(game.runUntil([&] { return frigate.isDoing(CommandType::Move); }, 90s)) << type;
        EXPECT_THAT(frigate.getCommandDestination(), IsNear(away));
    }
}

TEST(Attacking, AStyleClimbsAboveItsTargetOrMovesRoundItWhenItsScriptSaysSo) {
    const auto placeAfterAWhile = [](const std::string& data) {
        TestGame game;
        game.writeData("scripts/attack/movetotargetandshoot.lua",
                       "AttackStyleName = MoveToTargetAndShoot Data = {howToBreakFormation = BreakImmediately, " +
                           data + "}");
        game.start();
        Squadron& frigate = game.spawn("Kor_BoardingFrigate", 0, {0, 0, -1000});
        Squadron& prey = spawnPrey(game, "Drk_Collector", {});
        prey.getFirstShip()->setInvulnerable(true);
        sendAttackOrder(only(frigate), prey.getShips(), false, 0, true);
        game.run(20s);
        return frigate.getPosition();
    };
    EXPECT_THAT(placeAfterAWhile(""), IsNear(vector3{0, 0, -1000}, 50));
    EXPECT_GT(placeAfterAWhile("tryToGetAboveTarget = 1").y, 150);
    const vector3 moved =
        placeAfterAWhile("RandomActions = {{Type = MoveRoundTarget, Weighting = 1, minParam = 1, maxParam = 1}}");
    EXPECT_GT(distance(moved, {0, 0, -1000}), 50);
}

TEST(Attacking, AnAttackMoveFightsWhatItMeetsAndGoesOn) {
    TestGame game;
    game.start();
    Squadron& fighters = game.spawn("Kor_Fighter", 0);
    spawnPrey(game, "Drk_Scout", {1000, 0, 8000}, 1);
    const vector3 goal{0, 0, 14000};
    sendMoveOrder(only(fighters), goal, {}, 0, true, true);
    ASSERT_TRUE(game.runUntil([&] { return fighters.isDoing(CommandType::Attack); }, 60s));
    expectToSurviveASave(game);
    EXPECT_TRUE(game.runUntil([&] { return distance(game.squadron("Kor_Fighter").getPosition(), goal) < 200; }, 120s));
    EXPECT_TRUE(game.player(1).getOwnedShips().empty());
}

TEST(Guarding, FollowsBeatsOffAnAttackerRegroupsAndEndsWithItsCharge) {
    TestGame game;
    game.start();
    sendGuardOrder(only(game.spawn("Kor_Fighter", 0, {-3000, 0, 0})), game.spawn("Kor_Collector", 0).getShips(), 0,
                   true);
    sendMoveOrder(only(game.squadron("Kor_Collector")), {0, 0, 3000}, {}, 0, false, true);
    const auto isClose = [&] {
        return distance(game.squadron("Kor_Fighter").getPosition(), game.squadron("Kor_Collector").getPosition()) < 800;
    };
    game.run(30s);
    EXPECT_TRUE(isClose());

    Squadron& raider = spawnPrey(game, "Drk_Scout", {0, 0, 6000}, 1);
    sendAttackOrder(only(raider), game.squadron("Kor_Collector").getShips(), false, 1, true);
    ASSERT_TRUE(game.runUntil([&] { return styleOf(game.squadron("Kor_Fighter")) != nullptr; }, 60s));
    expectToSurviveASave(game);
    ASSERT_TRUE(game.runUntil([&] { return game.player(1).getOwnedShips().empty(); }, 120s));
    game.run(30s);
    EXPECT_TRUE(isClose());
    EXPECT_THAT(game.squadron("Kor_Fighter").getFormations(), SizeIs(1));
    EXPECT_TRUE(game.squadron("Kor_Fighter").isDoing(CommandType::Guard));

    game.squadron("Kor_Collector").setHealth(0);
    EXPECT_TRUE(game.runUntil([&] { return game.squadron("Kor_Fighter").isDoing(CommandType::Idle); }, 10s));
}

TEST(Capturing, TakesAShipAndLetsGo) {
    TestGame game;
    game.start();
    Squadron& boarder = game.spawn("Kor_BoardingFrigate", 0);
    sendCaptureOrder(only(boarder), spawnPrey(game, "Drk_Refinery", {0, 0, 3000}).getFirstShip()->getSobID(), 0, true);
    ASSERT_TRUE(game.runUntil([&] { return boarder.getFirstShip()->isLatched(); }, 90s));
    expectToSurviveASave(game);
    ASSERT_TRUE(game.runUntil([&] { return game.squadron("Drk_Refinery").getPlayerIndex() == 0; }, 90s));
    game.run(1s);
    EXPECT_FALSE(game.squadron("Kor_BoardingFrigate").isDoing(CommandType::Capture));
    EXPECT_FALSE(game.squadron("Kor_BoardingFrigate").getFirstShip()->isLatched());
}

// A boarding that cannot go on lets go of the ship; the player hears of it only when the ship was lost, not when it
// became a friend.
TEST(Capturing, LetsGoOfAShipThatDiesOrBecomesAFriendAndSaysSoOnlyForTheDead) {
    struct Case {
        const char* name;
        std::function<void(Squadron& prey)> change;
        std::size_t failures;
    };
    const Case cases[] = {
        {"the ship dies", [](Squadron& prey) { prey.setHealth(0); }, 1},
        {"its side becomes an ally",
         [](Squadron&) {
             AllianceManager::instance().formAlliance(0, 1);
             AllianceManager::instance().formAlliance(1, 0);
         },
         0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TestGame game;
        game.start();
        Squadron& boarder = game.spawn("Kor_BoardingFrigate", 0);
        Squadron& prey = spawnPrey(game, "Drk_Refinery", {0, 0, 3000});
        sendCaptureOrder(only(boarder), prey.getFirstShip()->getSobID(), 0, true);
        ASSERT_TRUE(game.runUntil([&] { return boarder.getFirstShip()->isLatched(); }, 90s));

        EventLog failed(&GameEvent_ShipCaptureFailed::capturer);
        each.change(prey);
        EXPECT_TRUE(game.runUntil([&] { return !boarder.isDoing(CommandType::Capture); }, 5s));
        game.run(1s);
        EXPECT_EQ(failed.values.size(), each.failures);
        EXPECT_FALSE(boarder.getFirstShip()->isLatched());
    }
}

// A second order to take the same ship leaves the boarding as it is; another order ends it and lets go.
TEST(Capturing, KeepsItsHoldThroughASecondOrderForTheSameShipAndLetsGoForAnother) {
    TestGame game;
    game.start();
    Squadron& boarder = game.spawn("Kor_BoardingFrigate", 0);
    const SobID prey = spawnPrey(game, "Drk_Refinery", {0, 0, 3000}).getFirstShip()->getSobID();
    sendCaptureOrder(only(boarder), prey, 0, true);
    ASSERT_TRUE(game.runUntil([&] { return boarder.getFirstShip()->isLatched(); }, 90s));
    const Command* boarding = boarder.getActiveCommand();

    sendCaptureOrder(only(boarder), prey, 0, true);
    game.run(1s);
    EXPECT_EQ(boarder.getActiveCommand(), boarding);
    EXPECT_TRUE(boarder.getFirstShip()->isLatched());

    sendMoveOrder(only(boarder), {0, 0, -2000}, {}, 0, false, true);
    game.run(1s);
    EXPECT_FALSE(boarder.isDoing(CommandType::Capture));
    EXPECT_FALSE(boarder.getFirstShip()->isLatched());
}

TEST(Salvaging, TowsAShipHome) {
    TestGame game;
    game.start();
    game.spawn("Kor_Carrier", 0, {0, 0, -4000}).setTactics(TacticsType::Passive);
    Squadron& tug = game.spawn("Kor_Collector", 0);
    const Ship& wreck = *spawnPrey(game, "Drk_Collector", {0, 0, 2000}).getFirstShip();
    sendSalvageOrder(only(tug), wreck.getSobID(), 0, true);
    ASSERT_TRUE(game.runUntil([&] { return wreck.getLatchedObject() == tug.getFirstShip(); }, 90s));
    EXPECT_TRUE(tug.isDoing(CommandType::Dock));
    expectToSurviveASave(game);
    EXPECT_TRUE(game.runUntil([&] { return game.player(1).getOwnedShips().empty(); }, 180s));
    EXPECT_TRUE(
        game.runUntil([&] { return !game.squadron("Kor_Collector").getCommandOfType(CommandType::Salvage); }, 90s));
}

TEST(MineLaying, FillsTheBoxAndReplacesWhatIsLost) {
    TestGame game;
    game.start();
    const vector3 centre{0, 0, 1500};
    const float spacing = ITweak::i()->mineLayingInfo.mineSpacing;
    sendLayMinesOrder(only(game.spawn("Kor_Minelayer", 0, {}, 1)), centre, {0, 0, 9000},
                      centre + vector3(spacing, 0, 0), 0);
    const auto mines = [&] { return game.universe().getAwakeTypeList(SobType::Missile).size(); };
    ASSERT_TRUE(game.runUntil([&] { return mines() == 1; }, 60s));
    expectToSurviveASave(game);
    ASSERT_TRUE(game.runUntil([&] { return mines() == 3; }, 60s));

    game.universe().getAwakeTypeList(SobType::Missile).front()->kill(KillReason::Retired);
    game.step(2);
    EXPECT_EQ(mines(), 2u);
    EXPECT_TRUE(game.runUntil([&] { return mines() == 3; }, 60s));
}

TEST(MineLaying, FieldsAreWalkedBackAndForthAndSharedOut) {
    TestGame game;
    game.launch();
    const float half = ITweak::i()->mineLayingInfo.mineSpacing / 2;
    EXPECT_THAT(layMineBox({}, {}, {half, half, 0}, 1),
                ElementsAre(ElementsAre(vector3{half, half, 0}, vector3{half, -half, 0}, vector3{-half, -half, 0},
                                        vector3{-half, half, 0})));
    EXPECT_THAT(layMineBox({}, {}, {9 * half, 0, 0}, 3), ElementsAre(SizeIs(4), SizeIs(3), SizeIs(3)));
    EXPECT_THAT(layMineBox({}, {}, {2 * half, 0, 0}, 5), ElementsAre(SizeIs(1), SizeIs(2)));
    EXPECT_THAT(layMineSphere({}, 500, 1, 1), ElementsAre(SizeIs(6)));
    EXPECT_THAT(layMineSphere({}, 1500, 1, 1), ElementsAre(SizeIs(12)));
    EXPECT_EQ(layMineSphere({}, 2000, 100, 1), layMineSphere({}, 2000, -1, 1));
}

// An attack that ends regroups the squadron: fighters broken up into pairs gather into one formation of every ship, in
// the squadron's order; a squadron that is one formation already keeps it. Either way the move takes that formation.
TEST(Attacking, AMoveOrderGathersTheBrokenUpFightersIntoOneFormationAndKeepsAWholeOne) {
    for (const int ships : {0, 1}) {  // a whole squadron, and a lone fighter
        TestGame game;
        game.start();
        Squadron& attackers = game.spawn("Kor_Fighter", 0, {}, ships);
        Squadron& prey = spawnPrey(game, "Drk_Collector", {0, 0, 2500});
        prey.getFirstShip()->setInvulnerable(true);
        sendAttackOrder(only(attackers), prey.getShips(), false, 0, true);
        const bool brokenUp = attackers.getShipCount() > 1;
        ASSERT_TRUE(game.runUntil(
            [&] {
                return attackers.isDoing(CommandType::Attack) && styleOf(attackers) &&
                       (!brokenUp || attackers.getFormations().size() > 1);
            },
            60s))
            << ships;
        const std::uint32_t before = attackers.getFirstFormation()->getSobID().getId();  // a freed slot is reused

        const vector3 away{0, 0, -6000};
        sendMoveOrder(only(attackers), away, attackers.getPosition(), 0, false, true);
        ASSERT_TRUE(game.runUntil([&] { return attackers.isDoing(CommandType::Move); }, 10s)) << ships;
        ASSERT_THAT(attackers.getFormations(), SizeIs(1)) << ships;
        const Formation& formation = *attackers.getFirstFormation();
        EXPECT_TRUE(formation.getShips().equals(attackers.getShips())) << ships;
        for (const Sob* ship : attackers.getShips())
            EXPECT_EQ(ship->asShip()->getFormation(), &formation) << ships;
        EXPECT_EQ(formation.getSobID().getId() == before, !brokenUp) << ships;
        EXPECT_TRUE(formation.isDoing(FormationCommandKind::Move)) << ships;
        EXPECT_TRUE(game.runUntil([&] { return distance(attackers.getPosition(), away) < 500; }, 120s)) << ships;
    }
}
