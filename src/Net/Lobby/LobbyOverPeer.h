#pragma once

#include "Net/Lobby/LobbyNetwork.h"

#include <memory>
#include <string>
#include <vector>

/// The localised name of a player that the service cannot name.
std::u16string unnamedLobbyPlayer();

/// A lobby over a service's peer: the calls that every service's peer answers alike, handed on to the peer while
/// there is one, with texts narrowed to the service's UTF-8 and widened back. `Peer` is the service's peer,
/// `SessionDesc` and `PlayerDesc` the records in which it carries games and players. The lobby that derives from it
/// makes the peer's event sink, and resets the peer before the sink goes.
template <class Peer, class SessionDesc, class PlayerDesc>
class LobbyOverPeer : public LobbyNetwork {
public:
    void sessionGetList() override {
        if (m_peer)
            m_peer->SessionGetList();
    }
    void sessionGetListStop() override {
        if (m_peer)
            m_peer->SessionGetListStop();
    }
    void sessionJoin(const std::u16string& name) override {
        if (m_peer)
            m_peer->SessionJoin(Net::lobbyNarrow(name).c_str());
    }
    void sessionHost(const LobbyOptions& options, Net::Session*) override { announce(&Peer::SessionHost, options); }
    void sessionCancel() override {
        if (m_peer)
            m_peer->SessionCancel();
    }
    void sessionChangeSettings(const LobbyOptions& options, Net::Session*) override {
        announce(&Peer::SessionChangeSettings, options);
    }
    bool sessionGetDesc(std::uint64_t id, LobbyOptions& out) override {
        SessionDesc desc;
        if (!m_peer || !m_peer->SessionGetDesc(id, desc))
            return false;
        Net::unpackOptions(desc, out);
        return true;
    }
    void sessionStart() override {
        if (m_peer)
            m_peer->SessionStart();
    }
    bool advertisesNewSessions() override { return false; }
    bool sessionUpdate(std::uint64_t id) override { return m_peer && m_peer->SessionUpdate(id); }
    void playerUpdateList() override {
        if (m_peer)
            m_peer->PlayerUpdateList();
    }
    /// Without a peer, `out` is left as it is.
    void playerGetList(std::vector<std::u16string>& out) override {
        if (!m_peer)
            return;
        out.clear();
        std::vector<std::string> names;
        m_peer->PlayerGetList(names);
        for (const std::string& name : names)
            out.push_back(Net::lobbyWiden(name));
    }
    bool playerGetDesc(const std::u16string& name, LobbyPlayerDesc& out) override {
        PlayerDesc desc;
        if (!m_peer || !m_peer->PlayerGetDesc(Net::lobbyNarrow(name).c_str(), desc))
            return false;
        out = {Net::lobbyWiden(desc.first), Net::lobbyWiden(desc.second), desc.flags};
        return true;
    }
    /// Without a peer, the localised text of unnamedLobbyPlayer().
    void playerGetName(std::u16string& out) override {
        out = m_peer ? Net::lobbyWiden(m_peer->PlayerGetName()) : unnamedLobbyPlayer();
    }
    void playerSetPlaying(bool playing) override {
        if (m_peer)
            m_peer->PlayerSetPlaying(playing);
    }
    int getStatus() override { return m_status; }
    void chatDisconnect() override {
        if (m_peer)
            m_peer->ChatDisconnect();
    }

protected:
    std::unique_ptr<Peer> m_peer = std::make_unique<Peer>();
    int m_status = NotConnected;

private:
    /// Tells the service of the hosted game's options, packed into its record.
    void announce(void (Peer::*call)(const SessionDesc&), const LobbyOptions& options) {
        if (!m_peer)
            return;
        SessionDesc desc;
        Net::packOptions(options, desc);
        (*m_peer.*call)(desc);
    }
};
