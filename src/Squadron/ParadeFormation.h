#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveObject.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ParadeStaticData;

/// Names one place of a parade: its kind and its number in that kind's line.
class SlotID final : public Saveable {
public:
    static constexpr std::int32_t None = -1;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    bool isValid() const { return m_type != None && m_slotNr != None; }

    std::int32_t m_type = None;
    std::int32_t m_slotNr = None;
};

/// The line of places of one kind.
class ParadeType final : public Saveable {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    /// The lowest free place, which is added to the line if need be.
    std::int32_t takePlace();
    void freePlace(std::int32_t place);

private:
    std::vector<std::uint8_t> m_paradeSlotStati;  // 1 where taken
};

/// Hands out the places round one ship, or round its rally point, as its type's parade data lays them out.
class ParadeFormation final : public SaveObject {
public:
    /// In the frame of the ship or of the rally point.
    struct Place {
        SlotID id;
        vector3 offset{};
        vector3 heading{};
    };

    explicit ParadeFormation(const Ship& owner);
    /// An empty parade for a saved game to fill.
    ParadeFormation() = default;

    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override;

    /// The id is invalid once the owner is gone.
    Place allocateSlot(std::string_view shipType);
    void releaseSlot(const SlotID& slot);

private:
    std::int32_t findOrAddType(std::string_view name);

    SobID m_owner;
    std::vector<ParadeType> m_paradeTypes;  // in the order of first use
    std::map<std::string, std::int32_t> m_typeToIndex;
};
