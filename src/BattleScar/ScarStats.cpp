#include "BattleScar/ScarStats.h"

#include "Sim/Save/SaveGameData.h"

void ScarStats::reset() {
    const float healthPerTriangle = m_healthPerTriangle;
    *this = {};
    m_healthPerTriangle = healthPerTriangle;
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
    data.checkField(m_scarCount >= 0 && m_triangleCount >= 0);
}
