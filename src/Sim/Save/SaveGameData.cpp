/*
 * Writes and reads a save as a tagged stream: a header, a database listing objects by number and
 * class, then each listed object's data. Saving runs beginSave(), saveObjectDatabase(),
 * saveObjectData() and finishSave(), since pointers are written as the numbers that the database
 * gives out. Loading checks the header in the constructor, creates every object in
 * loadObjectDatabase(), and only then fills them in loadObjectData(), so that a pointer may lead
 * to an object whose data comes later. Until that ends, objects that no claim() has marked belong
 * to this class and die with it.
 */
#include "Sim/Save/SaveGameData.h"

#include "Sim/Save/SaveClassRegistry.h"
#include "Sim/Save/SaveTable.h"

#include <string>
#include <utility>

namespace {

constexpr std::string_view kHeaderTag = "[HEADER_Token]";
constexpr std::string_view kObjectsTag = "[Objects]";
constexpr std::string_view kObjectsEndTag = "[/Objects]";
constexpr std::string_view kObjectTag = "[saveobj]";
constexpr std::string_view kObjectEndTag = "[/saveobj]";

constexpr std::size_t kClassIndent = 2;
constexpr std::size_t kMemberIndent = 3;
constexpr int kMaxNesting = 128;  // keeps a crafted file from exhausting the stack

// Saves and loads both draw their pass number here, so the marks that one leaves on objects do not
// match those of another.
std::uint32_t g_lastPass = 0;

[[noreturn]] void fail(std::string_view before, std::string_view name = {}, std::string_view after = {}) {
    throw SaveError(std::string(before).append(name).append(after));
}

void require(bool condition, std::string_view before, std::string_view name = {}, std::string_view after = {}) {
    if (!condition)
        fail(before, name, after);
}

void requireDatabase(bool found) {
    require(found, "\nSavegame corrupted:  Couldn't find object database!");
}

void requireCongruent(bool congruent) {
    require(congruent, "\nError in savegame...index not congruent with object database!");
}

void requireInTable(bool found, std::string_view member) {
    require(found, "\nCouldn't find ", member, "'s ptr in the object lookup table!");
}

}  // namespace

SaveGameData::SaveGameData(SaveStreamKind kind, SaveEncoding encoding) : m_stream(kind, encoding) {}

SaveGameData::SaveGameData(std::vector<std::uint8_t> bytes, SaveEncoding encoding)
    : m_stream(std::move(bytes), encoding) {
    readHeader();
}

SaveGameData::~SaveGameData() {
    releaseLoadedObjects();
}

void SaveGameData::releaseLoadedObjects() {
    // After a broken load, objects that nobody claimed have no other owner, while claimed ones are
    // left to theirs.
    if (!m_loadFinished) {
        for (const LoadedObject& loaded : m_loaded)
            if (!loaded.adopted)
                delete loaded.object;
    }
    // Surviving objects must not keep the address of an entry that is about to go. The null test
    // relies on deletion having emptied an object's entry through m_loadSlot.
    for (const LoadedObject& loaded : m_loaded)
        if (loaded.object)
            loaded.object->m_loadSlot = nullptr;
}

// The header

void SaveGameData::writeHeader(SaveStream& stream, const Header& header) {
    stream.writeTag(kHeaderTag);
    stream.writeSpace();
    stream.writeBytes(&header, sizeof header);
    stream.writeLineEnd();
}

void SaveGameData::beginSave(SaveMode mode) {
    m_header = Header{.mode = mode};
    writeHeader(m_stream, m_header);
}

void SaveGameData::finishSave() {
    // Taken before the header is rewritten, so the checksum covers the header as beginSave() wrote
    // it. The rewrite must take up exactly the same space, as the objects' data follows it.
    m_header.checksum = m_stream.getChecksum();
    m_header.complete = 1;
    const std::size_t end = m_stream.getPos();
    m_stream.setPos(0);
    writeHeader(m_stream, m_header);
    m_stream.setPos(end);
}

void SaveGameData::readHeader() {
    const std::span<const std::uint8_t> bytes = m_stream.bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    require(text.starts_with(kHeaderTag) && m_stream.readToken() == kHeaderTag,
            "\nSavegame corrupted:  Couldn't find the header!");
    m_stream.readBytes(&m_header, sizeof m_header);
    m_stream.readLineEnd();
    require(m_header.complete == 1, "\nSavegame corrupted:  The save was never finished!");

    // The checksum was taken while the header held only its mode, so that header is rebuilt here
    // and its checksum carried on over the bytes after the real one.
    SaveStream blank(SaveStreamKind::Memory, m_stream.encoding());
    writeHeader(blank, Header{.mode = m_header.mode});
    saveCheck(saveChecksum(blank.getChecksum(), bytes.subspan(m_stream.getPos())) == m_header.checksum, "checksum");
    saveCheck(m_header.mode <= SaveMode::DeterministicOnly, "mode");
}

// Class blocks

bool SaveGameData::seekTag(std::string_view name) {
    // Skips whatever stands before the tag and stops just behind it; a miss uses up the rest of
    // the stream.
    while (const auto token = m_stream.readToken())
        if (*token == name)
            return true;
    return false;
}

std::string_view SaveGameData::readTag() {
    const auto token = m_stream.readToken();
    require(token.has_value(), "\nSavegame corrupted:  The file ends too soon!");
    return *token;
}

void SaveGameData::writeLine(std::string_view tag) {
    m_stream.writeTag(tag);
    m_stream.writeLineEnd();
}

void SaveGameData::writeClassTag(std::string_view name) {
    m_stream.writeSpace(kClassIndent);
    writeLine(name);
}

void SaveGameData::saveFields(const Saveable& object, const SaveTable& table, SaveMode mode) {
    // Members may hold objects with fields of their own, so the outer name, which error messages
    // quote, is put back at the end.
    const std::string_view outerField = m_fieldName;
    writeClassTag(table.tag());
    for (const SaveFieldDesc& field : table.fields()) {
        if (mode == SaveMode::DeterministicOnly && !(field.flags & Deterministic))
            continue;
        m_fieldName = field.name;
        m_stream.writeSpace(kMemberIndent);
        m_stream.writeTag(field.name);
        field.save(object, *this);
        m_stream.writeLineEnd();
    }
    writeClassTag(table.tag());
    m_fieldName = outerField;
}

// The tags drive the reader: members may come in any order, and a missing one keeps its constructed value.
void SaveGameData::restoreFields(Saveable& object, const SaveTable& table) {
    const std::string_view outerField = m_fieldName;
    saveCheck(++m_depth <= kMaxNesting, "nesting");
    require(seekTag(table.tag()), "\nObject ", table.tag(), " not found.");
    const SaveFieldDesc* field = nullptr;
    for (std::string_view tag = readTag(); tag != table.tag(); tag = readTag()) {
        // Keeping the last member found lets checkField() refuse one that directly follows itself.
        const SaveFieldDesc* previous = std::exchange(field, table.findField(tag, field));
        // A value has no length, so nothing behind an unknown one can be read.
        require(field, "\nSavegame is from another version:  Unknown member of ", table.tag(), "!");
        m_fieldName = field->name;
        checkField(field != previous);
        field->restore(object, *this, field->flags);
    }
    m_stream.readLineEnd();
    --m_depth;
    m_fieldName = outerField;
}

void SaveGameData::saveObject(const Saveable& object) {
    if (!object.save(*this, mode()))
        fail("\nObject ", object.getClassName(), " could not be saved.");
}

void SaveGameData::restoreObject(Saveable& object) {
    if (!object.load(*this))
        fail("\nObject ", object.getClassName(), " could not be restored.");
}

void SaveGameData::restoreWithPostLoad(Saveable& object) {
    restoreObject(object);
    queuePostLoad(object);
}

void SaveGameData::runPostLoadQueue() {
    // The queue is emptied first, so an object queued by a postLoad() joins a fresh queue and
    // cannot disturb this loop.
    for (Saveable* object : std::exchange(m_postLoadQueue, {}))
        object->postLoad();
}

// Pointers

std::optional<std::uint32_t> SaveGameData::pointerToIndex(const SaveObject* object) const {
    // 0 stands for null, as objects are numbered from 1; no value means an object that this pass
    // has not listed.
    if (!object)
        return 0;
    return isListed(*object) ? std::optional(object->m_saveIndex) : std::nullopt;
}

SaveObject* SaveGameData::indexToPointer(std::uint32_t index) const {
    if (index == 0)
        return nullptr;
    requireInTable(index <= m_loaded.size() && m_loaded[index - 1].object, m_fieldName);
    return m_loaded[index - 1].object;
}

void SaveGameData::savePointer(const SaveObject* object) {
    if (object && isListed(*object))
        return m_stream.writeU32(object->m_saveIndex);
    // An object that does not belong in the save is written as null; one that isSaved() counts in
    // but the database lacks is an error.
    requireInTable(!object || !isSaved(*object), m_fieldName);
    m_stream.writeU32(0);
}

void SaveGameData::saveListedPointer(const SaveObject* object) {
    require(!object || object->isRegistered(), "\nPointer not registered for saving: Chunkname ", m_fieldName);
    savePointer(object);
}

void SaveGameData::claim(const SaveObject* object) {
    if (!object)
        return;
    requireInTable(isListed(*object) && object->m_saveIndex <= m_loaded.size(), m_fieldName);
    // A second claim fails, as two owners would both delete the object.
    checkField(!std::exchange(m_loaded[object->m_saveIndex - 1].adopted, true));
}

// Takes back a claim, so that the object is deleted if the load breaks off; false when there was
// none.
bool SaveGameData::unclaim(const SaveObject* object) {
    return object && isListed(*object) && std::exchange(m_loaded.at(object->m_saveIndex - 1).adopted, false);
}

// The object database

void SaveGameData::writeObjectCount() {
    m_stream.writeTag(kObjectsTag);
    m_stream.writeSpace();
    m_stream.writeU32(m_objectCount);
    m_stream.writeLineEnd();
}

void SaveGameData::writeObjectLine(const SaveObject& object) {
    m_stream.writeTag(kObjectTag);
    m_stream.writeSpace();
    m_stream.writeU32(object.m_saveIndex);
    m_stream.writeSpace();
    writeLine(object.saveTable().tag());
}

void SaveGameData::saveObjectDatabase(SaveMode mode) {
    prepareForSave();
    const SaveClassRegistry& registry = SaveClassRegistry::instance();
    m_pass = ++g_lastPass;
    m_objectCount = 0;
    // Numbering comes first because the count precedes the lines. Numbers have no gaps: when the
    // second of three objects is left out, the others get 1 and 2, as loadObjectDatabase()
    // demands.
    for (SaveObject& object : saveObjectList) {
        if (mode == SaveMode::DeterministicOnly && !object.isDeterministic())
            continue;
        if (!registry.knows(object))
            fail("Object of type ", object.getClassName(), " not added to savegameobjectregistry!");
        object.m_savePass = m_pass;
        object.m_saveIndex = ++m_objectCount;
    }

    writeObjectCount();
    for (const SaveObject& object : saveObjectList) {
        if (!isListed(object))
            continue;
        m_stream.writeSpace(kClassIndent);
        writeObjectLine(object);
    }
    writeLine(kObjectsEndTag);
}

void SaveGameData::saveObjectData(SaveMode mode) {
    writeObjectCount();
    // The count is already written, so the objects listed must all still exist and keep their
    // numbers.
    for (const SaveObject& object : saveObjectList) {
        if (!isListed(object))
            continue;
        writeObjectLine(object);
        if (!object.save(*this, mode))
            fail("\nObject ", object.getClassName(), " could not be saved.");
        writeLine(kObjectEndTag);
    }
    writeLine(kObjectsEndTag);
}

void SaveGameData::loadObjectDatabase() {
    requireDatabase(m_loaded.empty() && seekTag(kObjectsTag));
    // The entries must not move after this, as each object keeps the address of its own in
    // m_loadSlot.
    m_loaded.resize(m_stream.readCount(kObjectTag.size()));
    m_pass = ++g_lastPass;
    for (LoadedObject& loaded : m_loaded) {
        requireDatabase(readTag() == kObjectTag);
        requireCongruent(m_stream.readU32() == ++m_objectCount);
        SaveObject* object = SaveClassRegistry::instance().createObject(readTag(), *this).release();
        // Null comes from a class that the registry knows only by name.
        saveCheck(object, "object class");
        object->registerObject();
        object->m_savePass = m_pass;
        object->m_saveIndex = m_objectCount;
        object->m_loadSlot = &loaded.object;
        loaded.object = object;
    }
    requireDatabase(readTag() == kObjectsEndTag);
}

void SaveGameData::loadListedObject() {
    requireCongruent(readTag() == kObjectTag);
    const std::uint32_t index = m_stream.readU32();
    requireCongruent(index >= 1 && index <= m_loaded.size());
    LoadedObject& loaded = m_loaded[index - 1];
    // With as many blocks as objects, refusing a repeated number means that each object is read
    // exactly once, in whatever order they come.
    requireCongruent(loaded.object && !std::exchange(loaded.read, true));
    requireCongruent(readTag() == loaded.object->saveTable().tag());
    restoreObject(*loaded.object);
    requireCongruent(seekTag(kObjectEndTag));
}

void SaveGameData::loadObjectData() {
    requireDatabase(seekTag(kObjectsTag));
    requireCongruent(m_stream.readU32() == m_loaded.size());
    for (std::size_t i = 0; i < m_loaded.size(); ++i)
        loadListedObject();
    requireCongruent(readTag() == kObjectsEndTag);

    // postLoad() waits until all data is in, since it may look at other objects; queued ones
    // follow the listed ones.
    for (const LoadedObject& loaded : m_loaded)
        if (loaded.object)
            loaded.object->postLoad();
    runPostLoadQueue();
    // Set only now, so an exception from any step above leaves the unclaimed objects to be
    // deleted.
    m_loadFinished = true;
}
