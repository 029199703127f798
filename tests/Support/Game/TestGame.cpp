/*
 * Runs a match for a test, from writing its level and scripts to comparing its state with
 * another's. start() writes a level and hands over to startLevel(), which launches a new Match
 * from `setup` and starts it. After that run() and runUntil() advance the game through step(),
 * which stops at the first step that reports the end. Expected reports are collected along the way
 * and judged once, in the destructor. checksum() and stateText() both save the deterministic part
 * of the state, one as a number and one as text.
 */
#include "Support/Game/TestGame.h"

#include "App/Session/GameObj.h"
#include "Net/Orders/Order.h"
#include "Net/Orders/OrderFactory.h"
#include "Orvask/ByteReader.h"
#include "ScriptAPI/Libraries/LuaLevelLib.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Universe.h"
#include "Squadron/Squadron.h"
#include "Support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const std::string kOverlayMod = "overlay";
const std::string kScript = "testscript.lua";

int stepsIn(TestGame::Seconds time) {
    // Rounded rather than cut off, as a product just below a whole number would otherwise lose a
    // step. At 10 steps a second, 0.26 s would make 3 steps.
    return static_cast<int>(std::lround(time.count() * Universe::getUpdateRate()));
}

bool holds(const std::string& report, const std::string& text) {
    return report.find(text) != std::string::npos;
}

}  // namespace

TestGame::TestGame() {
    unsetenv("VKR_Root");  // it would lead to the developer's own profiles
    writeData("keeper.txt", "");
    writeScript("function OnInit() end");
    setup.players = 2;
    setup.humans = 6;
}

TestGame::~TestGame() {
    // The match ends first, so that warnings given while it shuts down are checked as well.
    stop();
    checkReports();
}

void TestGame::checkReports() const {
    // One expected text excuses every warning that contains it, so an empty text would excuse them
    // all. The failures do not end the loop, and each unexpected warning is listed.
    for (const std::string& warning : reports.warnings)
        if (std::ranges::none_of(m_expectedReports, [&](const std::string& text) { return holds(warning, text); }))
            ADD_FAILURE() << "Unexpected warning: " << warning;
    for (const std::string& text : m_expectedReports)
        EXPECT_TRUE(reports.contains(text)) << "Nothing reported: " << text;
}

void TestGame::writeData(const std::string& name, std::string_view contents) {
    files.write(kOverlayMod + '/' + name, contents);
}

void TestGame::writeCollectorLike(const std::string& name, std::string_view statements) {
    // The statements end up in the same chunk as the `local ship`, which is why they can use it.
    writeData("ship/" + name + "/" + name + ".ship", R"(
        dofilepath("data:scripts/shipbasics.lua")
        local ship = StartShipConfig()
        setModel(ship, 56, "Kor_Collector")
        collectorClass(ship)
        setFlight(ship, 200, 60, 3)
    )" + std::string(statements));
}

void TestGame::writeScript(std::string_view lua) {
    writeData(kScript, lua);
    setup.script = "data:" + kScript;
}

void TestGame::expectReport(std::string text) {
    m_expectedReports.push_back(std::move(text));
}

std::string TestGame::makeLevel(std::string_view statements) {
    // The statements are pasted unchanged into DetermChunk(). The newline before the closing `end`
    // keeps it out of a Lua comment on their last line. The race alternates with the index:
    // players 0, 2 and 4 get the first, players 1, 3 and 5 the one numbered after it.
    return R"(maxPlayers = 6
player = {}
for i = 0, 5 do player[i] = {id = i, raceID = Race_Korvessan + mod(i, 2), resources = 0} end
function NonDetermChunk() end
function DetermChunk()
)" + std::string(statements) +
           "\nend\n";
}

void TestGame::launch() {
    stop();
    // The options are added to a copy, so `setup` stays as the test left it and a second launch
    // does not pile them up.
    MatchSetup full = setup;
    full.commandLine.insert(full.commandLine.begin(),
                            {"-datapath", builtDataFolder().string(), "-moddatapath", kOverlayMod, "-noInt3"});
    m_match.emplace(files.path(), std::move(full));
}

void TestGame::start(std::string_view levelStatements) {
    writeData("leveldata/multiplayer/deathmatch/test.level", makeLevel(levelStatements));
    startLevel("test");
}

void TestGame::startLevel(std::string_view name) {
    launch();
    match().start(std::string(name));
}

Universe& TestGame::universe() {
    if (!Universe::exists())
        throw std::logic_error("No game is running.");
    return Universe::instance();
}

Player& TestGame::player(int index) {
    Player* found = universe().getPlayer(index);
    if (!found)
        throw std::logic_error("There is no player " + std::to_string(index));
    return *found;
}

Squadron& TestGame::squadron(std::string_view name) {
    for (const auto& [id, squadron] : universe().getSquadrons())
        if (squadron->getName() == name)
            return *squadron;
    throw std::logic_error("There is no squadron called " + std::string(name));
}

Squadron& TestGame::spawn(std::string_view shipType, int playerIndex, const vector3& position, int count) {
    return spawnSquadron(shipType, shipType, playerIndex, count, position, matrix3());
}

void TestGame::spawnCrowd(std::string_view shipType, int playerIndex, std::size_t count, const vector3& corner) {
    constexpr std::size_t kInARow = 64;
    constexpr float kSpacing = 400;
    for (std::size_t i = 0; i < count; ++i) {
        // The row comes from an integer division, made before the cast: ship 65 is second in the
        // second row, 400 m from the corner along both X and Z.
        const vector3 place =
            corner + vector3(kSpacing * static_cast<float>(i % kInARow), 0, kSpacing * static_cast<float>(i / kInARow));
        spawn(shipType, playerIndex, place, 1).setTactics(TacticsType::Passive);
    }
}

void TestGame::order(std::unique_ptr<Order> order) {
    // The order is turned into bytes and read back, so the game runs what its byte form holds, and
    // anything that toBytes() leaves out is lost here as well. When the bytes give no order,
    // nothing is submitted.
    const std::vector<std::uint8_t> bytes = order->toBytes();
    ByteReader reader(bytes);
    order = OrderFactory::instance().read(reader);
    if (order)
        GameObj::i()->submitOrder(std::move(order));
}

bool TestGame::step(int count) {
    // A count of 0 steps nothing and returns true.
    for (; count > 0; --count)
        if (!match().step())
            return false;
    return true;
}

bool TestGame::run(Seconds time) {
    return step(stepsIn(time));
}

bool TestGame::runUntil(const std::function<bool()>& done, Seconds limit) {
    // The condition is tested before the first step and again after the last: a limit of 3 steps
    // tests it up to 4 times, and one that already holds costs no step.
    for (int steps = stepsIn(limit); !done(); --steps)
        if (steps == 0 || !step())
            return false;
    return true;
}

std::uint32_t TestGame::checksum() {
    // The encoding differs from that of stateText(), so compare this number only with others from
    // this function.
    SaveGameData data(SaveStreamKind::ChecksumOnly, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::DeterministicOnly);
    return data.checksum();
}

std::string TestGame::stateText() {
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Text);
    SaveGameIO::saveTo(data, SaveMode::DeterministicOnly);
    const auto& bytes = data.stream().bytes();
    return {bytes.begin(), bytes.end()};
}

void TestGame::save(const std::string& name) {
    match().save(savePath(name));
}

void TestGame::load(const std::string& name) {
    match().load(savePath(name));
}

void TestGame::saveAndLoad() {
    save();
    load();
}

testing::AssertionResult SameState(const std::string& expected, const std::string& actual) {
    constexpr std::size_t kHeader = 100;  // holds the checksum of all the rest
    constexpr std::size_t kContext = 400;
    if (expected == actual)
        return testing::AssertionSuccess();
    // The search starts past the header, whose checksum differs whenever anything else does and
    // would hide the real place. Taking the smallest size keeps `at` within both texts, as
    // substr() requires.
    std::size_t at = std::min({kHeader, expected.size(), actual.size()});
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // Goes back 400 characters, or to the start if there are fewer: a difference at 1000 is shown
    // from 600, one at 250 from 0.
    const std::size_t from = at - std::min(at, kContext);
    return testing::AssertionFailure() << "The states differ after\n"
                                       << expected.substr(from, at - from) << "\n--- expected:\n"
                                       << expected.substr(at, kContext / 4) << "\n--- actual:\n"
                                       << actual.substr(at, kContext / 4);
}
