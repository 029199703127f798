#pragma once

#include "FX/FXHandle.h"
#include "Sim/GameEventSys.h"

#include <string_view>

class Background;

/// A light that plays over the level's sky: an effect runs unseen, and its colour becomes the background's light
/// colour every frame, until it ends. Models start one with the cue "playBgLightAnim,<effect>", scripts with
/// "playBgLightAnim".
class BgLightAnim final : public GameEventSys::Listener {
public:
    /// Null outside a game.
    static BgLightAnim* instance();
    /// The game module's hooks. It colours the background that is current when it starts.
    static bool startModule();
    static bool stopModule();

    explicit BgLightAnim(Background* background) : m_background(background) {}

    void onEvent(const GameEventSys::Event& event) override;
    /// Ends the one that runs, if any. An unknown name leaves none running.
    void play(std::string_view effectName);
    /// Once a frame, before the background is drawn.
    void update();
    bool isPlaying() const { return static_cast<bool>(m_effect); }

private:
    Background* m_background = nullptr;
    FXHandle m_effect;
};
