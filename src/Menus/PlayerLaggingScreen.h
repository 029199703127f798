#pragma once

#include "Menus/NetworkScreenParts.h"

#include <functional>
#include <string>
#include <vector>

namespace UI {

/// "PlayerLaggingScreen": the machines of a game that lag behind the others, by their players' names. The local
/// player may drop the one selected; the rest of the game goes on without it. Shown while any machine lags.
class PlayerLaggingScreen final : public NewUIScreen {
public:
    struct Lagging {
        std::u16string player;
        int machineId = 0;
        bool operator==(const Lagging&) const = default;
    };
    using DropAction = std::function<void(int machineId)>;

    explicit PlayerLaggingScreen(std::string_view name);
    ~PlayerLaggingScreen() override;

    /// The screen of the screen manager, when it has one.
    static PlayerLaggingScreen* find(bool warn);

    void bindElements() override;
    /// The machines that lag now; the screen shows while there are any.
    void setLagging(std::vector<Lagging> lagging, DropAction drop);
    const std::vector<Lagging>& lagging() const { return m_lagging; }
    /// Drops the machine of the selected row, or the only one.
    void dropSelected();

private:
    std::vector<Lagging> m_lagging;
    DropAction m_drop;
    RowList m_rows;
};

}  // namespace UI
