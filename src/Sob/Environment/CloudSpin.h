#pragma once

#include "Sim/Save/Saveable.h"

/// How the billboard of a nebula or a cloud is turned, in radians. It is only for show: the view turns it as it draws,
/// and a saved game keeps it outside the deterministic pass, so that a loaded cloud goes on where it was.
struct CloudSpin final : Saveable {
    /// A random spin, for a cloud that its level has turned by that many degrees.
    static CloudSpin random(float degrees = 0.0f);

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool load(SaveGameData& data) override;
    bool isDeterministic() const override { return false; }

    /// Whether it came from a saved game whole, rather than as an object has it before its spin is drawn.
    bool wasLoaded() const { return m_loaded; }

    /// The roll about the line of sight: the level's, a random start, and all that it has turned since.
    float rotation = 0.0f;
    float speed = 0.0f;  ///< Radians a second.
    float angle = 0.0f;  ///< Where a wobbling billboard starts on its circle.

private:
    bool m_loaded = false;
};
