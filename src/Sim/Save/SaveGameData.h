#pragma once

#include "Sim/Save/SaveObject.h"
#include "Sim/Save/SaveStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// One pass over the game's state: a save, a load, or a checksum for the sync check.
///
/// Pointers are stored as indices into the object database, which is written first (which objects exist, and their
/// classes); what the objects hold follows later. Whatever goes wrong in a pass is thrown as a SaveError.
///
/// The objects of a load belong to the pass until a saved unique_ptr adopts them. Once all of them have been read,
/// the rest are left to the lists that own by plain pointer; if it never gets that far, they die with the pass.
class SaveGameData {
public:
    /// A pass that writes.
    SaveGameData(SaveStreamKind kind, SaveEncoding encoding);
    /// A pass that reads. Refuses bytes that are not a complete save with the right checksum.
    SaveGameData(std::vector<std::uint8_t> bytes, SaveEncoding encoding);
    ~SaveGameData();
    SaveGameData(const SaveGameData&) = delete;
    SaveGameData& operator=(const SaveGameData&) = delete;

    SaveStream& stream() { return m_stream; }
    const SaveStream& stream() const { return m_stream; }
    SaveMode mode() const { return m_header.mode; }
    bool isDeterministicPass() const { return mode() == SaveMode::DeterministicOnly; }
    /// Set by finishSave(), or read from the header.
    std::uint32_t checksum() const { return m_header.checksum; }

    void beginSave(SaveMode mode);
    void finishSave();

    /// Writes the stream as a compressed file, replacing an old one only once the new one is whole.
    /// A stream that keeps no bytes succeeds without writing.
    bool writeToFile(std::string_view path) const;
    /// Begins the load of a file that writeToFile() made from a binary stream.
    static std::unique_ptr<SaveGameData> openFile(std::string_view path);

    /// Any value that a table can hold, for custom writers and readers. Defined in SaveValue.h.
    template <class T>
    void write(const T& value);
    template <class T>
    void read(T& value);
    template <class T>
    T read();

    /// A count and the elements, without the line end with which write() closes a vector or a list.
    template <class Range>
    void writeCounted(const Range& range);
    template <class Range>
    void readCounted(Range& range);

    /// Passes over tags until one has this name; false at the end of the stream.
    bool seekTag(std::string_view name);

    /// The block of one class, without those of its bases.
    void saveFields(const Saveable& object, const SaveTable& table, SaveMode mode);
    void restoreFields(Saveable& object, const SaveTable& table);

    void saveObject(const Saveable& object);
    void restoreObject(Saveable& object);
    void restoreWithPostLoad(Saveable& object);
    /// The object must stay where it is until the queue has run.
    void queuePostLoad(Saveable& object) { m_postLoadQueue.push_back(&object); }
    void runPostLoadQueue();

    void saveObjectDatabase(SaveMode mode);
    void saveObjectData(SaveMode mode);
    void loadObjectDatabase();
    void loadObjectData();

    /// Whether a pointer to the object is saved as anything but null.
    bool isSaved(const SaveObject& object) const {
        return object.isRegistrationRequested() && (!isDeterministicPass() || object.isDeterministic());
    }
    /// 0 for null; nothing for an object that is not in this pass's database.
    std::optional<std::uint32_t> pointerToIndex(const SaveObject* object) const;
    /// The loaded object with this index; null for 0.
    SaveObject* indexToPointer(std::uint32_t index) const;
    void savePointer(const SaveObject* object);
    /// As savePointer(), but an object that is not registered is an error rather than null.
    void saveListedPointer(const SaveObject* object);
    /// Reads a pointer, refusing an object of another class.
    template <class T>
    T* restorePointer() {
        SaveObject* object = indexToPointer(m_stream.readU32());
        T* typed = dynamic_cast<T*>(object);
        checkField(typed || !object);
        return typed;
    }
    /// Takes a loaded object over from the pass, refusing one that has an owner already.
    template <class T>
    std::unique_ptr<T> adopt(T* object) {
        claim(object);
        return std::unique_ptr<T>(object);
    }

    /// saveCheck() in the name of the member that is being read.
    void checkField(bool valid) const { saveCheck(valid, m_fieldName); }

private:
    struct Header {
        std::uint32_t complete = 0;
        SaveMode mode = SaveMode::Full;
        std::uint32_t checksum = 0;  // of the whole stream while this word and `complete` are still 0
    };

    struct LoadedObject {
        SaveObject* object = nullptr;  // null once destroyed
        bool adopted = false;
        bool read = false;
    };

    static void writeHeader(SaveStream& stream, const Header& header);
    void readHeader();
    void writeClassTag(std::string_view name);
    void writeObjectCount();
    void writeObjectLine(const SaveObject& object);
    void writeLine(std::string_view tag);
    void prepareForSave();
    bool isListed(const SaveObject& object) const { return m_pass != 0 && object.m_savePass == m_pass; }
    std::string_view readTag();
    void loadListedObject();
    void claim(const SaveObject* object);
    bool unclaim(const SaveObject* object);
    /// Gives a loaded object back to the pass, for a member that is read a second time.
    template <class T>
    void disown(std::unique_ptr<T>& owner) {
        if (unclaim(owner.get()))
            static_cast<void>(owner.release());
    }
    void releaseLoadedObjects();

    SaveStream m_stream;
    Header m_header;
    std::string_view m_fieldName = "value";
    int m_depth = 0;  // of class blocks being read

    std::uint32_t m_pass = 0;  // stamped on the objects of this pass's database
    std::uint32_t m_objectCount = 0;
    std::vector<LoadedObject> m_loaded;  // by index - 1; never resized, as the objects point back into it
    bool m_loadFinished = false;
    std::vector<Saveable*> m_postLoadQueue;
};
