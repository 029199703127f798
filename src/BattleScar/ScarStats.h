#pragma once

#include <cstdint>
#include <map>

class SaveGameData;

/// What the scars on one ship add up to: how many, how much damage they stand for and how many triangles they cover.
/// Repairs compare this with the damage the ship still has, so that healed hulls lose their scars.
///
/// The least worth is the smallest damage share of a scar that is known to be on the ship; healing looks at it to
/// decide whether a repair is large enough to take any scar away.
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
    bool hasMinWorth() const { return m_hasMinWorth; }
    float getMinWorth() const { return m_minWorth; }
    /// The health that `triangles` scarred triangles stand for.
    float worthOf(int triangles) const { return static_cast<float>(triangles) * m_healthPerTriangle; }
    /// The health that the ship's scarred triangles stand for.
    float getWorth() const { return worthOf(m_triangleCount); }

    /// A scar joins the ship, or leaves it. The sums never fall below 0.
    void addObject(float damageShare, int triangles);
    void removeObject(float damageShare, int triangles);
    /// A trail that grew: its damage and triangles rose by the deltas, its share is now `worth`, and it covers
    /// `objectTriangles` triangles, which the ship's count never falls below.
    void adjust(float damageDelta, int triangleDelta, float worth, int objectTriangles);
    void lowerMinWorth(float worth);
    void clearMinWorth();

    /// When a type last scarred this ship, in seconds of game time; 0 when it never did. Not saved.
    void setTypeValue(const void* type, float value) { m_typeValues[type] = value; }
    float getTypeValue(const void* type) const;

    /// Clears all but the health per triangle and the types' values.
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
    std::map<const void*, float> m_typeValues;  // only looked up, never walked
};
