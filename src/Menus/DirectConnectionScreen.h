#pragma once

#include "Menus/NetworkScreenParts.h"

#include <memory>

namespace Net {
class SessionConnector;
}

namespace UI {

/// "DirectConnectionScreen": joins a game at an address that the player types ("host", or "host:port"; without a
/// port the host is asked for it), or hosts one that others join by this machine's address. A failed join says why
/// and leaves the player here.
class DirectConnectionScreen final : public NewUIScreen {
public:
    explicit DirectConnectionScreen(std::string_view name);
    ~DirectConnectionScreen() override;

    void bindElements() override;
    void update(std::int32_t elapsedMs) override;

    void join();
    void host();

private:
    std::unique_ptr<Net::SessionConnector> m_connector;
};

}  // namespace UI
