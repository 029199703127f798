#pragma once

#include "Sob/Sob.h"

class PebbleStatic;

/// A small rock that is only scenery: a mesh from close by, and a fading dot from afar. It is not saved: the level
/// places it again.
class Pebble final : public Sob {
public:
    /// The universe owns the pebble.
    static Pebble* spawn(std::string_view type, const vector3& position);

    /// Switches distribute() on for good, if the key is the right one. Returns whether it is on.
    static bool enableDistribution(int key);
    /// Spells a word with the level's first pebbles, if it has enough.
    static void distribute();

    explicit Pebble(std::string_view type);

    const PebbleStatic& getPebbleStatic() const;
    bool isDeterministic() const override { return false; }
    const vector3& getOwnPosition() const override { return m_position; }
    void setPosition(const vector3& position) override;

private:
    vector3 m_position{};
};
