/*
 * Runs a small game on its own race data and checks how building and research are parsed, paid
 * for, held back, finished, cancelled and saved. The fixture's constructor writes the data files;
 * start() then loads them, funds player 0 and spawns the carrier whose build queue the tests
 * drive, so other data must be written before start(). Work reaches the queues either as an order,
 * which takes effect once the game steps, or by a direct call, which acts at once. Money is the
 * main witness, since payments are taken step by step and spent() measures them against a fixed
 * sum. The closing test uses no fixture and walks through the whole build and research data of
 * both races.
 */
#include "Debug/Debug.h"
#include "Net/Orders/OrderBuilders.h"
#include "Rules/Players/FamilyList.h"
#include "Rules/Players/Player.h"
#include "Rules/Production/BuildManager.h"
#include "Rules/Production/BuildQueue.h"
#include "Rules/Production/ResearchData.h"
#include "Rules/Production/ResearchManager.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/UnitCaps/UnitCaps.h"
#include "ScriptAPI/SimProxy.h"
#include "Ship/Ship.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"
#include "Sim/VkrIdentify.h"
#include "Squadron/Squadron.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <set>

using testing::ElementsAre;

namespace {

std::uint32_t id(std::string_view name) {
    return VkrIdentify::hash(name);
}

class Production : public testing::Test {
protected:
    static constexpr int kFortune = 100000;

    // Writes files but does not start the game, so a test can still replace any of them. The
    // numbers are chosen for the tests: the drone's 100 health times the Alloys factor of 1.5
    // gives 150, Insight has neither cost nor time, and Science needs a subsystem that the carrier
    // lacks at first.
    Production() {
        game.writeData("ship/kor_drone/kor_drone.ship", R"(
            dofilepath("data:scripts/shipbasics.lua")
            local ship = StartShipConfig()
            setModel(ship, 18, "Kor_Scout")
            strikeCraftClass(ship, 2)
            setHull(ship, 100, 0, 100)
            setFlight(ship, 300, 120, 2)
            ship.buildCost, ship.buildTime = 500, 20)");
        game.writeData("scripts/building and research/korvessan/build.lua", R"(
            Prefix = "Kor_"
            dofilepath("data:scripts/building and research/commonbuild.lua")
            offerShip("Drone", 61000))");
        game.writeData("scripts/building and research/korvessan/research.lua", R"(research = {
            {Name = "Alloys", Cost = 1000, Time = 10, UpgradeType = 0, UpgradeName = "maxhealth", UpgradeValue = 1.5,
             TargetType = 2, TargetName = "Kor_Drone"},
            {Name = "Insight", RequiredResearch = "Alloys"},
            {Name = "Optics", Cost = 100, Time = 10},
            {Name = "Sudden", Cost = 100, Time = 0},
            {Name = "Science", Cost = 100, Time = 10, RequiredSubSystems = "Research"}})");
    }

    // Must run before the helpers below are used: they dereference the carrier, and spent() counts
    // from the sum set here.
    void start() {
        game.start();
        player().setResourceUnitsRaw(toFixedRU(kFortune));
        game.spawn("Kor_Carrier", 0);
        game.step();
    }

    // These look their object up at each call instead of keeping a pointer, so a test can go on
    // using them after saveAndLoad().
    Player& player() { return game.player(0); }
    ResearchManager& research() { return player().getResearchManager(); }
    Ship& carrier() { return *game.squadron("Kor_Carrier").getFirstShip(); }
    BuildQueue& queue() { return *carrier().getBuildQueue(); }
    bool orderBuild(std::string_view type) { return sendBuildOrder(carrier().getSobID(), 0, id(type), {}); }
    void orderCancel(std::int32_t job) { sendCancelBuildOrder(carrier().getSobID(), 0, job); }
    int spent() { return kFortune - player().getResourceUnits(); }
    int squadronsOf(std::string_view type) { return SimProxy(player()).numSquadrons(id(type)); }
    // Dereferences the result unchecked, so the carrier must still have a free hardpoint that
    // takes this type.
    SubSystem& mount(std::string_view type) { return *carrier().getHardPointManager().deployOnFreeHardPoint(id(type)); }

    // Gives the numbers in queue order, so a test can see both which jobs exist and which goes
    // first.
    std::vector<std::int32_t> jobIds() {
        std::vector<std::int32_t> ids;
        for (const auto& job : queue().getJobs())
            ids.push_back(job->m_id);
        return ids;
    }

    TestGame game;
};

}  // namespace

// No operator binds tighter than another: "Optics|X&Y" is read as (Optics|X)&Y and fails on Y,
// while "X&Y|Optics" ends in Optics and holds. Brackets change that order. Blanks and case do not
// matter, an empty term or group holds, stray operators at the ends are passed over, and a group
// that is never closed does not count, so "Optics&(X" holds.
TEST_F(Production, RequirementsFoldFromLeftToRight) {
    start();
    research().grantResearch(id("Optics"));
    const std::pair<const char*, bool> cases[] = {
        {"", true},           {"!()", true},          {" op tics ", true},  {"Optics|X&Y", false},
        {"X&Y|Optics", true}, {"Optics|(X&Y)", true}, {"!X&Y", false},      {"!(X&Y)", true},
        {"&Optics&", true},   {"Optics!X", false},    {"Optics)&X", false}, {"Optics&(X", true}};
    for (const auto& [text, holds] : cases)
        EXPECT_EQ(Term::parse(text, Term::Type::Research).evaluate(player(), nullptr), holds) << text;
}

TEST_F(Production, AMisspeltFieldOrAResearchThatNoItemIsIsToldWithItsFile) {
    // Blanks vanish even inside a name, and a '!' is a negation only in front of one, so "D!E"
    // stays a single name.
    EXPECT_THAT(Term::names(" !(A | b c)&D!E "), ElementsAre("A", "bc", "D!E"));
    // Replaces the fixture's research, so Alloys, which the build list below asks for, no longer
    // exists here. "optics" does match Optics despite its case and must not be told.
    game.writeData("scripts/building and research/korvessan/research.lua", R"lua(research = {
        {Name = "Optics", Cots = 5}, {Name = "Lens", RequiredResearch = "optics & (Optcs | !Optics)"}})lua");
    game.writeData("scripts/building and research/korvessan/build.lua", R"(
        build = {{Type = Ship, ThingToBuild = "Kor_Drone", RequiredResearch = "Lens | Alloys",
                  RequiredShipSubsystems = "Research"}})");
    start();
    // The set drops repeated messages and sorts them, so the expected list is alphabetical and
    // says nothing about the order of the reports.
    std::set<std::string> told;
    for (const std::string& trace : game.reports.traces)
        if (trace.find("Korvessan\\") != std::string::npos)
            told.insert(trace.substr(trace.find("Korvessan\\")));
    EXPECT_THAT(told,
                ElementsAre("Korvessan\\build.lua: 'RequiredShipSubsystems' is no field of the item Kor_Drone, and "
                            "is ignored",
                            "Korvessan\\build.lua: Kor_Drone requires the research Alloys, which no research item "
                            "is called: it is never met",
                            "Korvessan\\research.lua: 'Cots' is no field of the item Optics, and is ignored",
                            "Korvessan\\research.lua: Lens requires the research Optcs, which no research item is "
                            "called: it is never met"));
}

TEST_F(Production, AThingToBuildThatNoTypeIsStopsTheGameWithTheFileOfItsList) {
    game.writeData("scripts/building and research/korvessan/build.lua", R"(
        build = {{Type = Ship, ThingToBuild = "Kor_Drnoe"}})");
    // The lists are read inside start(), so the error must come out of that call and carry both
    // the unknown name and the path of the list.
    EXPECT_THAT([&] { game.start(); },
                testing::ThrowsMessage<FatalError>(testing::AllOf(
                    testing::HasSubstr("Error: could not find static data for build data (Kor_Drnoe)\n    in "),
                    testing::HasSubstr("Korvessan\\build.lua"))));
}

TEST_F(Production, ResearchFinishesOnItsStepAndUpgradesOldAndNewShips) {
    start();
    game.spawn("Kor_Drone", 0, {3000, 0, 0});
    // Refused because the carrier has no Research subsystem yet.
    EXPECT_FALSE(research().startResearch(id("Science")));
    sendResearchOrder(id("Alloys"), 0);
    game.step();
    // Research that is already running cannot be started a second time.
    EXPECT_FALSE(research().startResearch(id("Alloys")));
    // A Time of 10 takes 100 steps. With the step above, these 49 and the 50 after loading make
    // 100 and Alloys is still open; the next step finishes it. The save in the middle must
    // therefore neither lose nor add a step.
    game.step(49);
    game.saveAndLoad();
    game.step(50);
    EXPECT_FALSE(research().hasDoneResearch("Alloys"));
    game.step();
    EXPECT_TRUE(research().hasDoneResearch("Alloys"));
    EXPECT_TRUE(research().hasDoneResearch("Insight")) << "what costs nothing is done as soon as it may be";
    // Insight was finished as well, but adds nothing to the 1000 for Alloys.
    EXPECT_EQ(spent(), 1000);

    EXPECT_EQ(game.squadron("Kor_Drone").getFirstShip()->getHealth(), 150.0f);
    // A drone that appears after the research must get the same 100 * 1.5 as the one that was
    // already flying.
    EXPECT_EQ(game.spawn("Kor_Drone", 0, {-3000, 0, 0}).getFirstShip()->getHealth(), 150.0f);
    // The upgrade names Kor_Drone as its target, so the carrier's factor stays at 1.
    EXPECT_EQ(carrier().getMultiplier(MultiplierType::MaxHealth), 1.0f);
}

// Every ship that joins the player meets the finished research, whose upgrade would stop the game if it named no kind.
TEST_F(Production, ASaveWhoseResearchNamesNoKindOfUpgradeOrTargetIsRefused) {
    start();
    research().grantResearch(id("Alloys"));
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    const std::vector<std::uint8_t> whole(data.stream().bytes().begin(), data.stream().bytes().end());

    for (const std::string member : {"m_TargetType", "m_UpgradeType"}) {
        // Each pass starts from the untouched bytes, so just one of the two members is wrong at a
        // time.
        std::vector<std::uint8_t> altered = whole;
        const std::string tag = member + ":";
        // The stream holds each member's name and a colon in front of its value. Stepping over the
        // tag puts the iterator on the value, which is overwritten in place, and also lets the
        // next search go on behind this match. memcpy is used because the value may lie at any
        // byte offset.
        for (auto at = altered.begin();
             (at = std::search(at, altered.end(), tag.begin(), tag.end())) != altered.end();) {
            at += static_cast<std::ptrdiff_t>(tag.size());
            constexpr std::int32_t kNoSuchKind = 7;
            std::memcpy(&*at, &kNoSuchKind, sizeof kNoSuchKind);
        }
        game.expectReport(member);
        EXPECT_THROW(game.match().load(game.files.write("crafted.sav", resealed(altered, SaveEncoding::Binary))),
                     Match::Error)
            << member;
    }
}

TEST_F(Production, OnlyTheHeadOfTheResearchQueueIsPaidFor) {
    start();
    const auto paid = [&](const char* name) { return research().findItem(id(name))->getMoneySpent(); };
    research().startResearch(id("Alloys"));
    research().startResearch(id("Optics"));
    game.step(2);
    // Two steps took 20400 in raw money units, 10200 each. Optics costs a tenth over the same
    // time, so its single step further down takes 1020.
    EXPECT_EQ(paid("Alloys"), 20400);
    EXPECT_EQ(paid("Optics"), 0);

    sendMoveToTopOfResearchQueueOrder(0, id("Optics"));
    game.step();
    // The pause must stop payment for the whole queue: after one more step both sums are
    // unchanged.
    sendPauseResearchOrder(0);
    game.step();
    EXPECT_EQ(paid("Alloys"), 20400);
    EXPECT_EQ(paid("Optics"), 1020);

    // Alloys is already partly paid and cannot be restricted any more; it has to be cancelled.
    EXPECT_FALSE(research().restrictResearch(id("Alloys")));
    sendCancelResearchOrder(id("Alloys"), 0);
    game.step();
    // Cancelling gave back the 20400 paid for Alloys, so just the 1020 for Optics is missing.
    EXPECT_EQ(player().getResourceUnitsRaw(), toFixedRU(kFortune) - 1020);
    // Granting finishes Optics at once and must also take it off the queue, or it would go on
    // being paid for.
    EXPECT_TRUE(research().grantResearch(id("Optics")));
    EXPECT_TRUE(research().getRequestList().empty());
}

// With a Time of 0 there is no rate to spread the 100 over, so each step takes what the player
// has. Nothing is taken from -5, then 60 of 60, then the remaining 40 of 60, which leaves 20 and
// completes it.
TEST_F(Production, ResearchThatTakesNoTimeGoesAsFastAsFundsAllow) {
    start();
    research().startResearch(id("Sudden"));
    for (const auto& [funds, left] : {std::pair(-5, -5), {60, 0}, {60, 20}}) {
        EXPECT_FALSE(research().hasDoneResearch("Sudden"));
        player().setResourceUnitsRaw(toFixedRU(funds));
        game.step();
        EXPECT_EQ(player().getResourceUnits(), left);
    }
    EXPECT_TRUE(research().hasDoneResearch("Sudden"));
}

TEST_F(Production, AShipIsDeliveredOnItsStepAndLaunches) {
    start();
    ASSERT_TRUE(orderBuild("Kor_Drone"));
    EXPECT_FALSE(queue().hasJobType(id("Kor_Corvette"))) << "it needs a corvette bay";
    game.step(100);
    game.saveAndLoad();
    EXPECT_EQ(queue().getEntries().size(), 1u);
    // A build time of 20 takes 200 steps. These complete the 200 and nothing is delivered yet; the
    // ship comes with the step after them, in spite of the save halfway.
    game.step(100);
    EXPECT_EQ(squadronsOf("Kor_Drone"), 0);
    game.step();
    EXPECT_EQ(squadronsOf("Kor_Drone"), 1);
    EXPECT_EQ(spent(), 500);
    EXPECT_TRUE(game.runUntil([&] { return player().getOwnedShips().size() == 3; }, 60s));
}

TEST_F(Production, AUnitCapHoldsAJobUnpaidAndLetsAnotherPass) {
    // The override cuts Korvessan to one fighter, while the plain cap of 9 still holds where the
    // override does not apply.
    game.writeData("scripts/unitcaps/normal.lua", R"(
        UC_Family("Fighter", 9) UC_FamilyOverride("Korvessan", "Fighter", 1) UC_Family("Utility", 5))");
    start();
    EXPECT_EQ(game.universe().getUnitCaps().getFamilyCap(2, FamilyList::instance().unitCaps.getIndex("Fighter")), 9);
    // The scouts fill the single fighter place, so the drone ordered next is held as job 1 and
    // must not cost anything while it waits.
    Squadron& scouts = game.spawn("Kor_Scout", 0, {3000, 0, 0});
    ASSERT_TRUE(orderBuild("Kor_Drone"));
    game.step(5);
    // The reference is used to the end of the test, which works because job 1 stays queued and the
    // game is not reloaded.
    const BuildJob& held = *queue().findJob(1);
    EXPECT_EQ(spent(), 0);
    EXPECT_TRUE(held.m_unitCapsReached);

    ASSERT_TRUE(orderBuild("Kor_Collector"));
    game.step(2);
    // The collector belongs to another family, so job 2 moves ahead of the held job 1 and is paid.
    EXPECT_THAT(jobIds(), ElementsAre(2, 1));
    EXPECT_GT(queue().findJob(2)->getCostSpent(), 0);

    // Clears the way for job 1: nothing is in front of it any more, and the death of the scouts
    // frees the fighter place.
    orderCancel(2);
    scouts.setHealth(0.0f);
    EXPECT_TRUE(game.runUntil([&] { return held.getCostSpent() > 0; }, 10s));
}

TEST_F(Production, LosingASubSystemCancelsAndLocksWhatDependsOnIt) {
    start();
    orderBuild("Sub_CorvetteBay");
    orderBuild("Kor_Drone");
    game.step();
    // Subsystems and ships are built side by side, so both jobs are paid in the same step.
    EXPECT_TRUE(queue().findJob(1)->getCostSpent() > 0 && queue().findJob(2)->getCostSpent() > 0) << "two tracks";
    orderCancel(2);
    ASSERT_TRUE(game.runUntil([&] { return queue().hasJobType(id("Kor_Corvette")); }, 60s));
    // Once the bay stands it is no longer offered, but it opens the corvette.
    EXPECT_FALSE(queue().hasJobType(id("Sub_CorvetteBay")));
    SubSystem& laboratory = mount("Sub_Research");
    EXPECT_TRUE(research().isResearchAvailable(id("Science")));

    // Taken after the bay is paid for and the drone is cancelled, so the later comparison covers
    // the corvette alone.
    const int before = spent();
    orderBuild("Kor_Corvette");
    game.step(100);
    EXPECT_GT(spent(), before);
    // Production1 holds the corvette bay. Without it the running corvette job must be dropped with
    // a full refund, and the bay must be offered again.
    carrier().getSubSystemAtHardPoint("Production1")->applyDamage(Sob::kInstantKillDamage);
    laboratory.applyDamage(Sob::kInstantKillDamage);
    game.step(3);
    EXPECT_TRUE(queue().getJobs().empty());
    EXPECT_EQ(spent(), before);
    EXPECT_TRUE(queue().hasJobType(id("Sub_CorvetteBay")));
    EXPECT_FALSE(research().isResearchAvailable(id("Science")));
}

TEST_F(Production, QueuedModulesReserveTheirHardpoints) {
    start();
    EXPECT_TRUE(queue().previewBuild(id("Sub_Sensor")));
    // The first preview already holds the hardpoint, so a second sensor finds no room.
    EXPECT_FALSE(queue().previewBuild(id("Sub_Sensor")));
    queue().queueBuild(id("Sub_Sensor"));
    game.step();
    // Both sensor modules want the same hardpoint, so the queued one shuts out the other; the
    // research module uses a different one and still fits.
    EXPECT_FALSE(queue().hasJobType(id("Sub_JumpSensor")));
    EXPECT_FALSE(queue().placeSubSystem(id("Sub_JumpSensor")));
    EXPECT_TRUE(queue().placeSubSystem(id("Sub_Research")));
}

TEST_F(Production, PreviewsChangeNothingThatPeersCompareAndGuessTheJobsNumbers) {
    start();
    const std::uint32_t before = game.checksum();
    // The corvette cannot be built without its bay but still uses up number 2, which leaves jobs
    // 1, 3, 4 and 5. The previews must count the same way, or their entries would later point at
    // the wrong jobs.
    const char* const ordered[] = {"Kor_Drone", "Kor_Corvette", "Kor_Drone", "Kor_Scout", "Kor_Drone"};
    for (const char* type : ordered)
        queue().previewBuild(id(type));
    research().startResearch(id("Alloys"), 0.0f, true);
    EXPECT_EQ(game.checksum(), before);

    // A copy, because the real jobs queued next change the list that getEntries() returns.
    const std::vector<BuildQueueEntry> previewed = queue().getEntries();
    for (const char* type : ordered)
        queue().queueBuild(id(type));
    EXPECT_THAT(jobIds(), ElementsAre(1, 3, 4, 5));
    ASSERT_EQ(queue().getEntries().size(), previewed.size());
    for (std::size_t i = 0; i < previewed.size(); ++i)
        EXPECT_EQ(queue().getEntries()[i].job, queue().findJob(previewed[i].id));

    // Job 5 is a drone like 1 and 3 at the head, so it joins them and passes just the scout, job
    // 4. Moving the scout then puts it in front of all three drones.
    queue().moveToTopOfQueue(5);
    EXPECT_THAT(jobIds(), ElementsAre(1, 3, 5, 4));
    queue().moveToTopOfQueue(4);
    EXPECT_THAT(jobIds(), ElementsAre(4, 1, 3, 5));
}

TEST_F(Production, PausingRestrictingAndChangingSidesStopAJob) {
    start();
    queue().queueBuild(id("Kor_Drone"));
    sendPauseQueueOrder(carrier().getSobID(), 0, BuildTrack::Ship);
    game.step(3);
    EXPECT_EQ(spent(), 0);
    // The same order toggles: sent once it pauses the track, sent again it lets it run.
    sendPauseQueueOrder(carrier().getSobID(), 0, BuildTrack::Ship);
    game.step(3);
    EXPECT_TRUE(player().getBuildManager().restrictBuildOption(id("Kor_Drone")));
    // The option is already restricted, so the second call has nothing to change and says so.
    EXPECT_FALSE(player().getBuildManager().restrictBuildOption(id("Kor_Drone")));
    game.step();
    EXPECT_TRUE(queue().getJobs().empty());
    // The dropped drone job gave back what three steps had paid.
    EXPECT_EQ(spent(), 0);

    queue().queueBuild(id("Kor_Scout"));
    game.step(3);
    player().transferSquadron(*carrier().getSquadron(), game.player(1));
    game.step();
    // In contrast to a restriction, a change of owner drops the job without returning the money to
    // player 0, whose funds spent() still measures.
    EXPECT_GT(spent(), 0);
    EXPECT_TRUE(queue().getJobs().empty());
    EXPECT_FALSE(queue().hasJobType(id("Kor_Scout")));
    // The queue now offers what the new owner's race builds.
    EXPECT_TRUE(queue().hasJobType(id("Drk_Scout")));
}

TEST(FleetData, EveryItemOfBothRacesCanBeReached) {
    TestGame game;
    game.start();
    for (const auto& [index, type] : {std::pair(0, "Kor_Mothership"), {1, "Drk_Mothership"}}) {
        Ship& mothership = *game.spawn(type, index, {index * 50000.0f, 0, 0}).getFirstShip();
        Player& player = game.player(index);
        ResearchManager& research = player.getResearchManager();
        // Gathers names over all rounds, since a module leaves the list of offers once it has been
        // built.
        std::set<std::string> offered;
        for (int round = 0; round < 12; ++round) {
            game.step();
            const BuildJobType* module = nullptr;
            for (const auto& jobType : mothership.getBuildQueue()->getJobTypes()) {
                offered.insert(jobType->sobNameToBuild);
                // Keeps the first subsystem on offer. One module is placed per round, and the next
                // step can then offer what it opens.
                module = !module && jobType->getTrack() == BuildTrack::SubSystem ? jobType.get() : module;
            }
            if (module)
                mothership.getBuildQueue()->placeSubSystem(module->typeIdToBuild);
            // The list is asked for again each time because a grant removes its front item and may
            // open others. The loop ends only because each grant succeeds.
            while (!research.getPendingResearch().empty())
                research.grantResearch(research.getPendingResearch().front()->getId());
        }
        // After 12 rounds nothing may still be locked; an item left here has a requirement that
        // cannot be met.
        EXPECT_TRUE(research.getLockedResearch().empty());
        for (const auto& item : player.getBuildManager().getBuildData()) {
            EXPECT_TRUE(offered.contains(item->getThingToBuild())) << item->getThingToBuild();
            // A name that still begins with '$' is a text number for which no text was found.
            EXPECT_FALSE(item->getDisplayedName().starts_with(u'$')) << item->getThingToBuild();
        }
    }
}
