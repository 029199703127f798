#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <vector>

namespace UI {

/// The mission's objectives: the primary ones above the secondary ones, each with its state, and the text of the one
/// chosen. A mission script may choose one by its identifier.
class ObjectivesList : public NewUIScreen {
public:
    explicit ObjectivesList(std::string_view name);
    ~ObjectivesList() override;

    /// Null while the objectives screen does not exist.
    static ObjectivesList* instance();

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;
    void onShown(bool shown) override;

    /// Chooses the objective in the primary list, or else in the secondary list; false when neither has it.
    bool select(int objectiveId);
    int selected() const { return m_selected; }

    static constexpr int kNone = -1;

private:
    void refresh();
    void writeDetail();

    int m_selected = kNone;
    std::vector<std::int64_t> m_rowKey;  ///< id and state of each row, as last made
};

}  // namespace UI
