// How a value of each type is written, chosen at compile time. SaveTable.h lists the types.
#pragma once

#include "Sim/Save/SaveGameData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <concepts>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// A declaration is enough until a SobID is saved: code that does so must include the definition,
// since write() and read() then call its members.
class SobID;

namespace SaveValue {

template <class T, template <class...> class Template>
inline constexpr bool isInstance = false;
template <template <class...> class Template, class... Args>
inline constexpr bool isInstance<Template<Args...>, Template> = true;

template <class T>
inline constexpr bool isFixedArray = std::is_bounded_array_v<T>;
template <class T, std::size_t N>
inline constexpr bool isFixedArray<std::array<T, N>> = true;

template <class T>
inline constexpr bool isWordBitset = false;
// A bitset of up to 32 bits travels as one 32-bit word, whatever word size the library stores it
// in. A wider one, such as bitset<40>, is saved only if Plain accepts its bytes.
template <std::size_t N>
inline constexpr bool isWordBitset<std::bitset<N>> = N <= 32;

/// Not a constant expression for a type with padding or pointers, whose bytes would differ between machines.
template <class T>
constexpr bool everyByteIsValue() {
    using Bytes = std::array<unsigned char, sizeof(T)>;
    // Padding has no value after the cast to T, and reading such a byte is not allowed in a
    // constant expression, so the comparison itself does the detecting. A struct of a uint8_t and
    // a uint32_t fails at its second byte.
    for (const unsigned char byte : std::bit_cast<Bytes>(std::bit_cast<T>(Bytes{})))
        if (byte != 0)
            return false;
    return true;
}

template <class T>
concept SelfCoded = requires(T& value, SaveGameData& data) {
    value.loadValue(data);
};

template <class T>
concept Record = requires(T& value) {
    value.savedMembers();
};

// Classes with an encoding of their own are shut out, since they can be trivially copyable and
// would otherwise go out as raw bytes. bool_constant forces everyByteIsValue() to be a constant
// expression; where it is not, the concept is false instead of an error.
template <class T>
concept Plain = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
    (std::is_class_v<T>&& std::is_trivially_copyable_v<T> && !SelfCoded<T> && !Record<T> && !isFixedArray<T> &&
     !isWordBitset<T> && !isInstance<T, std::optional> &&
     requires { typename std::bool_constant<everyByteIsValue<T>()>; });

template <class T>
concept PlainWords = Plain<T> && std::is_class_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0;

template <class T>
concept UniquePointer = isInstance<T, std::unique_ptr>;

template <class T>
concept ObjectPointer =
    (std::is_pointer_v<T> ||
     UniquePointer<T>)&&std::derived_from<typename std::pointer_traits<T>::element_type, SaveObject>;

template <class T>
concept Tuple = isInstance<T, std::pair> || isInstance<T, std::tuple>;

// Only the ordered containers have key_compare. An unordered_map matches neither this nor
// Sequence, so saving one fails to compile.
template <class T>
concept Keyed = requires {
    typename T::key_compare;
};

template <class T>
concept Sequence = requires(T& sequence) {
    sequence.emplace_back();
};

template <class T>
inline constexpr bool unsupported = false;

/// The fewest bytes that one element takes in a stream. Only a plain value is known to be written whole; anything
/// else may be as short as a byte.
template <class T>
constexpr std::size_t leastSavedBytes() {
    // A 12-byte struct gives 12, a string gives 1. readCounted() passes the figure to readCount(),
    // so too large a figure would refuse good files.
    if constexpr (!std::same_as<T, SobID> && Plain<T>)
        return sizeof(T);
    else
        return 1;
}

// Pointers inside a range go through saveListedPointer(), not the savePointer() that write() uses
// for a single one. readElement() has no such branch: both forms are read back by
// restorePointer(). The PlainWords test must stay the same in both functions.
template <class T>
void writeElement(SaveGameData& data, const T& element) {
    if constexpr (PlainWords<T>)
        data.stream().writeWords(&element, sizeof(T) / sizeof(std::uint32_t));
    else if constexpr (ObjectPointer<T>)
        data.saveListedPointer(std::to_address(element));
    else
        data.write(element);
}

template <class T>
void readElement(SaveGameData& data, T& element) {
    if constexpr (PlainWords<T>)
        data.stream().readWords(&element, sizeof(T) / sizeof(std::uint32_t));
    else
        data.read(element);
}

template <class Range>
void readNextElement(SaveGameData& data, Range& range) {
    if constexpr (requires { typename Range::mapped_type; }) {
        typename Range::key_type key{};
        readElement(data, key);
        // A repeated key refuses the file. The value is then read straight into the map node,
        // which does not move when later entries are added.
        const auto [entry, added] = range.try_emplace(std::move(key));
        data.checkField(added);
        readElement(data, entry->second);
    } else if constexpr (Keyed<Range>) {
        typename Range::key_type key{};
        readElement(data, key);
        range.insert(std::move(key));
    } else if constexpr (std::same_as<typename Range::value_type, bool>) {
        // vector<bool> hands out a proxy instead of a bool&, which readElement() could not take.
        range.push_back(data.read<bool>());
    } else {
        // The element is created in the container and filled there. Together with the reserve() in
        // readCounted(), this gives nested values their final address before they are read.
        readElement(data, range.emplace_back());
    }
}

}  // namespace SaveValue

template <class Range>
void SaveGameData::writeCounted(const Range& range) {
    m_stream.writeCount(std::size(range));
    for (const auto& element : range) {
        if constexpr (requires { typename Range::mapped_type; }) {
            SaveValue::writeElement(*this, element.first);
            SaveValue::writeElement(*this, element.second);
        } else {
            SaveValue::writeElement(*this, element);
        }
    }
}

template <class Range>
void SaveGameData::readCounted(Range& range) {
    using Element = typename Range::value_type;
    const std::size_t count = m_stream.readCount(SaveValue::leastSavedBytes<Element>());
    // Must come before clear(), which destroys the unique_ptrs and whatever they still own.
    if constexpr (SaveValue::ObjectPointer<Element> && SaveValue::UniquePointer<Element>)
        for (Element& element : range)
            disown(element);
    range.clear();
    if constexpr (requires { range.reserve(count); }) {
        // Elements that wait for their postLoad() must not move. A count that the rest of the file could still hold
        // in a byte each may ask for more memory than there is: that is a damaged file, not a reason to stop.
        try {
            range.reserve(count);
        } catch (const std::bad_alloc&) {
            saveCheck(false, "element count");
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        SaveValue::readNextElement(*this, range);
}

// The first branch that fits wins, and read() must reach the matching encoding for each type.
// Hence SobID is tested before Plain, char arrays before other arrays, pointers to save objects
// before other unique_ptrs, and deque before Sequence.
template <class T>
void SaveGameData::write(const T& value) {
    using namespace SaveValue;
    if constexpr (std::derived_from<T, Saveable>) {
        saveObject(value);
    } else if constexpr (SelfCoded<T>) {
        value.saveValue(*this);
    } else if constexpr (Record<T>) {
        // savedMembers() is called on a non-const object because read() assigns through the
        // references it returns; writing leaves the members unchanged.
        write(const_cast<T&>(value).savedMembers());
    } else if constexpr (std::same_as<T, SobID>) {
        m_stream.writeU32(value.getId());
    } else if constexpr (Plain<T>) {
        m_stream.writeBytes(&value, sizeof value);
    } else if constexpr (isWordBitset<T>) {
        m_stream.writeU32(static_cast<std::uint32_t>(value.to_ulong()));
    } else if constexpr (std::same_as<T, std::string>) {
        m_stream.writeCString(value);
    } else if constexpr (std::same_as<T, std::u16string>) {
        m_stream.writeWString(value);
    } else if constexpr (std::is_array_v<T> && std::same_as<std::remove_extent_t<T>, char>) {
        m_stream.writeCString({value, std::extent_v<T> - 1});
    } else if constexpr (ObjectPointer<T>) {
        savePointer(std::to_address(value));
    } else if constexpr (UniquePointer<T> || isInstance<T, std::optional>) {
        write(static_cast<bool>(value));
        if (value)
            write(*value);
    } else if constexpr (Tuple<T>) {
        // A comma fold runs left to right, which fixes the order of the parts in the stream.
        std::apply([this](const auto&... parts) { (this->write(parts), ...); }, value);
    } else if constexpr (isFixedArray<T>) {
        for (const auto& element : value)
            write(element);
    } else if constexpr (Keyed<T> || isInstance<T, std::deque>) {
        // A deque is also a Sequence, but it is written without the closing line end, so it is
        // caught here; read() does likewise.
        writeCounted(value);
    } else if constexpr (Sequence<T>) {
        writeCounted(value);
        m_stream.writeLineEnd();
    } else {
        static_assert(unsupported<T>, "not a type that can be saved (or an incomplete one): see SaveTable.h");
    }
}

template <class T>
void SaveGameData::read(T& value) {
    using namespace SaveValue;
    if constexpr (std::derived_from<T, Saveable>) {
        restoreObject(value);
    } else if constexpr (SelfCoded<T>) {
        value.loadValue(*this);
    } else if constexpr (Record<T>) {
        // read() takes an lvalue, so the tuple needs a name. It holds references, so reading into
        // it fills the members themselves.
        auto members = value.savedMembers();
        read(members);
    } else if constexpr (std::same_as<T, SobID>) {
        value.reset(m_stream.readU32());
    } else if constexpr (std::same_as<T, bool>) {
        // Any nonzero byte becomes true. Copying a byte such as 2 straight into a bool would leave
        // it without a valid value.
        value = m_stream.readByte() != 0;
    } else if constexpr (Plain<T>) {
        m_stream.readBytes(&value, sizeof value);
    } else if constexpr (isWordBitset<T>) {
        value = m_stream.readU32();
    } else if constexpr (std::same_as<T, std::string>) {
        value = m_stream.readString();
    } else if constexpr (std::same_as<T, std::u16string>) {
        value = m_stream.readWString();
    } else if constexpr (std::is_array_v<T> && std::same_as<std::remove_extent_t<T>, char>) {
        const std::string text = m_stream.readString();
        // The terminator needs a place too: a char[8] accepts 7 characters and copies 8, while a
        // text of 8 refuses the file.
        checkField(text.size() < std::extent_v<T>);
        std::copy_n(text.c_str(), text.size() + 1, value);
    } else if constexpr (ObjectPointer<T> && UniquePointer<T>) {
        disown(value);
        value = adopt(restorePointer<typename T::element_type>());
    } else if constexpr (ObjectPointer<T>) {
        value = restorePointer<std::remove_pointer_t<T>>();
    } else if constexpr (UniquePointer<T>) {
        if (!read<bool>())
            return value.reset();
        // An object that is already there is kept and read into, so members that its encoding
        // leaves out keep their values. An optional is built anew instead.
        if (!value)
            value = std::make_unique<typename T::element_type>();
        read(*value);
    } else if constexpr (isInstance<T, std::optional>) {
        read<bool>() ? read(value.emplace()) : value.reset();
    } else if constexpr (Tuple<T>) {
        std::apply([this](auto&... parts) { (this->read(parts), ...); }, value);
    } else if constexpr (isFixedArray<T>) {
        for (auto& element : value)
            read(element);
    } else if constexpr (Keyed<T> || isInstance<T, std::deque>) {
        readCounted(value);
    } else if constexpr (Sequence<T>) {
        readCounted(value);
        m_stream.readLineEnd();
    } else {
        static_assert(unsupported<T>, "not a type that can be saved (or an incomplete one): see SaveTable.h");
    }
}

template <class T>
T SaveGameData::read() {
    T value{};
    read(value);
    return value;
}
