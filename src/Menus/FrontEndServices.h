// What the menus ask of the application that runs them. The menus stand below the shell, so the shell hands these in
// once at start-up; a service that is not installed does nothing and answers with its neutral value.
#pragma once

#include "Orvask/MD5Digest.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The options that the options screen shows and the profile keeps. Volumes run from 0 to 1.
struct MenuOptions {
    int screenWidth = 1280;
    int screenHeight = 720;
    bool windowed = true;
    bool antiAliasing = true;  ///< edges smoothed by several samples a pixel, where the driver offers them
    float effectsVolume = 1.0f;
    float musicVolume = 1.0f;
    float speechVolume = 1.0f;
    bool speechOn = true;     ///< the fleet's spoken reports
    bool subtitlesOn = true;  ///< the lines of the speech written on the screen
    int subtitleSize = 1;     ///< 0 small, 1 normal, 2 large
    bool nlips = true;        ///< small ships drawn larger at a distance
    bool edgePan = false;     ///< the camera pans when the pointer touches the edge
    bool rightClickMenu = true;
    // The effects, drawn or left out to spare the machine.
    bool shadows = true;
    int lightDetail = 2;         ///< which effects cast light: 0 none, 1 the major ones, 2 all, 3 navigation lights too
    bool fineHyperspace = true;  ///< the full hyperspace window, or a plain one
    bool battleScars = true;     ///< damage marks left on hulls
    bool hullDetails = true;     ///< the small details of hulls
    bool autoDetail = true;      ///< the detail lowered while the frame rate falls short

    bool operator==(const MenuOptions&) const = default;
    /// Whether a change from `before` takes effect only after a restart.
    bool needsRestartAfter(const MenuOptions& before) const {
        return screenWidth != before.screenWidth || screenHeight != before.screenHeight ||
               windowed != before.windowed || antiAliasing != before.antiAliasing;
    }
};

/// The display that the window opened with at this start, and which of it the command line chooses at every start,
/// whatever the profile keeps.
struct MenuDisplay {
    int screenWidth = 0;
    int screenHeight = 0;
    bool windowed = false;
    bool antiAliasing = false;
    bool sizeFixed = false;
    bool modeFixed = false;
    bool antiAliasingFixed = false;
};

/// One key binding as the options screen shows it: its keys, held first and the trigger last, and what they do.
struct MenuKeyBinding {
    std::u16string keyText;
    std::u16string action;
    std::vector<int> keys;
    int id = 0;  ///< the binding's own number, which tells apart the bindings that have no keys
};

struct FrontEndServices {
    std::function<std::vector<std::u16string>()> profileNames;
    std::function<std::u16string()> currentProfileName;
    /// Creates the profile and logs it in; false when the name is taken or cannot be written.
    std::function<bool(std::u16string_view)> createProfile;
    /// Logs in the profile of that name and applies its options; false when there is none.
    std::function<bool(std::u16string_view)> loginProfile;
    /// Deletes the profile of that name with its folder; the current one, deleted, leaves nobody signed in. False
    /// when there is none.
    std::function<bool(std::u16string_view)> deleteProfile;
    /// The options as the profile keeps them; the size, mode and smoothing that the command line chooses are shown
    /// as the window has them.
    std::function<MenuOptions()> readOptions;
    std::function<MenuDisplay()> openedDisplay;
    /// Keeps the options in the current profile and applies what can be applied at once. A size, mode or smoothing
    /// that the command line chooses stays as the profile keeps it unless it was changed from the one shown.
    std::function<void(const MenuOptions&)> keepOptions;
    /// The program starts again, without the logo.
    std::function<void()> restart;
    /// The game that the settings describe starts; the profile keeps the level of a skirmish, and the rules and level
    /// of a network game, as the last ones of their kind.
    std::function<void()> startGame;
    /// The level of the last skirmish, or with `network` of the last network game, that the profile started.
    std::function<std::optional<MD5Digest>(bool network)> lastLevel;
    /// Mission `mission` (from 1) of the campaign starts, carrying the fleet that survived the one before.
    std::function<void(std::string_view campaign, int mission)> startMission;
    /// The highest mission of the campaign that the profile may play (from 1).
    std::function<int(std::string_view campaign)> reachedMission;
    /// Draws one frame of the interface at once, for progress shown while the game loads.
    std::function<void()> drawFrame;
    /// The key bindings that have a name, for the options screen to show; among them those that have no keys, such as
    /// an action that the game binds by default to a key that the profile gave another.
    std::function<std::vector<MenuKeyBinding>()> keyBindings;
    /// The names of the keys, as a binding shows them.
    std::function<std::u16string(std::span<const int> keys)> keyText;
    /// Every binding of the keys `from`, in any order, takes the keys `to`, in the game too; how many did.
    std::function<int(std::span<const int> from, std::span<const int> to)> rekey;
    /// The binding of that number, while it has no keys, takes the keys `to`, in the game too; how many did (0 or 1).
    std::function<int(int id, std::span<const int> to)> giveKeys;
    /// Whether the profile still wants the warning of that key; and that it no longer does.
    std::function<bool(std::string_view key)> shouldShowWarning;
    std::function<void(std::string_view key)> dontShowWarningAgain;
    std::function<void()> quit;
    /// A movie's subtitles run on the movie's clock and belong to it: what was on the screen or spoken before it goes
    /// as it starts, its frames advance them by `UI::MovieScreen::frameSeconds`, and none outlives it.
    std::function<void()> movieStarted;
    std::function<void()> movieFrame;
    std::function<void()> movieEnded;
    /// The movie's screen went while it played, as the screens go when the program stops: the subtitles take their
    /// own clock back and leave the screens, which may be going too, alone.
    std::function<void()> movieCut;
};

void setFrontEndServices(FrontEndServices services);
const FrontEndServices& frontEndServices();
