#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ByteStream;

using MD5Hash = std::array<std::uint8_t, 16>;

/// A running MD5 digest. It tells levels, rules and archives apart; it is no protection against forgery.
class MD5 {
public:
    MD5();
    ~MD5();

    void ResetStream();
    void AddValues(const void* bytes, std::size_t size);
    /// Adds everything from the stream's position to its end.
    void AddStream(ByteStream& stream);
    /// The digest of what was added so far; more may be added afterwards.
    MD5Hash GetMD5Hash() const;

    static MD5Hash Of(const void* bytes, std::size_t size);
    /// 32 lower-case hexadecimal digits.
    static std::string ToText(const MD5Hash& hash);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
