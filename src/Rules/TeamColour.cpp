/*
 * Fills a team's look from its entry in a Lua script and copies it from one object to another. The
 * constructor starts from the member defaults and passes what it reads through the setters, so a
 * base or stripe colour missing from the script stays white. s_fields names the five values that a
 * saved game holds; m_textures is not one of them.
 */
#include "Rules/TeamColour.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"
#include "Sim/Save/SaveTable.h"

namespace {

constexpr int TeamCount = 6;

/// The places of a team's values in its entry of the file.
enum EntryField : int { BaseColour = 1, StripeColour = 2, Badge = 3, TrailColour = 4, TrailTexture = 5 };

}  // namespace

const SaveTable TeamColour::s_fields{"TeamColour",
                                     {saveField<&TeamColour::m_teamBaseColour>("m_teamBaseColour"),
                                      saveField<&TeamColour::m_teamStripeColour>("m_teamStripeColour"),
                                      saveField<&TeamColour::m_teamTrailColour>("m_teamTrailColour"),
                                      saveField<&TeamColour::m_badgeTextureName>("m_badgeTextureName"),
                                      saveField<&TeamColour::m_trailColourTextureName>("m_trailColourTextureName")}};

TeamColour::TeamColour(int teamIndex) {
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile("Data:scripts/teamcolour.lua"))
        dbFatalf("Error: could not find file scripts/teamcolour.lua file");
    const auto teams = lua.Enter("teamcolours");
    // Lua entries count from 1: index 0 reads entry 1 and index 5 entry 6, while -1 or 6 reads
    // entry 7.
    const auto team = lua.Enter(1 + (teamIndex >= 0 && teamIndex < TeamCount ? teamIndex : TeamCount));

    // Anything but exactly three numbers gives the fallback.
    const auto colour = [&](int key, const vector4& fallback) {
        float rgb[3];
        return lua.GetFloatArray(key, rgb) == std::size(rgb) ? vector4(rgb[0], rgb[1], rgb[2], 1.0f) : fallback;
    };
    setColours(colour(BaseColour, m_teamBaseColour), colour(StripeColour, m_teamStripeColour));
    // Must follow setColours: the fallback is then the base colour just read, not the white
    // default.
    setTrailColour(colour(TrailColour, m_teamBaseColour));
    setBadgeTexture(lua.GetOr(Badge, ""));
    setTrailTexture(lua.GetOr(TrailTexture, ""));
}

// The copy constructor comes through here too. The textures are not taken over from the other
// object.
TeamColour& TeamColour::operator=(const TeamColour& other) {
    if (this != &other) {
        setColours(other.m_teamBaseColour, other.m_teamStripeColour);
        setTrailColour(other.m_teamTrailColour);
        setBadgeTexture(other.m_badgeTextureName);
        setTrailTexture(other.m_trailColourTextureName);
    }
    return *this;
}

void TeamColour::setColours(const vector4& base, const vector4& stripe) {
    m_teamBaseColour = base;
    m_teamStripeColour = stripe;
}
