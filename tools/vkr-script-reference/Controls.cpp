/*
 * Builds a Markdown section of controls from the game's key file and a fixed table for mouse and
 * window. controlsSection sets up file aliases and the localizer, loads two binding sets and takes
 * the setup down again, then printTable turns each set into rows. An empty string stands for
 * failure.
 */
#include "Controls.h"

#include "MainUI/KeyBindings.h"
#include "Orvask/FilePath.h"
#include "Sim/Setup/LocalizerData.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

constexpr const char* kKeyFile = "locale:scripts/keybindings.lua";

/// Those that the mouse and the window give, which no key file binds.
constexpr const char* kFixedControls = R"(| Right mouse button, dragged | Turn the camera about what it looks at |
| Wheel | Zoom in and out |
| Pointer at the edge of the screen | Pan (the profile's option `enablePan`, on by default) |
| Closing the window, or Ctrl-C in the terminal | Quit, keeping the profile and its options |
)";

/// A binding of a key's release goes with the one of its press, which names it.
void printTable(std::string& text, const KeyBindings& bindings) {
    // The leading newline leaves a blank line after the caption, so that Markdown sees a table.
    text += "\n| Keys | Does |\n|---|---|\n";
    for (const KeyBinding& binding : bindings)
        if (binding.m_keyEvent == KeyEventType::Down && !binding.getKeyText().empty())
            text += "| " + wideToMultibyte(binding.getKeyText()) + " | " + wideToMultibyte(binding.getDisplayName()) +
                    " |\n";
}

}  // namespace

std::string controlsSection(const std::string& dataFolder) {
    // The aliases come before loading because kKeyFile is a "locale:" path; each way out below
    // removes them.
    FilePath::AddAlias("data", "data", 0, FilePathHD::Create(dataFolder, StreamMode::Read));
    FilePath::AddAlias("locale", "texts", 0, FilePathHD::Create(dataFolder + "/locale/English", StreamMode::Read));
    if (!LocalizerData::startup()) {
        FilePath::RemoveAllAliases();
        return {};
    }
    KeyBindings game, frontEnd;
    game.loadFile(kKeyFile, "keys");
    frontEnd.loadFile(kKeyFile, "fekeys");
    LocalizerData::shutdown();
    FilePath::RemoveAllAliases();
    // Only the in-game set decides failure; with no menu bindings the last table is just its
    // header.
    if (game.empty())
        return {};

    std::string text = std::string(kControlsBegin) + "\n\nWith the mouse:\n\n| Control | Does |\n|---|---|\n";
    text += kFixedControls;
    text += "\nIn a game:\n";
    printTable(text, game);
    text += "\nIn the menus:\n";
    printTable(text, frontEnd);
    return text + '\n' + kControlsEnd + '\n';
}
