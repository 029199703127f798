#pragma once

#include "Tessarel/Mesh.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessarel {
class Scanner;
}

namespace Net {

/// One hosted game that answered.
struct LanSessionEntry {
    std::string hostAddress;  // "host:port", to join it
    Tessarel::Guid instance{};
    std::uint32_t ping = 0;  // milliseconds
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    std::uint32_t passwordRequired = 0;
    std::u16string name;
    std::vector<std::uint8_t> responseData;  // the host's enumeration response data, at most 1024 bytes
};

/// Looks for hosted games of one application on the local network, or at one host, until destroyed. The list only
/// grows: a game that answers again keeps its entry, and one that starts anew at a listed address replaces it, so an
/// index keeps naming the same host. Polled by getCount() and copyResults().
class SessionEnumerator {
public:
    /// `hostAddress`, "host" or "host:port", asks that host only; empty asks the local network. Raises ENoNetwork.
    SessionEnumerator(const Tessarel::Guid& application, const std::string& hostAddress = {});
    ~SessionEnumerator();

    std::size_t getCount();
    /// True when the list is not empty.
    bool copyResults(std::vector<LanSessionEntry>& entries);

private:
    std::unique_ptr<Tessarel::Scanner> m_scanner;
};

/// A search of the local network; null instead of an exception when it cannot be made.
std::unique_ptr<SessionEnumerator> makeLocalNetworkEnumerator(const Tessarel::Guid& application);

/// Host and port of an address "host:port"; false, with empty text and port 0, when either is missing.
bool readHostAndPort(const std::string& address, std::u16string& host, std::uint16_t& port);

}  // namespace Net
