#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <vector>

namespace UI {

/// The diplomacy screen: each other player with the state of the alliance between them and the local player, and
/// what may be done about it: offer or accept an alliance, break it or turn an offer down, block a player's offers,
/// and give resources or the selected squadrons. Offers come in as the alliance notices, which it takes as they
/// arrive, whether it is shown or not; every request goes out as an order.
class DiplomacyScreen : public NewUIScreen {
public:
    using NewUIScreen::NewUIScreen;

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;

    /// Whether that player has offered an alliance that the local player has not answered.
    bool isPending(int player) const;
    void offerOrAccept(int player);
    void breakOrRefuse(int player);
    void toggleBlocked(int player);
    void giveResources(int player);
    void giveSelectedSquadrons(int player);

    /// What one click on "give" hands over, in whole units.
    static constexpr int kGift = 200;

private:
    void takeNotices();
    void refresh();

    std::uint32_t m_pending = 0;  ///< a bit for each player whose offer waits
    std::vector<int> m_rows;      ///< the players listed, in order
};

}  // namespace UI
