// The music that a mission's script chooses holds through the fighting, whenever the script chooses it.
#include "Sim/Save/SaveGameIO.h"
#include "Sound/SoundManager.h"
#include "Support/Game/ResealedSave.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

// The script chooses as the game starts, before the level's music begins; a load brings the choice back from the saved
// universe. The next game's own music follows the fighting again.
TEST(GameMusic, AScriptsChoiceHoldsThroughAFightFromTheStartAndAfterALoadButNotIntoTheNextGame) {
    TestGame game;
    game.writeScript(R"(function OnInit() Sound_MusicPlay("music/frontend") end)");
    game.writeData("leveldata/multiplayer/deathmatch/duel.level",
                   TestGame::makeLevel(R"(addSquadron("wing", "Kor_Fighter", {0, 0, 0}, 0, {0, 0, 0}, 2, 0))"));
    game.startLevel("duel");
    SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.hasDevice());
    const auto fightsNearTheCamera = [&] {
        sound.reportNearestShip(1500.0f, true);
        return sound.isBattleMusic();
    };
    EXPECT_FALSE(fightsNearTheCamera()) << "started";
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    SaveGameIO::saveTo(data, SaveMode::Full);
    game.match().end();
    const std::vector<std::uint8_t> saved(data.stream().bytes().begin(), data.stream().bytes().end());
    game.match().load(game.files.write("chosen.sav", resealed(saved, SaveEncoding::Binary)));
    EXPECT_FALSE(fightsNearTheCamera()) << "loaded";

    game.match().end();
    game.writeScript("function OnInit() end");
    game.match().start("duel");
    EXPECT_TRUE(fightsNearTheCamera()) << "the next game";
}
