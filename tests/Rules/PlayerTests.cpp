/*
 * Plays small games and checks what belongs to a player: resources, squadrons and their counts,
 * alliances, team colours, and the points that follow ships or squadrons. A test starts its own
 * game, changes the state directly, then steps it or saves and loads it to see what holds. Loading
 * replaces the game's objects, so squadrons, players and registries are looked up again afterwards
 * and not used through earlier references. Alliances, settings and colours are shared instances,
 * asked for once the game has started.
 */
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/TeamColour.h"
#include "Rules/TeamColourRegistry.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Sob/Static/SobStatic.h"
#include "Squadron/DynamicPoint.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"
#include "Support/MathMatchers.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

TEST(Players, OnlyHardComputersGetABonusAndOnlyOnWhatTheyGather) {
    TestGame game;
    game.start();
    GameSettings::i()->setComputerSlot(1, 1, 1, u"Hard", 0, 3);
    // The slot was changed after the game had started, so the player is made to look at its
    // settings again.
    game.player(1).postLoad();
    // Empties the purse first, so that the result is this one gain alone, in raw fixed-point
    // units.
    const auto gain = [&](int index, ResourceReason reason) {
        game.player(index).setResourceUnitsRaw(0);
        game.player(index).addResourceUnits(kOneRU, reason);
        return game.player(index).getResourceUnitsRaw();
    };
    // The bonus shows here only. The same player's refunds and transfers, and the human's harvest,
    // come out as they went in.
    EXPECT_EQ(gain(1, ResourceReason::Harvested), 1433);
    EXPECT_EQ(gain(1, ResourceReason::Refund), kOneRU);
    EXPECT_EQ(gain(1, ResourceReason::Transfer), kOneRU);
    EXPECT_EQ(gain(0, ResourceReason::Harvested), kOneRU);

    // The purse still holds the one unit from the last gain, so this would go over the limit and
    // must stop at it.
    game.player(0).addResourceUnits(toFixedRU(kMaxWholeRU), ResourceReason::Refund);
    EXPECT_EQ(game.player(0).getResourceUnits(), kMaxWholeRU);
}

TEST(Players, ATransferredSquadronStaysAwakeOrAsleepAndSurvivesALoad) {
    TestGame game;
    game.start();
    Squadron& awake = game.spawn("Kor_Fighter", 0);
    Squadron& asleep = game.spawn("Kor_Carrier", 0, {0, 0, 3000});
    asleep.putToSleep();
    // Counted before the transfer and the load, after which this reference must not be used.
    const std::size_t fighters = awake.getShipCount();
    game.player(0).transferSquadron(awake, game.player(1));
    game.player(0).transferSquadron(asleep, game.player(1));
    game.saveAndLoad();

    // Awake and sleeping squadrons are kept in separate lists; a transfer must clear both on the
    // giver's side and fill the matching ones on the other.
    EXPECT_TRUE(game.player(0).getOwnedShips().empty());
    EXPECT_TRUE(game.player(0).getSleepingSquadrons().empty());
    EXPECT_EQ(game.player(1).getOwnedShips().size(), fighters);
    EXPECT_EQ(game.player(1).getSleepingShips().size(), 1u);
    EXPECT_EQ(game.squadron("Kor_Carrier").getPlayerIndex(), 1);
    EXPECT_NE(game.universe().getSOBGroupManager().find("Player_Ships1"), nullptr);
}

TEST(Players, AKilledPlayerLosesEveryShip) {
    TestGame game;
    game.start();
    game.spawn("Kor_Fighter", 1);
    // One squadron is asleep, so a kill that went through the awake list alone would leave it
    // behind.
    game.spawn("Kor_Scout", 1, {0, 0, 500}).putToSleep();
    game.player(1).killPlayer();
    // The ships are looked for after two steps and not straight after the kill.
    game.step(2);
    EXPECT_FALSE(game.player(1).isAlive());
    EXPECT_TRUE(game.universe().getSquadrons().empty());
}

TEST(Players, TheSquadronCountsFollowEveryTypeAwakeOrAsleepAsTheyComeAndGoAndAfterALoad) {
    TestGame game;
    game.start();
    // Counts the squadrons afresh from both lists and holds the player's own counts against that.
    // It returns how many different type keys it met, so that a caller can tell that the recount
    // did not run over empty lists.
    const auto expectCounts = [&](const char* when) {
        const Player& player = game.player(0);
        std::map<int, int> byFamily;
        std::map<int, int> byShipType;
        std::map<std::uint32_t, int> byTypeKey;
        for (const SquadronList* squadrons : {&player.getOwnedSquadrons(), &player.getSleepingSquadrons()}) {
            for (const Squadron* squadron : *squadrons) {
                ++byTypeKey[squadron->getTypeKey()];
                const SobStatic* type = SobStatic::findOrLoadById(SobType::Ship, squadron->getTypeKey());
                // A key that names no type has no family or ship type either, so it is counted by
                // key only.
                if (!type)
                    continue;
                ++byFamily[type->getUnitCapsFamily()];
                ++byShipType[type->getUnitCapsShipType()];
            }
        }
        // The family and the ship type are asked for one at a time, with kNoFamily in the place of
        // the other.
        for (const auto& [family, count] : byFamily)
            EXPECT_EQ(player.countSquadrons(family, kNoFamily).ofFamily, count) << when << ", family " << family;
        for (const auto& [shipType, count] : byShipType)
            EXPECT_EQ(player.countSquadrons(kNoFamily, shipType).ofShipType, count) << when << ", type " << shipType;
        for (const auto& [typeKey, count] : byTypeKey)
            EXPECT_EQ(player.countSquadronsOfTypeKey(typeKey), count) << when << ", key " << typeKey;
        EXPECT_EQ(player.countSquadronsOfTypeKey(VkrIdentify::hash("Kor_Nothing")), 0) << when;
        return byTypeKey.size();
    };
    // Types in runs and mixed, so that each is met again after another.
    std::vector<Squadron*> squadrons;
    // Three scouts, two fighters and a carrier, set 800 apart along x so that they do not start on
    // top of each other.
    for (const char* type : {"Kor_Scout", "Kor_Scout", "Kor_Fighter", "Kor_Scout", "Kor_Carrier", "Kor_Fighter"})
        squadrons.push_back(&game.spawn(type, 0, {static_cast<float>(squadrons.size()) * 800.0f, 0, 0}));
    squadrons[4]->putToSleep();
    EXPECT_EQ(expectCounts("spawned"), 3u);
    {
        // A squadron without ships keeps a key that names no type; it counts by that key alone.
        Squadron keyless;
        Player& player = game.player(0);
        player.getSleepingSquadrons().add(&keyless);
        // Added straight to the list and not through a transfer, and the count must follow all the
        // same.
        EXPECT_EQ(player.countSquadronsOfTypeKey(keyless.getTypeKey()), 1);
        EXPECT_EQ(expectCounts("with a keyless squadron"), 4u);
    }
    // Nobody took the squadron off the list; its end with the block above has to do that, and the
    // count falls from 4 keys back to 3.
    EXPECT_EQ(expectCounts("keyless squadron gone"), 3u);

    // The keys are read now because these two squadrons will be gone once their ships are lost.
    const std::uint32_t scout = squadrons[0]->getTypeKey();
    const std::uint32_t fighter = squadrons[2]->getTypeKey();
    squadrons[0]->setHealth(0.0f);
    squadrons[2]->setHealth(0.0f);
    const Player& player = game.player(0);
    // Losing a ship takes time, so the game runs until one of the two fighters is left, for ten
    // seconds at most.
    EXPECT_TRUE(game.runUntil([&] { return player.countSquadronsOfTypeKey(fighter) == 1; }, 10s));
    EXPECT_EQ(player.countSquadronsOfTypeKey(scout), 2) << "a lost scout is gone";
    EXPECT_EQ(expectCounts("after losses"), 3u);
    game.saveAndLoad();
    EXPECT_EQ(expectCounts("loaded"), 3u);
}

TEST(Alliances, TakeAnOfferFromEachSideAndEndForBoth) {
    TestGame game;
    game.start();
    AllianceManager& alliances = AllianceManager::instance();
    // The first call is only an offer: it leaves a notice and allies nobody until the other side
    // makes the same call.
    alliances.formAlliance(1, 0);
    EXPECT_FALSE(alliances.areAllied(0, 1));
    ASSERT_TRUE(alliances.hasNotices());
    EXPECT_EQ(alliances.popNotice().kind, AllianceNotice::Kind::Offered);

    alliances.formAlliance(0, 1);
    EXPECT_TRUE(alliances.areAllied(1, 0));
    EXPECT_TRUE(alliances.isSharingVision(1, 0));
    // Numbers that belong to no player are not allied, not even with themselves.
    EXPECT_FALSE(alliances.areAllied(-1, -1));

    alliances.breakAlliance(1, 0);
    // Either side may end it for both. What is left is the player's own bit, since players count
    // among their own allies.
    EXPECT_EQ(game.player(0).getAllies(), playerBit(0));
    EXPECT_EQ(game.player(1).getSharedVision(), playerBit(1));
    ASSERT_TRUE(alliances.hasNotices());
    EXPECT_EQ(alliances.popNotice().kind, AllianceNotice::Kind::Broken);
}

TEST(Alliances, ABlockOnOneMachineChangesNothingThatOthersWouldNot) {
    // Plays the same offers with and without the block and returns the checksum of the game. The
    // notice may differ between the two, but a differing checksum would mean that machines in one
    // game drift apart.
    const auto play = [](bool blocked) {
        TestGame game;
        game.start();
        AllianceManager::instance().setBlocked(1, blocked);
        AllianceManager::instance().formAlliance(0, 1);
        AllianceManager::instance().formAlliance(1, 0);
        EXPECT_EQ(AllianceManager::instance().hasNotices(), !blocked);
        return game.checksum();
    };
    EXPECT_EQ(play(true), play(false));
}

TEST(Alliances, OnlyAlliesAreGivenThingsAndNoMoreThanTheGiverHas) {
    TestGame game;
    game.start();
    AllianceManager& alliances = AllianceManager::instance();
    Squadron& gift = game.spawn("Kor_Fighter", 0);
    // One raw step short of 301, so the whole units to be given are 300.
    game.player(0).setResourceUnitsRaw(toFixedRU(301) - 1);
    game.player(1).setResourceUnitsRaw(0);
    const auto give = [&] {
        // Asks for 500, more than the giver has, and passes the giver's own list, which shrinks as
        // its squadrons change hands.
        alliances.executeAllianceOrder(AllianceOrderKind::Give, 0, 1, 500, &game.player(0).getOwnedSquadrons());
    };

    // They are not allied yet, so neither the units nor the squadron may move.
    give();
    EXPECT_EQ(game.player(1).getResourceUnits(), 0);
    EXPECT_EQ(gift.getPlayerIndex(), 0);

    alliances.formAlliance(0, 1);
    alliances.formAlliance(1, 0);
    give();
    EXPECT_EQ(game.player(1).getResourceUnits(), 300);
    EXPECT_EQ(gift.getPlayerIndex(), 1);

    // With a debt there is nothing to give. Handing over the balance as it stands would take 50
    // from the receiver.
    game.player(0).setResourceUnitsRaw(toFixedRU(-50));
    give();
    EXPECT_EQ(game.player(1).getResourceUnits(), 300);
}

TEST(TeamColours, SurviveALoadAndTravelInATable) {
    TestGame game;
    game.start();
    const std::int32_t handle = game.player(1).getTeamColourHandle();
    const vector4 teal(0.0f, 0.5f, 0.5f, 1.0f);
    TeamColourRegistry::instance()->getTeamColour(handle).setColours(teal, teal);
    game.saveAndLoad();

    TeamColourRegistry& colours = *TeamColourRegistry::instance();
    Scriptory carried;
    // Written out and read back, the colours become new entries beside the old ones. The old
    // handle therefore leads to a higher one, which loadedHandle() gives.
    colours.writeTeamColours(carried);
    colours.readTeamColours(carried);
    EXPECT_GT(colours.loadedHandle(handle), handle);
    EXPECT_EQ(colours.getTeamColour(colours.loadedHandle(handle)).getBaseColour(), teal);
    EXPECT_EQ(colours.loadedHandle(99), TeamColourRegistry::kNoHandle);
    // A handle that was never given out still yields a colour to draw with, only not this one.
    EXPECT_NE(colours.getTeamColour(99).getBaseColour(), teal);
}

TEST(DynamicPoints, FollowAShipOnceAFrameAndStayWhereItWasLast) {
    TestGame game;
    game.start();
    Squadron& squadron = game.spawn("Kor_AssaultFrigate", 0);
    Ship& ship = *squadron.getFirstShip();
    const matrix3 facingX = orientationFromHeading(vector3::unitX());
    // The ship faces along x, so an offset of 10 ahead in its own space lies at 100 + 10 = 110 in
    // the world.
    ship.teleport({100, 0, 0}, facingX);

    DynamicPoint ahead;
    ahead.setSob(&ship);
    ahead.setOffset({0, 0, 10});
    EXPECT_THAT(ahead.getPosition(), IsNear(vector3(110, 0, 0), 0.01f));
    ship.teleport({200, 0, 0}, facingX);
    // No frame has passed since the first question, so the answer stays the same although the ship
    // is now at 200.
    EXPECT_THAT(ahead.getPosition(), IsNear(vector3(110, 0, 0), 0.01f));
    // Changing the offset's space has the point worked out anew within the frame. The 10 now lies
    // along the world's z, from the ship's new place.
    ahead.setOffsetInBodySpace(false);
    EXPECT_THAT(ahead.getPosition(), IsNear(vector3(200, 0, 10), 0.01f));

    // After the steps below the ship is gone, and the point must answer from what it kept.
    ship.kill(KillReason::Retired);
    game.step(2);
    EXPECT_THAT(ahead.getPosition(), IsNear(vector3(200, 0, 10), 0.01f));
}

TEST(DynamicPoints, AreHeldInTheDirectionThatASquadronIsGoing) {
    TestGame game;
    game.start();
    Squadron& squadron = game.spawn("Kor_AssaultFrigate", 0);
    DynamicPoint ahead;
    ahead.setSquadron(squadron);
    ahead.setOffset({0, 0, 10});
    EXPECT_THAT(ahead.getPosition() - squadron.getPosition(), IsNear(vector3(0, 0, 10), 0.1f));

    // One step after the order the offset has already swung from z to x, so it goes by where the
    // squadron is heading.
    squadron.move({9000, 0, 0}, false, CommandOrigin::Script);
    game.step();
    EXPECT_THAT(ahead.getPosition() - squadron.getPosition(), IsNear(vector3(10, 0, 0), 0.1f));
}
