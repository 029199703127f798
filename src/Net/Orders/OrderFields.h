// The fields that orders are made of, and their forms on the wire.
//
// An order waits for its frame, and a peer may read it before the squadron that it names has been built there. So
// orders hold ids, and look their objects up only when they are executed.
#pragma once

#include "Math/Vector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;
class Selection;
class SobID;
class SquadronList;

/// Up to 30 bits in 1 to 4 bytes, highest first; the top two bits of the first byte count the bytes that follow.
void writePackedInt(ByteWriter& writer, std::uint32_t value);
std::uint32_t readPackedInt(ByteReader& reader);

void writeWideString(ByteWriter& writer, std::u16string_view text);
std::u16string readWideString(ByteReader& reader);

/// A point that is not finite makes the order unreadable.
vector3 readPoint(ByteReader& reader);
void writePointList(ByteWriter& writer, const std::vector<vector3>& points);
std::vector<vector3> readPointList(ByteReader& reader);

/// One space object, by id.
class OrderedSob {
public:
    OrderedSob(const SobID& sob);
    explicit OrderedSob(ByteReader& reader);
    void write(ByteWriter& writer) const;

    /// Empty when the object is gone.
    SobID resolve() const;

private:
    std::uint32_t m_id;
};

/// A selection, by ids.
class OrderedSelection {
public:
    OrderedSelection(const Selection& sobs);
    explicit OrderedSelection(ByteReader& reader);
    void write(ByteWriter& writer) const;

    /// Those that are still alive.
    Selection resolve() const;
    const std::vector<std::uint32_t>& getIds() const { return m_ids; }

private:
    std::vector<std::uint32_t> m_ids;
};

/// A squadron list, by ids.
class OrderedSquadrons {
public:
    OrderedSquadrons(const SquadronList& squadrons);
    explicit OrderedSquadrons(ByteReader& reader);
    void write(ByteWriter& writer) const;

    /// Those that still exist.
    SquadronList resolve() const;
    const std::vector<std::uint32_t>& getIds() const { return m_ids; }

private:
    std::vector<std::uint32_t> m_ids;
};
