#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

class SaveGameData;
class SaveTable;

enum class SaveMode : std::uint32_t {
    Full = 0,               ///< Every member of every object.
    DeterministicOnly = 1,  ///< Only what is the same on every machine; this is what the sync check hashes.
};

/// Ends a save or a load. The message says what is wrong; whoever began the pass adds the name of the file.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Refuses the file that is being loaded unless `valid`. Call it from postLoad() or a custom reader for every saved
/// index, count or name that the game would otherwise trust: `saveCheck(m_slot < slots.size(), "dock slot")`.
void saveCheck(bool valid, std::string_view what);

/// Anything that a saved game holds and the sync check hashes.
///
/// A class says which members are saved with two lines in its header
///
///     static const SaveTable s_fields;  // public, so that derived classes and the class registry can name it
///     const SaveTable& saveTable() const override { return s_fields; }
///
/// and a table in its source file; see SaveTable.h.
class Saveable {
public:
    virtual ~Saveable() = default;

    /// The table of the most derived class.
    virtual const SaveTable& saveTable() const = 0;

    /// Writes the class's block, then those of its bases. Writes nothing for a local object in a deterministic pass.
    virtual bool save(SaveGameData& data, SaveMode mode) const;

    /// Reads what save() wrote. The objects that pointers lead to exist by then, but may not have been read yet.
    virtual bool load(SaveGameData& data);

    /// Rebuilds what is not saved and checks what is. An override calls its base's first. It runs for every SaveObject
    /// once all of them have been read, and afterwards for the embedded members that are flagged PostLoad.
    virtual void postLoad() {}

    /// False for things that may differ between machines.
    virtual bool isDeterministic() const { return true; }

    /// The name under which the class appears in files.
    const char* getClassName() const;

protected:
    Saveable() = default;
    Saveable(const Saveable&) = default;
    Saveable& operator=(const Saveable&) = default;
};
