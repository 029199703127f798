/*
 * Finds hosted games by driving a scanner that the enumerator owns from construction to
 * destruction. Both polls service the scanner before they read its list, so a caller moves the
 * search along by polling. Network errors leave the constructor as ENoNetwork.
 */
#include "Net/Session/SessionEnumerator.h"

#include "Net/Session/Session.h"
#include "Tessarel/Discovery.h"
#include "Util/WideText.h"

namespace Net {

SessionEnumerator::SessionEnumerator(const Tessarel::Guid& application, const std::string& hostAddress) {
    // Text that does not parse raises EInvalidAddress before a scanner is made, so a mistyped host
    // never turns into a search of the whole local network.
    std::optional<Tessarel::Address> host;
    if (!hostAddress.empty()) {
        host = Tessarel::parseAddress(hostAddress);
        if (!host) {
            throw EInvalidAddress("no such host: " + hostAddress);
        }
    }
    try {
        m_scanner = std::make_unique<Tessarel::Scanner>(application, host, discoveryPort());
    } catch (const Tessarel::NetworkError& error) {
        throw ENoNetwork(error.what());
    }
}

SessionEnumerator::~SessionEnumerator() = default;

std::size_t SessionEnumerator::getCount() {
    m_scanner->service();
    return m_scanner->games().size();
}

bool SessionEnumerator::copyResults(std::vector<LanSessionEntry>& entries) {
    m_scanner->service();
    // The list is rebuilt on each call, in the scanner's order; entries that the caller held
    // before are dropped.
    entries.clear();
    for (const Tessarel::FoundGame& game : m_scanner->games()) {
        LanSessionEntry entry;
        entry.hostAddress = Tessarel::addressText(game.address);
        entry.instance = game.instance;
        entry.ping = game.pingMs;
        entry.maxPlayers = game.maxPlayers;
        entry.currentPlayers = game.currentPlayers;
        entry.passwordRequired = game.passwordRequired ? 1 : 0;
        // A game whose name cannot be converted is still listed, with an empty name.
        entry.name = utf8ToWide(game.name, 1024).value_or(u"");
        entry.responseData = game.data;
        entries.push_back(std::move(entry));
    }
    return !entries.empty();
}

std::unique_ptr<SessionEnumerator> makeLocalNetworkEnumerator(const Tessarel::Guid& application) {
    try {
        return std::make_unique<SessionEnumerator>(application);
    } catch (const Exception&) {
        return nullptr;
    }
}

bool readHostAndPort(const std::string& address, std::u16string& host, std::uint16_t& port) {
    const std::optional<Tessarel::Address> parsed = Tessarel::parseAddress(address);
    // An address that parses with port 0 is refused too.
    if (!parsed || parsed->port == 0) {
        host.clear();
        port = 0;
        return false;
    }
    host = toWide(parsed->host);
    port = parsed->port;
    return true;
}

}  // namespace Net
