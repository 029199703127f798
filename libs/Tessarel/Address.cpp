/*
 * Converts between text and Address, and lists the machine's own IPv4 addresses. Parsing judges
 * only the form of the text and looks no name up. A port of 0 stands for an absent one in both
 * directions, so text that parses without a port is written back without one.
 */
#include "Tessarel/Address.h"

#include <algorithm>
#include <charconv>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace Tessarel {

namespace {

constexpr std::size_t kLongestHostName = 253;

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

}  // namespace

std::optional<Address> parseAddress(std::string_view text) {
    Address address;
    // Splits at the last colon. Text with several, such as "::1", leaves a colon in the host part,
    // which isHostCharacter refuses. Without a colon the host is the whole text.
    const std::size_t colon = text.rfind(':');
    std::string_view host = text.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The number must fill the whole rest: "host:" and "host:80x" both fail. The range is
        // checked before the narrowing below, which would turn 65536 into 0.
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
            return std::nullopt;
        }
        address.port = std::uint16_t(value);
    }
    if (host.empty() || host.size() > kLongestHostName || !std::all_of(host.begin(), host.end(), isHostCharacter)) {
        return std::nullopt;
    }
    address.host = host;
    return address;
}

std::string addressText(const Address& address) {
    return address.port == 0 ? address.host : address.host + ":" + std::to_string(address.port);
}

std::vector<std::string> localAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::vector<std::string> outward;
    std::vector<std::string> loopback;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text) == nullptr)
            continue;
        ((entry->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : outward).emplace_back(text);
    }
    // The texts have been copied into strings by now, so nothing refers to the list any longer.
    freeifaddrs(list);
    outward.insert(outward.end(), loopback.begin(), loopback.end());
    return outward;
}

}  // namespace Tessarel
