/*
 * Fills an ITweak from the Lua tuning file and sums up the stored values in a checksum. load()
 * defines macros and then includes a table of entries, which they turn into code: each group opens
 * a Table, and each entry reads, adjusts and stores one member. The order of the entries matters,
 * both for the checksum and for values worked out from earlier ones.
 */
#include "Sim/Tuning/ITweak.h"

#include "Debug/Debug.h"
#include "Math/Scalar.h"
#include "Orvask/CRC.h"
#include "Rules/Modifiers/MultiplierContainer.h"
#include "Scriptory/FieldReader.h"

#include <bit>
#include <memory>

namespace {

constexpr const char* TuningFile = "data:scripts/tuning.lua";
constexpr std::size_t MaxNameLength = 255;

std::unique_ptr<ITweak> s_instance;

/// One table of the tuning file while it is being read. Every value that is stored also goes into the checksum.
class Table {
public:
    // Members are made in the order of their declaration, so the Lua table is entered before the
    // field reader is built.
    Table(Scriptory& lua, CRC& crc, const char* name, const char* nameInMessages = nullptr)
        : m_lua(lua), m_scope(lua.Enter(name)), m_fields(lua, nameInMessages ? nameInMessages : name), m_name(name),
          m_crc(crc) {}

    template <class T>
    T get(const char* key, T fallback) const {
        return m_fields.orDefault(key, fallback);
    }

    /// One value for each stage, read from the keys prefix0, prefix1...
    template <class T, std::size_t N>
    std::array<T, N> stages(const std::array<T, N>& fallbacks, const char* prefix) const {
        std::array<T, N> values;
        // With the prefix "cost" and three stages this reads cost0, cost1 and cost2, each with the
        // fallback of its own stage.
        for (std::size_t stage = 0; stage < N; ++stage)
            values[stage] = get(strFormat("%s%zu", prefix, stage).c_str(), fallbacks[stage]);
        return values;
    }

    /// The lesser and the greater of two values, which the file may give in either order.
    float lesserOf(const char* first, const char* second, float fallback) const {
        // A file that gives 5 and 2 yields 2 here and 5 from greaterOf(). A missing key takes the
        // fallback, which then competes with the other value.
        return std::min(get(first, fallback), get(second, fallback));
    }
    float greaterOf(const char* first, const char* second, float fallback) const {
        return std::max(quietly(first, fallback), quietly(second, fallback));
    }

    /// The fallback for every type that the file names, then the file's own value for each.
    std::array<float, MultiplierTypeCount>
    multiplierCaps(const std::array<float, MultiplierTypeCount>& fallbacks) const {
        std::array<float, MultiplierTypeCount> caps;
        // The file's own "default", or else the first fallback, fills every slot before the named
        // types overwrite theirs.
        caps.fill(get("default", fallbacks[0]));
        for (const Scriptory::Entry& entry : m_lua.Entries())
            if (const MultiplierType type = MultiplierContainer::typeFromName(entry.key); type != MultiplierType::None)
                caps[toIndex(type)] = m_lua.GetOr(entry.key, 1.0f);
        return caps;
    }

    // T is deduced from the field alone, so a value of another type is converted first and the
    // checksum covers what the field really holds.
    template <class T>
    void store(T& field, const std::type_identity_t<T>& value) {
        field = value;
        sum(value);
    }

    /// Stores what `form` makes of the file's value.
    template <class T, class F, class Form>
    void read(T& field, const char* key, const F& fallback, const Form& form) {
        store(field, form(get(key, fallback)));
    }

    // Chosen over the template when the form is an UpTo. The entry's fallback serves as the lower
    // bound, and the form supplies the upper one.
    void read(float& field, const char* key, float least, const Tuned::UpTo& form) {
        store(field, m_fields.clamped(key, least, form.upper));
    }

    // A name of 255 characters passes; one of 256 is fatal.
    void read(std::string& field, const char* key, const std::string& fallback, const Tuned::FamilyName&) {
        store(field, get(key, fallback));
        if (field.size() > MaxNameLength)
            dbFatalf("%s::%s string is too long in tuning.lua! Max size is 255", m_name, key);
    }

private:
    void sum(int value) {
        // The bytes are taken by shifting, lowest first, so the checksum does not depend on the
        // machine's byte order: 258 goes in as 2, 1, 0, 0.
        const auto bits = static_cast<std::uint32_t>(value);
        const std::uint8_t bytes[] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                      std::uint8_t(bits >> 24)};
        m_crc.AddValues(bytes, sizeof bytes);
    }
    // Sums the exact bits, so even 0.0 and -0.0 give different checksums.
    void sum(float value) { sum(std::bit_cast<int>(value)); }
    // The closing null is summed too, so that "ab" followed by "c" differs from "a" followed by
    // "bc".
    void sum(const std::string& text) { m_crc.AddValues(text.c_str(), text.size() + 1); }
    void sum(const vector3& v) {
        for (const float component : {v.x, v.y, v.z})
            sum(component);
    }
    void sum(const vector4& v) {
        for (const float component : {v.x, v.y, v.z, v.w})
            sum(component);
    }
    template <class T, std::size_t N>
    void sum(const std::array<T, N>& values) {
        for (const T& value : values)
            sum(value);
    }

    /// The file's value, or the fallback with no trace.
    template <class T>
    T quietly(const char* key, T fallback) const {
        // The parameter is a copy that doubles as the result: Get() overwrites it when the file
        // has the key.
        m_lua.Get(key, fallback);
        return fallback;
    }

    Scriptory& m_lua;
    Scriptory::TableScope m_scope;
    FieldReader m_fields;
    const char* m_name;
    CRC& m_crc;
};

/// Names a value after its member when the table says `same`.
struct Same {};
constexpr Same same;

// The type of the first argument picks the overload: a string is used as the key as it stands,
// while `same` gives way to the member's own spelling.
constexpr const char* keyOf(const char* key, const char*) {
    return key;
}
constexpr const char* keyOf(Same, const char* name) {
    return name;
}

}  // namespace

bool ITweak::startup() {
    auto tweak = std::make_unique<ITweak>();
    tweak->load(TuningFile);
    // Published only once loading is done, so i() never hands out a half-filled object. A further
    // startup() destroys the previous one, and pointers to it with it.
    s_instance = std::move(tweak);
    return true;
}

bool ITweak::shutdown() {
    s_instance.reset();
    return true;
}

const ITweak* ITweak::i() {
    return s_instance.get();
}

void ITweak::load(std::string_view path) {
    Scriptory lua{{}, Scriptory::DataBudget};
    if (!lua.LoadFile(path))
        dbFatalf("MOD -- Failed to load tuning file %s", std::string(path).c_str());

    // Each group or table is handed the sum that it feeds. Only `counted` ends up in m_checksum,
    // so values fed to the other can differ without changing it.
    CRC counted;
    CRC uncounted;
// Opens a block and a lambda that END closes, so the two must come in pairs. The entries between
// them form the lambda's body and can use t, the open table, d, a default-made Type for fallbacks,
// and g, the object being filled.
#define GROUP(Type, shownAs, sum)                                                                                      \
    {                                                                                                                  \
        Table t(lua, sum, #Type, keyOf(shownAs, #Type));                                                               \
        [[maybe_unused]] const Type d{};                                                                               \
        const auto read = [&](Type& g) {
#define END(member)                                                                                                    \
    }                                                                                                                  \
    ;                                                                                                                  \
    read(member);                                                                                                      \
    }
// The type of the form decides which Table::read() runs: UpTo clamps, FamilyName checks the
// length, and another form is called on the value.
#define V(member, key, fallback, form)                                                                                 \
    t.read(g.member, keyOf(key, #member), Tuned::FileValue<decltype(fallback)>(fallback), Tuned::form);
// Reads no key of its own, but the value still goes into the checksum. It may use members of g
// that earlier entries have set.
#define D(member, fallback, value) t.store(g.member, value);
#define CONSTANT(name, value)
// Stores one value made from a whole Lua table. Here d is the fallback itself, and t hides that of
// an enclosing group until the block ends.
#define TABLE(member, table, sum, fallback, value)                                                                     \
    {                                                                                                                  \
        Table t(lua, sum, #table);                                                                                     \
        const std::remove_cvref_t<decltype(fallback)> d = fallback;                                                    \
        t.store(member, value);                                                                                        \
    }
#include "Sim/Tuning/TuningTable.inc"
#undef GROUP
#undef END
#undef V
#undef D
#undef CONSTANT
#undef TABLE
    m_checksum = counted.GetCRC();
}
