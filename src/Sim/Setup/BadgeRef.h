#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// Names a player's badge image in a way that means the same on every machine: one of three folders and a file in it.
///
/// It always holds a known folder and a plain file name, so that a peer cannot point it anywhere else.
class BadgeRef {
public:
    enum class Location : std::uint8_t { Data = 0, Profiles = 1, Builtin = 2 };  // saved and sent by value

    static constexpr std::size_t kMaxNameLength = 32;
    /// The form in files and packets: the location, then the name padded with zero bytes.
    using Bytes = std::array<std::uint8_t, 1 + kMaxNameLength>;

    /// Back to the stock badge.
    void reset() { *this = BadgeRef(); }
    /// A path outside the badge folders, or a name that is too long, gives the stock badge.
    void setFromPath(std::string_view path);

    Location getLocation() const { return m_location; }
    const std::string& getFileName() const { return m_fileName; }
    std::string getPath() const;

    Bytes toBytes() const;
    /// Bytes that name no badge give the stock badge.
    static BadgeRef fromBytes(const Bytes& bytes);

    bool operator==(const BadgeRef&) const = default;

private:
    void assign(std::size_t location, std::string_view fileName);

    Location m_location = Location::Builtin;
    std::string m_fileName = "default.tga";
};
