// The profile of the player at this machine, as the campaign and the game rules use it.
#pragma once

#include "Orvask/MD5Digest.h"

#include <optional>
#include <string_view>

class Scriptory;

/// What the campaign and the game rules keep in the current player's profile: the progress through each campaign, the
/// animatics seen and the rules last chosen. The application's profiles implement it, and the application registers
/// the way to the current one.
class ProfileProgress {
public:
    using Source = ProfileProgress* (*)();

    /// Null while nobody is logged in, or while no source is registered.
    static ProfileProgress* current();
    /// Null unregisters it.
    static void setSource(Source source);

    /// The profile's values, in which each campaign keeps a table of its own.
    virtual Scriptory& getScriptory() = 0;
    /// Writes them to the profile's file.
    virtual void save() = 0;
    virtual void setCampaignStarted(std::string_view campaign, bool started) = 0;
    /// Also grants the achievement that goes with it.
    virtual void setMissionComplete(std::string_view campaign, int mission, bool complete) = 0;
    virtual void unlockAnimatic(std::string_view name) = 0;
    virtual std::optional<MD5Digest> getLastMPGameRules() const = 0;

protected:
    ~ProfileProgress() = default;
};
