#pragma once

#include <cstdint>

class SaveGameData;

/// What the scars on one ship add up to: how many, how much damage they stand for and how many triangles they cover.
/// Repairs compare this with the damage the ship still has, so that healed hulls lose their scars.
class ScarStats {
public:
    /// Maximum health over the triangle budget; 0 when the budget is 0.
    void setHealthPerTriangle(float maxHealth, int triangleBudget) {
        m_healthPerTriangle = triangleBudget > 0 ? maxHealth / static_cast<float>(triangleBudget) : 0.0f;
    }
    float getHealthPerTriangle() const { return m_healthPerTriangle; }
    int getScarCount() const { return m_scarCount; }
    float getDamageSum() const { return m_damageSum; }
    int getTriangleCount() const { return m_triangleCount; }
    /// The health that the ship's scarred triangles stand for.
    float getWorth() const { return static_cast<float>(m_triangleCount) * m_healthPerTriangle; }

    /// Clears all but the health per triangle.
    void reset();

    void save(SaveGameData& data) const;
    void restore(SaveGameData& data);

private:
    float m_healthPerTriangle = 0.0f;
    std::int32_t m_scarCount = 0;
    float m_damageSum = 0.0f;
    std::int32_t m_triangleCount = 0;
    bool m_hasMinWorth = false;
    float m_minWorth = 0.0f;
};
