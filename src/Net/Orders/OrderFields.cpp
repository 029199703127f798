/*
 * Writes and reads the fields that orders share, and turns objects into ids and back. Each read
 * function mirrors its write function byte for byte, so the two must change together. Bad input
 * fails the reader instead of returning an error; list loops stop at that, and whoever reads the
 * order must check the reader afterwards. The id holders look their objects up anew at each
 * resolve, so two calls can give different results.
 */
#include "Net/Orders/OrderFields.h"

#include "Orvask/ByteWriter.h"
#include "Sim/Selection.h"
#include "Sim/Universe.h"
#include "Sob/Sob.h"
#include "Squadron/Squadron.h"
#include "Squadron/SquadronList.h"

#include <algorithm>

namespace {

constexpr unsigned kByteBits = 8;
constexpr unsigned kFirstByteBits = 6;
constexpr std::uint32_t kFirstByteMask = (1u << kFirstByteBits) - 1;
constexpr std::uint32_t kPackedMask = (1u << 30) - 1;

void writeIds(ByteWriter& writer, const std::vector<std::uint32_t>& ids) {
    writePackedInt(writer, static_cast<std::uint32_t>(ids.size()));
    for (const std::uint32_t id : ids)
        writePackedInt(writer, id);
}

std::vector<std::uint32_t> readIds(ByteReader& reader) {
    std::vector<std::uint32_t> ids;
    // The count comes from the input, so no room is reserved for it: a huge count with few bytes
    // behind it ends as soon as the reader fails.
    for (std::uint32_t left = readPackedInt(reader); left > 0 && reader.ok(); --left)
        ids.push_back(readPackedInt(reader));
    return ids;
}

}  // namespace

void writePackedInt(ByteWriter& writer, std::uint32_t value) {
    // Higher bits are dropped without notice, so counts and ids must stay below 2^30 to come back
    // unchanged.
    value &= kPackedMask;
    unsigned following = 0;
    // Adds bytes until the rest fits in the six bits of the first. 300 does not fit, but 300 >> 8
    // is 1, so one byte follows: the first is 0x41 (count 1, value 1) and the second 0x2C. The
    // mask above keeps the count to three at most.
    while (value >> (following * kByteBits) > kFirstByteMask)
        ++following;
    writer.write(static_cast<std::uint8_t>(following << kFirstByteBits | value >> (following * kByteBits)));
    while (following-- > 0)
        writer.write(static_cast<std::uint8_t>(value >> (following * kByteBits)));
}

std::uint32_t readPackedInt(ByteReader& reader) {
    const auto first = reader.get<std::uint8_t>();
    // For 0x41 0x2C the value starts as 1, and the one following byte makes it 1 * 256 + 44 = 300.
    std::uint32_t value = first & kFirstByteMask;
    for (unsigned following = first >> kFirstByteBits; following > 0; --following)
        value = value << kByteBits | reader.get<std::uint8_t>();
    return value;
}

void writeWideString(ByteWriter& writer, std::u16string_view text) {
    // The length counts UTF-16 units, not characters: a surrogate pair counts as two.
    writePackedInt(writer, static_cast<std::uint32_t>(text.size()));
    writer.writeArray(text);
}

std::u16string readWideString(ByteReader& reader) {
    std::vector<char16_t> units;
    reader.readArray(units, readPackedInt(reader));
    return {units.begin(), units.end()};
}

vector3 readPoint(ByteReader& reader) {
    const auto point = reader.get<vector3>();
    if (!point.isFinite())
        reader.fail();
    return point;
}

void writePointList(ByteWriter& writer, const std::vector<vector3>& points) {
    // This count is a plain 32-bit number, unlike the packed counts of ids and strings.
    writer.write(static_cast<std::uint32_t>(points.size()));
    writer.writeArray(points);
}

std::vector<vector3> readPointList(ByteReader& reader) {
    std::vector<vector3> points;
    for (auto left = reader.get<std::uint32_t>(); left > 0 && reader.ok(); --left)
        points.push_back(readPoint(reader));
    return points;
}

OrderedSob::OrderedSob(const SobID& sob) : m_id(sob.getId()) {}

OrderedSob::OrderedSob(ByteReader& reader) : m_id(readPackedInt(reader)) {}

void OrderedSob::write(ByteWriter& writer) const {
    writePackedInt(writer, m_id);
}

SobID OrderedSob::resolve() const {
    return SobID(m_id);
}

OrderedSelection::OrderedSelection(const Selection& sobs) {
    for (const Sob* sob : sobs)
        m_ids.push_back(sob->getSobID().getId());
}

OrderedSelection::OrderedSelection(ByteReader& reader) : m_ids(readIds(reader)) {}

void OrderedSelection::write(ByteWriter& writer) const {
    writeIds(writer, m_ids);
}

Selection OrderedSelection::resolve() const {
    Selection sobs;
    // The dead are skipped and the rest keep their order, so the result may be shorter than the
    // ids, or empty.
    for (const std::uint32_t id : m_ids)
        if (Sob* sob = SobID(id).getLiving())
            sobs.add(sob);
    return sobs;
}

OrderedSquadrons::OrderedSquadrons(const SquadronList& squadrons) {
    m_ids.reserve(squadrons.size());
    for (const Squadron* squadron : squadrons)
        m_ids.push_back(static_cast<std::uint32_t>(squadron->getID()));
}

OrderedSquadrons::OrderedSquadrons(ByteReader& reader) : m_ids(readIds(reader)) {}

void OrderedSquadrons::write(ByteWriter& writer) const {
    writeIds(writer, m_ids);
}

SquadronList OrderedSquadrons::resolve() const {
    SquadronList squadrons;
    squadrons.reserve(m_ids.size());
    for (const std::uint32_t id : m_ids)
        if (Squadron* squadron = Universe::instance().findSquadronByID(static_cast<std::int32_t>(id)))
            squadrons.add(squadron);
    return squadrons;
}
