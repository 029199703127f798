#pragma once

#include "Ship/Hold/AutoLaunchMode.h"
#include "Sim/SobID.h"
#include "UI/NewUIScreen.h"

#include <cstdint>
#include <vector>

class Ship;
class Squadron;

namespace UI {

/// The launch menu: the squadrons docked in one carrier, in the order of its roster, each launched with a click or all
/// at once, and the carrier's launch mode, which the player switches between launching at once and staying docked up
/// to the carrier's limit; a hold without such a limit only launches. The carrier is the selected one, else the one
/// that the selected squadrons dock with, else the first of the local player's; "next" goes to the following one.
class LaunchMenuScreen : public NewUIScreen {
public:
    explicit LaunchMenuScreen(std::string_view name);
    ~LaunchMenuScreen() override;

    static LaunchMenuScreen* instance();

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;
    void onShown(bool shown) override;

    void nextCarrier();
    Ship* carrier() const;
    /// Squadrons docked in the carrier, in roster order.
    std::vector<Squadron*> dockedSquadrons() const;
    void launch(std::int32_t squadronId);
    void launchAll();
    void toggleMode();
    /// Whether the carrier's hold keeps squadrons docked up to a limit, so that its launch mode can be switched.
    bool offersStayDocked() const;

private:
    void chooseCarrier();
    /// The carrier's launch mode as it stands, on the button.
    void showCarrierMode();
    void refresh();

    SobID m_carrier;
    std::vector<std::int32_t> m_shownSquadrons;
    /// The carrier's launch mode when the button last took it from the hold.
    AutoLaunchMode m_seenMode = AutoLaunchMode::Launch;
    bool m_remake = true;
};

/// The next ship while the menu is shown.
namespace LaunchMenu {
void next();
}

}  // namespace UI
