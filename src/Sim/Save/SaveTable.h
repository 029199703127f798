// The tables that say which members of a class are saved. Include this in source files; headers need only Saveable.h.
//
//     const SaveTable DockCommand::s_fields{
//         "DockCommand",
//         Command::s_fields,  // the base's table, if there is one
//         {saveField<&DockCommand::m_target>("m_target", Deterministic),
//          saveField<&DockCommand::m_state, State::Docked>("m_state", Deterministic),  // refused above State::Docked
//          saveField<&DockCommand::m_queue>("m_queue", Deterministic | PostLoad),
//          saveField<&DockCommand::m_soundPlayed>("m_soundPlayed"),
//          saveCustom<&DockCommand::savePath, &DockCommand::loadPath>("m_path", Deterministic)}};
//
// The member's type chooses the encoding, and the types nest freely:
//
//   number, bool, enum, bitset       its bytes
//   struct without padding           its bytes: vectors, matrices, colours (anything else fails to compile)
//   struct with savedMembers()       each member of `auto savedMembers() { return std::tie(a, b); }`
//   class with loadValue()           whatever `saveValue(SaveGameData&) const` and `loadValue(SaveGameData&)` do
//   string, u16string, char[N]       up to 1023 characters and a terminator
//   SobID                            its id
//   Saveable                         its class blocks
//   T*, with T a SaveObject          its index; the object is borrowed
//   unique_ptr of a SaveObject       its index; the member adopts the loaded object
//   optional, any other unique_ptr   a byte that says whether the value follows
//   array, pair, tuple               each element
//   vector, list, deque, map, set    a count and each element; loading replaces the contents
#pragma once

#include "Sim/Save/SaveValue.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

enum SaveFieldFlags : std::uint32_t {
    FullSaveOnly = 0,
    Deterministic = 1 << 0,  ///< The same on every machine, so also written by a deterministic pass.
    PostLoad = 1 << 1,       ///< The embedded Saveables get their postLoad() after the save objects have had theirs.
    NotNull = 1 << 2,        ///< A null pointer, here or among the elements, refuses the file.
};

constexpr SaveFieldFlags operator|(SaveFieldFlags a, SaveFieldFlags b) {
    return static_cast<SaveFieldFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// One saved member. Made by saveField() and its relatives below.
struct SaveFieldDesc {
    std::string_view name;  ///< At most 50 characters, without spaces, commas or colons.
    SaveFieldFlags flags;
    void (*save)(const Saveable& object, SaveGameData& data);
    void (*restore)(Saveable& object, SaveGameData& data, SaveFieldFlags flags);
};

/// The name of a class in files and its saved members, in the order in which they are written.
class SaveTable {
public:
    SaveTable(const char* name, std::initializer_list<SaveFieldDesc> fields);
    /// The base is only remembered, so it need not be initialised yet.
    SaveTable(const char* name, const SaveTable& base, std::initializer_list<SaveFieldDesc> fields);
    SaveTable(const SaveTable&) = delete;
    SaveTable& operator=(const SaveTable&) = delete;

    const char* name() const { return m_name.data(); }
    std::string_view tag() const { return m_name; }
    const SaveTable* base() const { return m_base; }
    std::span<const SaveFieldDesc> fields() const { return m_fields; }

    /// What the class adds to the sync check's quick hash.
    std::uint32_t nameHash() const { return m_nameHash; }

    /// Null for an unknown name. Members nearly always come in order, so the one after `previous` is tried first.
    const SaveFieldDesc* findField(std::string_view name, const SaveFieldDesc* previous) const;

private:
    std::string_view m_name;
    std::uint32_t m_nameHash = 0;
    const SaveTable* m_base = nullptr;
    std::vector<SaveFieldDesc> m_fields;
    std::unordered_map<std::string_view, const SaveFieldDesc*> m_fieldsByName;
};

namespace SaveValue {

template <class Member, class Class>
Class* classOf(Member Class::*);

/// The object as the class that declares the member.
template <auto Member>
auto& ownerOf(const Saveable& object) {
    return *static_cast<decltype(classOf(Member))>(const_cast<Saveable*>(&object));
}

template <auto Member>
auto& memberOf(const Saveable& object) {
    if constexpr (std::is_member_pointer_v<decltype(Member)>)
        return ownerOf<Member>(object).*Member;
    else
        return *Member;
}

/// Carries out PostLoad and NotNull on a member that has just been read, and on all that it contains.
template <class T>
void applyFlags(SaveGameData& data, T& value, SaveFieldFlags flags) {
    if constexpr (std::derived_from<T, Saveable>) {
        if (flags & PostLoad)
            data.queuePostLoad(value);
    } else if constexpr (ObjectPointer<T>) {
        data.checkField(value || !(flags & NotNull));
    } else if constexpr (UniquePointer<T> || isInstance<T, std::optional>) {
        value ? applyFlags(data, *value, flags) : data.checkField(!(flags & NotNull));
    } else if constexpr (Record<T>) {
        auto members = value.savedMembers();
        applyFlags(data, members, flags);
    } else if constexpr (Tuple<std::remove_const_t<T>>) {
        std::apply([&](auto&... parts) { (applyFlags(data, parts, flags), ...); }, value);
    } else if constexpr (isFixedArray<T> || Keyed<T> || Sequence<T>) {
        for (auto&& element : value)
            applyFlags(data, element, flags);
    }
}

template <auto Member>
void saveMember(const Saveable& object, SaveGameData& data) {
    data.write(memberOf<Member>(object));
}

template <auto Member>
void restoreMember(Saveable& object, SaveGameData& data, SaveFieldFlags flags) {
    data.read(memberOf<Member>(object));
    applyFlags(data, memberOf<Member>(object), flags);
}

}  // namespace SaveValue

/// A data member, or a static variable.
template <auto Member>
constexpr SaveFieldDesc saveField(std::string_view name, SaveFieldFlags flags = FullSaveOnly) {
    return {name, flags, &SaveValue::saveMember<Member>, &SaveValue::restoreMember<Member>};
}

/// An enum or an index that must lie between 0 and `Last`, or the file is refused.
template <auto Member, auto Last>
constexpr SaveFieldDesc saveField(std::string_view name, SaveFieldFlags flags = FullSaveOnly) {
    return {name, flags, &SaveValue::saveMember<Member>, [](Saveable& object, SaveGameData& data, SaveFieldFlags) {
                auto& member = SaveValue::memberOf<Member>(object);
                const auto value = data.read<std::remove_reference_t<decltype(member)>>();
                data.checkField(static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(Last));
                member = value;
            }};
}

/// What a pointer leads to, written in place as if it were the member. The load constructor must have created it.
template <auto Member>
constexpr SaveFieldDesc saveEmbedded(std::string_view name, SaveFieldFlags flags = FullSaveOnly) {
    return {name, flags,
            [](const Saveable& object, SaveGameData& data) { data.write(*SaveValue::memberOf<Member>(object)); },
            [](Saveable& object, SaveGameData& data, SaveFieldFlags fieldFlags) {
                data.read(*SaveValue::memberOf<Member>(object));
                SaveValue::applyFlags(data, *SaveValue::memberOf<Member>(object), fieldFlags);
            }};
}

/// A vector or a list as a count and the elements, without the closing line end.
template <auto Member>
constexpr SaveFieldDesc saveCounted(std::string_view name, SaveFieldFlags flags = FullSaveOnly) {
    return {name, flags,
            [](const Saveable& object, SaveGameData& data) { data.writeCounted(SaveValue::memberOf<Member>(object)); },
            [](Saveable& object, SaveGameData& data, SaveFieldFlags fieldFlags) {
                data.readCounted(SaveValue::memberOf<Member>(object));
                SaveValue::applyFlags(data, SaveValue::memberOf<Member>(object), fieldFlags);
            }};
}

/// A value that two member functions write and read: `void save(SaveGameData&) const` and `void load(SaveGameData&)`.
template <auto Save, auto Restore>
constexpr SaveFieldDesc saveCustom(std::string_view name, SaveFieldFlags flags = FullSaveOnly) {
    return {name, flags,
            [](const Saveable& object, SaveGameData& data) { (SaveValue::ownerOf<Save>(object).*Save)(data); },
            [](Saveable& object, SaveGameData& data, SaveFieldFlags) {
                (SaveValue::ownerOf<Restore>(object).*Restore)(data);
            }};
}
