/*
 * Keeps running totals of one ship's scars, plus a least worth that drops as smaller shares
 * arrive. addObject, adjust and removeObject must be given matching figures over a scar's life, or
 * the totals drift. save and restore have to keep one field order.
 */
#include "BattleScar/ScarStats.h"

#include "Sim/Save/SaveGameData.h"

#include <algorithm>
#include <cmath>

void ScarStats::addObject(float damageShare, int triangles) {
    ++m_scarCount;
    m_damageSum += damageShare;
    m_triangleCount += triangles;
    lowerMinWorth(damageShare);
}

void ScarStats::removeObject(float damageShare, int triangles) {
    m_scarCount = std::max(m_scarCount - 1, 0);
    m_damageSum = std::max(m_damageSum - damageShare, 0.0f);
    m_triangleCount = std::max(m_triangleCount - triangles, 0);
    // Single shares are not kept, so the next least cannot be found here. With a least of 2,
    // removing a share of 2 forgets it, while removing 5 leaves it.
    if (m_hasMinWorth && !(damageShare > m_minWorth))
        m_hasMinWorth = false;
}

void ScarStats::adjust(float damageDelta, int triangleDelta, float worth, int objectTriangles) {
    m_damageSum = std::max(m_damageSum + damageDelta, 0.0f);
    // With 10 triangles, a delta of -4 and a trail of 8, the count becomes 8, not 6.
    m_triangleCount = std::max({m_triangleCount + triangleDelta, objectTriangles, 0});
    lowerMinWorth(worth);
}

void ScarStats::lowerMinWorth(float worth) {
    if (!m_hasMinWorth || worth < m_minWorth)
        m_minWorth = worth;
    m_hasMinWorth = true;
}

void ScarStats::clearMinWorth() {
    m_hasMinWorth = false;
    m_minWorth = 0.0f;
}

float ScarStats::getTypeValue(const void* type) const {
    const auto found = m_typeValues.find(type);
    return found == m_typeValues.end() ? 0.0f : found->second;
}

void ScarStats::reset() {
    ScarStats cleared;
    cleared.m_healthPerTriangle = m_healthPerTriangle;
    // Moved out before the assignment below overwrites this object.
    cleared.m_typeValues = std::move(m_typeValues);
    *this = std::move(cleared);
}

void ScarStats::save(SaveGameData& data) const {
    SaveStream& stream = data.stream();
    stream.writeFloat(m_healthPerTriangle);
    stream.writeInt(m_scarCount);
    stream.writeFloat(m_damageSum);
    stream.writeInt(m_triangleCount);
    stream.writeByte(m_hasMinWorth ? 1 : 0);
    stream.writeFloat(m_minWorth);
}

void ScarStats::restore(SaveGameData& data) {
    SaveStream& stream = data.stream();
    m_healthPerTriangle = stream.readFloat();
    m_scarCount = stream.readInt();
    m_damageSum = stream.readFloat();
    m_triangleCount = stream.readInt();
    m_hasMinWorth = stream.readByte() != 0;
    m_minWorth = stream.readFloat();
    // The keys are addresses of types, which mean nothing in another run.
    m_typeValues.clear();
    data.checkField(m_scarCount >= 0 && m_triangleCount >= 0 && std::isfinite(m_healthPerTriangle) &&
                    std::isfinite(m_damageSum) && std::isfinite(m_minWorth));
}
