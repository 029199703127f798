#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Texture;

/// How one player's ships look: the two hull colours, the badge and the colour of the engine trails.
class TeamColour final : public SaveObject {
public:
    /// The team's entry of Data:scripts/teamcolour.lua; the last entry for an index that names no team.
    explicit TeamColour(int teamIndex);
    TeamColour(const TeamColour& other) : SaveObject() { *this = other; }
    /// An empty colour for a saved game to fill.
    TeamColour() = default;
    TeamColour& operator=(const TeamColour& other);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    void postLoad() override { noteChange(); }

    void setColours(const vector4& base, const vector4& stripe);
    void setTrailColour(const vector4& colour) {
        m_teamTrailColour = colour;
        noteChange();
    }
    void setBadgeTexture(std::string_view name) {
        m_badgeTextureName = name;
        noteChange();
    }
    void setTrailTexture(std::string_view name) {
        m_trailColourTextureName = name;
        noteChange();
    }

    const vector4& getBaseColour() const { return m_teamBaseColour; }
    const vector4& getStripeColour() const { return m_teamStripeColour; }
    const vector4& getTrailColour() const { return m_teamTrailColour; }
    const std::string& getBadgeTextureName() const { return m_badgeTextureName; }

    /// The trail colour, made bright enough to show.
    vector4 getEffectiveTrailColour() const;
    // Loaded or made when first asked for. A badge that cannot be had gives the built-in one.
    const Texture* getBadgeTexture() const;
    std::shared_ptr<const Texture> getTrailTexture() const;

private:
    struct Textures;

    const Textures& textures() const;
    void noteChange() { m_textures.reset(); }

    mutable std::shared_ptr<Textures> m_textures;
    vector4 m_teamBaseColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_teamStripeColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_teamTrailColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_badgeTextureName;
    std::string m_trailColourTextureName;
};

/// For trails coloured from a reference picture: the hue at `shift`, from 0 to 1, along a table of hues whose first
/// entry is the team's `hue`. Neighbouring entries are joined the shorter way round the colour circle.
float lookUpTrailHue(const std::vector<float>& table, float hue, float shift);
