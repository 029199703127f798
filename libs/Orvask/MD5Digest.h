#pragma once

#include "Orvask/MD5.h"

#include <compare>
#include <iosfwd>
#include <span>

/// Identifies a level, a set of game rules or an archive by its content, so that peers can tell whether they have the
/// same one. It starts as sixteen zero bytes and not valid; comparisons look at the bytes only.
class MD5Digest {
public:
    static constexpr std::size_t kSize = std::tuple_size_v<MD5Hash>;

    static MD5Digest fromBytes(std::span<const std::uint8_t, kSize> bytes);
    static MD5Digest of(std::string_view content);

    /// Feed the content, then finish. Copy a digest only when it is finished.
    void add(const void* data, std::size_t size);
    void finish();

    bool isValid() const { return m_valid; }
    const MD5Hash& bytes() const { return m_digest; }
    void copyTo(std::span<std::uint8_t, kSize> bytes) const;

    bool equals(const MD5Digest& other) const { return m_digest == other.m_digest; }
    bool operator==(const MD5Digest& other) const { return equals(other); }
    std::strong_ordering operator<=>(const MD5Digest& other) const { return m_digest <=> other.m_digest; }

    /// 32 lower-case hexadecimal digits.
    std::string toText() const { return MD5::ToText(m_digest); }
    void print(std::ostream& out) const;

private:
    MD5& stream();

    bool m_valid = false;
    MD5Hash m_digest{};
    std::shared_ptr<MD5> m_stream;  // only while content is being fed
};
