// Lists of the game's screens laid out from the hidden pattern rows of their layouts: the tabs of the display families
// along the top of the shipyard and the research menu, their columns of items and of queued work, and the logs that
// show their newest lines. A list is made again only when what it lists changes; the numbers of its rows are written
// into the rows' labels in place, so that a row under the pointer stays the same element between a press and its
// release.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Player;

namespace UI {
class InterfaceElement;
}  // namespace UI

namespace Menus {

/// The tab that shows every family.
inline constexpr std::string_view kAllFamilies = "All";

/// The player whose orders the screens send.
int localPlayerIndex();

/// A display family's name as the family list spells it, given in any case, or kAllFamilies; nothing for a name that
/// is neither.
std::optional<std::string> displayFamilyName(std::string_view family);

/// The tab "All", then one for each display family of `families` (indices of the family list, in that order), left to
/// right from the pattern, each named "fam" and the family's name. The tab of `selected` is pressed; a click on a tab
/// selects its family.
void makeFamilyTabs(UI::InterfaceElement& pattern, std::span<const std::int32_t> families, std::string_view selected,
                    const std::function<void(const std::string&)>& select);

/// "needs Laboratory": the first of the subsystem kinds `lacked` (type-string ids) by the name of the design of
/// `owner`'s build list that builds such a module, or the string table's words where no design of the list builds one.
/// What the shipyard and the research menu say of an item that waits only for a module.
std::u16string neededModule(std::span<const std::uint32_t> lacked, const Player& owner);

/// Whether the click on a queue's row moves its work to the top of the queue, as a click with Shift held does, rather
/// than cancelling it.
bool clickMovesToTop();

/// Rows laid one under another from a hidden pattern row, once the rows made before are taken out. A click anywhere
/// on a row is the row's, and its tip shows in the screen's "lblDetails".
class PatternRows {
public:
    /// `gap` pixels between two rows.
    PatternRows(UI::InterfaceElement& pattern, std::int32_t gap);

    /// The next row, with its name and tip; a click runs `action`. Null when the pattern stands in no list.
    UI::InterfaceElement* add(std::string_view name, std::u16string_view tip, std::function<void()> action);

private:
    UI::InterfaceElement& m_pattern;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_step = 0;
};

/// Writes the text of one of a row's labels.
void writeChild(UI::InterfaceElement& row, std::string_view label, std::u16string_view text);

/// The newest of `lines`, as many as fit below the pattern in its parent, the newest at the bottom; each row is named
/// `stem` and its line's place in `lines`. A pattern label that wraps and sizes itself gives each line the rows of
/// text it takes. While there is none, the parent's label "lblEmpty", where it has one, says
/// `emptyText`. With `keptFrom`, every line from that place on is shown, fitting or not, as for a list that the player
/// has scrolled to read, which newer lines must not take away. Returns the place of the oldest line shown.
std::size_t showNewestLines(UI::InterfaceElement& pattern, std::string_view stem, std::span<const std::u16string> lines,
                            std::u16string_view emptyText, std::optional<std::size_t> keptFrom = std::nullopt);

}  // namespace Menus
