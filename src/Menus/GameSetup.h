#pragma once

#include "Menus/GameSetupModel.h"
#include "Menus/ScreenElements.h"
#include "UI/NewUIScreen.h"

#include <functional>
#include <memory>
#include <vector>

namespace UI {

/// "GameSetup": the level, the six slots and the options of a game before it starts. The screen only draws and edits a
/// GameSetupModel. Shown from the main menu it sets up a skirmish on this machine; a network session attaches its own
/// model and start action instead, and then hears the player's changes through the model's listeners (source Local)
/// and hands in the others' (source Session).
class GameSetup : public NewUIScreen {
public:
    using StartAction = std::function<void(const GameSetupModel&)>;

    explicit GameSetup(std::string_view name);
    ~GameSetup() override;

    /// Another model and start action, until detach; the skirmish's own are kept meanwhile. A session names the
    /// machine of this screen's player, so that the people of other machines are not shown as "You". Back (and Escape)
    /// then calls `leave`, which closes the screen as the session sees fit.
    void attach(std::shared_ptr<GameSetupModel> model, StartAction start, std::function<void()> leave,
                int localMachine = 0);
    void detach();
    GameSetupModel& model() { return *m_model; }
    /// Whether this machine may change the slot (a session lets each player edit their own).
    void setSlotEditable(int slot, bool editable);
    /// The player-set-up's switch for the built-in badges.
    static void enableBuiltInBadges(bool enabled);

    void bindElements() override;
    void onShown(bool shown) override;
    /// A window of another size measures the names in fonts of its size: they are cut to fit their column again.
    void update(std::int32_t elapsedMs) override;
    void onScreenResized(std::int32_t oldWidth, std::int32_t oldHeight) override;

private:
    void bindSlot(int slot);
    void fillLevels();
    void refresh();
    void refreshSlot(int slot);
    void fitSlotName(int slot);
    void refitSlotNames();
    void refreshOptions();
    void start();

    std::shared_ptr<GameSetupModel> m_model;
    std::uint32_t m_attachedListener = 0;  ///< in an attached model, which may outlive this screen
    std::shared_ptr<GameSetupModel> m_localModel;
    StartAction m_start;
    std::function<void()> m_leave;  ///< of an attached session
    bool m_attached = false;
    int m_localMachine = 0;  ///< of an attached session; 0 on this machine alone
    bool m_patchChecked = false;
    std::array<bool, GameSetupModel::kSlots> m_editable{};
    std::vector<int> m_optionOfRow;  ///< the option that each shown row changes
    Menus::FittedFor m_namesFittedFor;
};

}  // namespace UI
