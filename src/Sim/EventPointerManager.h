#pragma once

#include "Math/Vector.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SobID.h"

#include <cstdint>
#include <map>

class SaveGameData;

/// A line from the screen's corner to a place or a ship that a mission points at.
struct EventPointer {
    vector4 colour{1, 1, 1, 1};
    float radius = 0.0f;  // 0: the object's own size
    SobID sob;            // the object pointed at, by the id under which the pointer is kept
};

/// The markers with which a mission points at places and ships. The universe keeps them, so that a saved game
/// brings them back; the main screen draws what it finds here, and nothing of the step reads them.
class EventPointerManager final : public SaveObject {
public:
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    bool isDeterministic() const override { return false; }

    /// Told of each new pointer, for its sound. The interface provides it.
    using AddedListener = void (*)();
    static void setAddedListener(AddedListener listener) { s_added = listener; }

    /// Returns the object's id, by which the pointer is removed. An object has one pointer at most: a second one
    /// keeps the first's colour and radius.
    std::uint32_t add(const SobID& sob, const vector4& colour, float radius);
    void remove(std::uint32_t id);
    const std::map<std::uint32_t, EventPointer>& pointers() const { return m_eventmap; }
    /// Drops the pointers whose objects are gone.
    void removeMissing();

private:
    void saveMap(SaveGameData& data) const;
    void loadMap(SaveGameData& data);

    static inline AddedListener s_added = nullptr;
    std::map<std::uint32_t, EventPointer> m_eventmap;
};
