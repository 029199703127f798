// What battle scars cost a drawn frame on the game's side: 500 ships of a battle, each scarred up to its budget, are
// positioned and marked for the frame, and the scar pass draws them all with the device that draws nothing. A frame at
// 60 a second leaves 16.7 ms; the scars' share should stay under 1 ms.

#include "BattleScar/BattleScarManager.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/RenderModelScars.h"
#include "SimVis/RenderModelVis.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kShips = 500;
constexpr const char* kShipTypes[] = {"Kor_AssaultFrigate", "Drk_AssaultFrigate", "Kor_Corvette", "Drk_Destroyer",
                                      "Kor_Destroyer"};

/// The battle, made once for every run.
struct Battle {
    Battle() {
        game.start();
        for (int i = 0; i < kShips; ++i) {
            const vector3 at{static_cast<float>(i % 25) * 600.0f, static_cast<float>(i / 250) * 800.0f,
                             static_cast<float>((i / 25) % 10) * 600.0f};
            Ship& ship = *game.spawn(kShipTypes[i % std::size(kShipTypes)], i % 2, at).getFirstShip();
            ships.push_back(&ship);
        }
        game.step(2);
        for (Ship* ship : ships) {
            ship->applyDamage(ship->getMaxHealth() * 0.9f);
            scars += ship->getRenderModelVis()->getScars().addRandomScars("default", 60);
        }
    }

    TestGame game;
    std::vector<Ship*> ships;
    int scars = 0;
};

Battle& battle() {
    static Battle made;
    return made;
}

void ScarsOfABattleInOneFrame(benchmark::State& state) {
    Battle& war = battle();
    BattleScarManager& manager = *BattleScarManager::instance();
    const Camera camera;
    for (auto _ : state) {
        for (Ship* ship : war.ships) {
            const RenderModelScars& scars = ship->getRenderModelVis()->getScars();
            const matrix4 world = getSobRenderTransform(*ship);
            const auto joints = ship->getMeshAnimation().getJointStates();
            const auto lists = scars.getJointLists();
            for (std::size_t k = 0; k < lists.size() && k < joints.size(); ++k) {
                if (lists[k].empty())
                    continue;  // as the ships do
                manager.setTransform(lists[k], world * joints[k].world);
                manager.markVisible(lists[k], 1.0f);
            }
        }
        manager.render(camera);
    }
    state.counters["ships"] = static_cast<double>(war.ships.size());
    state.counters["scars"] = static_cast<double>(manager.getObjectCount());
}
BENCHMARK(ScarsOfABattleInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
