/*
 * Turns badge paths and packed bytes into a folder number and a file name, and back. Both ways in
 * start from a stock badge and go through assign(), which leaves it as it is when a part is
 * unacceptable.
 */
#include "Sim/Setup/BadgeRef.h"

#include "Orvask/FilePath.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

// Indexed by the values of Location, so the order must follow that enum.
constexpr std::array<std::string_view, 3> Folders = {"data:badges", "profiles:badges", "builtin:badges"};

}  // namespace

void BadgeRef::assign(std::size_t location, std::string_view fileName) {
    if (location >= Folders.size() || fileName.size() > kMaxNameLength || !FilePath::IsPlainFileName(fileName))
        return;
    m_location = static_cast<Location>(location);
    m_fileName = fileName;
}

void BadgeRef::setFromPath(std::string_view path) {
    BadgeRef badge;
    if (const std::size_t slash = path.find_last_of("\\/"); slash != path.npos) {
        const auto isFolder = [&](std::string_view folder) { return strEqualNoCase(folder, path.substr(0, slash)); };
        // Without a matching folder the difference is 3, which assign() refuses.
        badge.assign(std::ranges::find_if(Folders, isFolder) - Folders.begin(), path.substr(slash + 1));
    }
    *this = badge;
}

std::string BadgeRef::getPath() const {
    return std::string(Folders[static_cast<std::size_t>(m_location)]) + '\\' + m_fileName;
}

BadgeRef::Bytes BadgeRef::toBytes() const {
    Bytes bytes{static_cast<std::uint8_t>(m_location)};
    std::ranges::copy(m_fileName, bytes.begin() + 1);
    return bytes;
}

BadgeRef BadgeRef::fromBytes(const Bytes& bytes) {
    const auto name = bytes.begin() + 1;
    BadgeRef badge;
    // A 32-character name fills the field and has no zero after it; find() then stops at the end.
    badge.assign(bytes[0], std::string(name, std::find(name, bytes.end(), 0)));
    return badge;
}
