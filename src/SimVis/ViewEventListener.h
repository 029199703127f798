// Where the presentation hears what the simulation tells it (Sim/ViewEvents.h): effects, trails, scars, hyperspace
// windows, sounds and the camera.
#pragma once

#include "Sim/GameEventSys.h"
#include "Sound/SoundHandles.h"

#include <cstdint>
#include <map>
#include <utility>

/// Does for each event what the simulation once did itself. It lives while the game's event bus does.
class ViewEventListener final : public GameEventSys::Listener {
public:
    void onEvent(const GameEventSys::Event& event) override;
    ~ViewEventListener();

private:
    /// A turret, by the id of the object that carries it and its weapon index.
    using TurretKey = std::pair<std::uint32_t, std::int32_t>;

    void stopTurningSound(const TurretKey& turret);

    std::map<TurretKey, SoundEntityHandle> m_turningSounds;
};
