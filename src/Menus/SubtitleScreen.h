#pragma once

#include "UI/NewUIScreen.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Texture;

namespace UI {

/// The screen on which the subtitle regions write their lines: each region names a text label, perhaps an icon
/// element and a text label for the other text style. The screen records its name where the interface's scripts find
/// it, so that enabling every screen again also enables it.
class SubtitleScreen : public NewUIScreen {
public:
    explicit SubtitleScreen(std::string_view name);
    ~SubtitleScreen() override;

    /// Null while none is loaded.
    static SubtitleScreen* instance();

    void show();
    void hide();
    /// Whether none of its regions shows anything.
    bool isEmpty() const { return m_shownElements.empty(); }
    /// The main element stays, but takes no clicks.
    void disableMainElement();
    void setElementShown(std::string_view element, bool shown);
    bool isElementShown(std::string_view element) const;
    /// The colour is red, green, blue and alpha from 0 to 1; the progress runs from 0 to 1 over the line's time.
    void writeText(std::string_view element, std::u16string_view text, const float (&colour)[4], float progress);
    void showIcon(std::string_view element, const Texture* icon);

private:
    std::vector<std::string> m_shownElements;  ///< lower case
};

}  // namespace UI
