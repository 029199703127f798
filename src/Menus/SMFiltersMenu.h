#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>

namespace UI {

/// The filters of the sensors view: which kinds of blip it shows, friendly, enemy and resources, as bits of the
/// tactical overlay's settings. The sensors manager tells it when its view switches in and out; it shows only
/// meanwhile.
class SMFiltersMenu : public NewUIScreen {
public:
    explicit SMFiltersMenu(std::string_view name);
    ~SMFiltersMenu() override;

    static SMFiltersMenu* instance();

    void bindElements() override;
    void onShown(bool shown) override;

    /// Set as the sensors view switches in, cleared as it switches back.
    static void setSensorsViewActive(bool active);
    static bool isSensorsViewActive();
    /// Turns one of the overlay's filter bits over.
    void toggleFilter(std::uint32_t bit);

private:
    void writeButtons();
};

}  // namespace UI
