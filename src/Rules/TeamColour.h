#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"

#include <memory>
#include <string>
#include <string_view>

/// How one player's ships look: the two hull colours, the badge and the colour of the engine trails.
///
/// The textures drawn from these values are the presentation's: it keeps them in an attachment of its own, which every
/// change drops.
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
    const std::string& getTrailTextureName() const { return m_trailColourTextureName; }

    /// Defined by the presentation, which fills it when it first draws these values.
    struct Textures;
    std::shared_ptr<Textures>& getTextures() const { return m_textures; }

private:
    void noteChange() { m_textures.reset(); }

    mutable std::shared_ptr<Textures> m_textures;
    vector4 m_teamBaseColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_teamStripeColour{1.0f, 1.0f, 1.0f, 1.0f};
    vector4 m_teamTrailColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string m_badgeTextureName;
    std::string m_trailColourTextureName;
};
