#pragma once

#include "Menus/PatternRows.h"
#include "UI/NewUIScreen.h"

#include <cstdint>
#include <string>
#include <vector>

class Player;
class ResearchData;

/// The research menu: every item that the local player may see, by its research name, with its cost, time and
/// state, and the queue of what is being researched. A click on an item that is available starts it, on one that is
/// queued cancels it; the queue as a whole may be paused. Each change goes out as an order, never straight to the
/// player's research, so that it is recorded and reaches every machine. Items may be shown by the family of ships
/// that they improve, or all at once.
class ResearchMenu : public UI::NewUIScreen {
public:
    explicit ResearchMenu(std::string_view name);
    ~ResearchMenu() override;

    static ResearchMenu* instance();

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;
    void onShown(bool shown) override;

    /// A display family's name, in any case, or "All".
    void selectFamily(std::string_view family);
    const std::string& selectedFamily() const { return m_family; }
    /// Starts an available item, cancels a queued one; false when it is neither.
    bool toggleItem(std::uint32_t researchId);
    /// The queued item is paid for next.
    void moveToTop(std::uint32_t researchId);
    void togglePause();
    const std::vector<const ResearchData*>& listedItems() const { return m_listed; }

    static constexpr std::string_view kAllFamilies = Menus::kAllFamilies;

private:
    Player* player() const;
    std::vector<const ResearchData*> itemsOfFamily() const;
    std::vector<const ResearchData*> queued() const;
    void refresh();
    void makeFamilyRows();
    void makeItemRows();
    void makeQueueRows();
    void writeRows();

    std::string m_family{kAllFamilies};
    std::vector<const ResearchData*> m_listed;
    std::vector<const ResearchData*> m_queueShown;
    bool m_remake = true;
};
