#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UI {

/// The list of the lines spoken so far, which the player may read again: the newest at the bottom, at most
/// kMaxLines of them.
class SpeechRecall : public NewUIScreen {
public:
    explicit SpeechRecall(std::string_view name);
    ~SpeechRecall() override;

    /// Null while none is loaded.
    static SpeechRecall* instance();

    void bindElements() override;
    void onShown(bool shown) override;
    void draw() override;
    void addLine(std::u16string_view text, int icon);
    const std::vector<std::u16string>& lines() const { return m_lines; }

    static constexpr std::size_t kMaxLines = 100;

private:
    /// Whether a list laid out again keeps the player's place in it.
    enum class Place { Newest, Kept };

    void refreshList(Place place);

    std::vector<std::u16string> m_lines;
    std::size_t m_oldestShown = 0;   // the place in m_lines of the top row
    bool m_kept = false;             // the rows are those from m_oldestShown on, for a player who scrolled
    std::uint32_t m_laidOutFor = 0;  // the display whose fonts measured the rows of the wrapped lines
};

}  // namespace UI
