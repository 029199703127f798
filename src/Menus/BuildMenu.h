#pragma once

#include "Menus/PatternRows.h"
#include "Sim/SobID.h"
#include "UI/NewUIScreen.h"

#include <cstdint>
#include <string>
#include <vector>

class BuildData;
class BuildQueue;
class Player;
class Ship;
enum class BuildTrack : std::int32_t;

/// The build menu of the game screen: what the chosen builder may build, family by family, each item with its cost,
/// time, requirements and unit cap, and the builder's queue on its two tracks, ships and subsystems, each of which
/// may be paused and whose jobs may be cancelled. The builder is the selected ship that can build, else the first of
/// the local player's. Every change goes out as an order; the queue shows it at once.
///
/// Rows are made from the hidden patterns of the layout ("tplFamily", "tplItem", "tplQueue", "tplModule") whenever
/// what they list changes, and their numbers are written in place on every update, so that a row under the pointer
/// stays the same element between a press and its release.
class BuildMenu : public UI::NewUIScreen {
public:
    explicit BuildMenu(std::string_view name);
    ~BuildMenu() override;

    /// The build menu of the running game; null while none is loaded.
    static BuildMenu* instance();

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;
    void onShown(bool shown) override;

    /// A display family's name as the family list spells it, in any case, or "All".
    void selectFamily(std::string_view family);
    const std::string& selectedFamily() const { return m_family; }
    /// Orders the item listed at that place (from 0) in the shown family; false when there is none or it cannot be
    /// queued.
    bool orderListedItem(std::size_t index);
    bool orderItem(std::uint32_t typeId);
    /// The job at the head of that track.
    void cancelFirst(BuildTrack track);
    void cancelEntry(std::int32_t entryId);
    /// The job is paid for next, behind those of its own type already at the head.
    void moveToTop(std::int32_t entryId);
    void togglePause(BuildTrack track);
    /// The next ship of the local player that can build.
    void nextBuilder();

    Ship* builder() const;
    /// What the shown family lists, in its order.
    const std::vector<const BuildData*>& listedItems() const { return m_listed; }

    static constexpr std::string_view kAllFamilies = Menus::kAllFamilies;

private:
    Player* player() const;
    BuildQueue* queue() const;
    void chooseBuilder();
    std::vector<const BuildData*> itemsOfFamily() const;
    /// Remakes the rows when what they list has changed, then writes their numbers.
    void refresh();
    void makeFamilyRows();
    void makeItemRows();
    void makeQueueRows();
    void writeItemRows();
    void writeQueueRows();
    void writeHeader();

    SobID m_builder;
    std::string m_family{kAllFamilies};
    std::vector<const BuildData*> m_listed;
    std::vector<std::int32_t> m_families;    ///< display families on offer, in the family list's order
    std::vector<std::int32_t> m_queueShown;  ///< entry ids of the queue rows
    std::uint64_t m_itemsKey = 0;
    bool m_remake = true;
};

/// The build menu as keys and the in-game interface reach it.
namespace FinalBuildMenu {

void Toggle();
/// Moves to the next ship while the menu is shown, and otherwise opens it.
void NextShip();

}  // namespace FinalBuildMenu
