#pragma once

#include "Math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LuaLibrary;
class Scriptory;
class UIListBox;

/// Shows, live, the number and text globals of a script state whose names start with a prefix, and lets the user change
/// one of them in place. Each prefix is a filter with a list box of its own on the overlay screen, in a grid of four
/// columns and three rows; clicking an entry opens the edit box.
///
/// A filter names its state by where it comes from, the mission script or a computer player, and finds it again on each
/// use: a state that has gone since is skipped, never read.
///
/// There is one watcher while a universe exists; the game makes it with the universe, refreshes it after each step and
/// destroys it before the universe.
class SYWatcher {
public:
    static constexpr std::size_t kMaxFilters = 12;
    static constexpr int kGridColumns = 4;
    static constexpr float kCellScale = 0.25f;                ///< of the window, each way
    static constexpr std::uint32_t kListColour = 0x237F00FF;  ///< red, green, blue, alpha
    static constexpr vector2 kItemSize{200.0f, 18.0f};        ///< in the interface's 800 by 600 canvas
    static constexpr std::string_view kOverlayScreen = "VornProfiler";
    static constexpr vector2 OverlayPosition{0.0f, 20.0f};
    static constexpr vector2 kOverlaySize{800.0f, 250.0f};
    static constexpr std::string_view kEditScreen = "VornProfilerEditBox";
    static constexpr std::string_view kEditScreenFile = "DATA:\\UI\\NewUI\\VornProfilerEditBox.lua";

    /// Where a filter's state comes from.
    struct Source {
        static constexpr int Mission = -1;
        int cpuPlayer = Mission;  ///< the computer player's player index

        Scriptory* find() const;
        bool operator==(const Source&) const = default;
    };

    struct Entry {
        std::string name;
        std::u16string text;  ///< as shown
        bool isNumber = false;
        std::string textValue;
        double numberValue = 0.0;
        int item = 0;  ///< in the list box
    };

    struct Filter {
        std::string prefix;
        Source source;
        std::unique_ptr<UIListBox> listBox;
        std::vector<Entry> entries;

        Filter();
        Filter(Filter&&) noexcept;
        Filter& operator=(Filter&&) noexcept;
        ~Filter();
    };

    /// Replaces any earlier watcher.
    static void create();
    static void destroy();
    static SYWatcher* instance();

    SYWatcher();
    SYWatcher(const SYWatcher&) = delete;
    SYWatcher& operator=(const SYWatcher&) = delete;
    ~SYWatcher();

    void activate(bool on);
    bool isActive() const { return m_active; }

    /// Nothing for a prefix that is watched already, or when the state is missing. Shows the overlay.
    void addFilter(const Source& source, std::string_view prefix);
    void removeFilter(std::string_view prefix);
    const std::vector<Filter>& getFilters() const { return m_filters; }
    /// Column and row of the filter's list box.
    static std::pair<int, int> gridCell(std::size_t filter);

    /// Reads the watched values again, while the overlay is shown.
    void update();

    // Editing one entry, as the edit box does.
    void beginEdit(std::size_t filter, std::size_t entry);
    /// Stores the text in the global, as a number if it holds one, and closes the edit box. In a multiplayer game, and
    /// while a game is recorded or played back, it stores nothing, with a warning.
    void acceptEdit(std::string_view text);
    void cancelEdit();
    bool isEditing() const { return m_editing.has_value(); }

private:
    struct Target {
        Source source;
        std::string name;
    };

    void placeListBox(std::size_t filter);
    void closeEditBox();

    std::vector<Filter> m_filters;
    std::optional<Target> m_editing;
    bool m_hasEditBox = false;
    bool m_active = false;
};

/// "luasywatcher".
LuaLibrary makeLuaSYWatcherLib();
