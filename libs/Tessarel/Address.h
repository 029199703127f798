#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessarel {

/// Where a game is hosted: a host name or dotted address and a UDP port (0 when not known).
struct Address {
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const Address&) const = default;
};

/// Reads "host" or "host:port". Nothing for an empty host, a port that is not a number from 1 to 65535, or text that
/// no host name could hold.
std::optional<Address> parseAddress(std::string_view text);
/// "host:port", or "host" without a port.
std::string addressText(const Address& address);

/// The dotted IPv4 addresses of this machine's network interfaces that are up, in the order the system lists them,
/// the loopback ones last: those on which a game hosted on every interface can be reached.
std::vector<std::string> localAddresses();

}  // namespace Tessarel
