#include "Support/Game/RecordedOrders.h"

#include "Net/Orders/MoveOrders.h"
#include "Net/Orders/Order.h"
#include "Net/Orders/OrderBases.h"
#include "Net/Orders/SquadronOrders.h"
#include "Net/Recorder.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"

#include <memory>
#include <optional>

namespace {

/// Loading a recording makes the process's recorder a playback and gives the process the recording's settings, as
/// the game does before it plays one back. Reading one leaves neither behind: the next game that this process starts
/// would begin as that playback, already over, and never step.
class LeftAsFound {
public:
    LeftAsFound() {
        if (GameSettings::exists())
            m_settings = *GameSettings::i();
    }
    LeftAsFound(const LeftAsFound&) = delete;
    LeftAsFound& operator=(const LeftAsFound&) = delete;
    ~LeftAsFound() {
        Recorder::shutdown();
        if (m_settings) {
            GameSettings::reinstate(std::make_unique<GameSettings>(*m_settings));
        } else {
            GameSettings::shutdown();
            GameOptions::shutdown();
        }
    }

private:
    std::optional<GameSettings> m_settings;
};

}  // namespace

std::vector<RecordedOrder> recordedOrders(const std::string& recording) {
    const LeftAsFound restored;
    Recorder& recorder = *Recorder::instance();
    std::vector<RecordedOrder> orders;
    if (!hasLoaded(recorder.loadRecordingFile(recording, false)))
        return orders;
    for (std::uint32_t frame = 0; frame <= recorder.getEndFrame(); ++frame)
        if (recorder.playFrame(frame, [&](std::unique_ptr<Order> order) {
                orders.push_back({frame, order->getPlayer(), order->getType(), order->getSquadronIds(), {}});
                if (const auto* aimed = dynamic_cast<const SquadronList2SelectionBase*>(order.get()))
                    orders.back().targets = aimed->getTargetIds();
                if (const auto* move = dynamic_cast<const MoveOrder*>(order.get()))
                    orders.back().attackMove = move->isAttackMove();
                if (const auto* forming = dynamic_cast<const FormStrikeGroupOrder*>(order.get()))
                    orders.back().formation = forming->getFormationIndex();
            }) < 0)
            break;
    return orders;
}

std::vector<OrderType> recordedOrderTypes(const std::string& recording, int player) {
    std::vector<OrderType> types;
    for (const RecordedOrder& order : recordedOrders(recording))
        if (order.player == player)
            types.push_back(order.type);
    return types;
}
