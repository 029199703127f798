/*
 * Answers with failure or an empty name; Initialize() stores the sink but calls nothing on it.
 */
#include "Quaywell/SteamPeer.h"

bool SteamPeer::Initialize(const char*, const char*, SteamEvent* sink) {
    m_sink = sink;
    return false;
}

std::string steamPersonaName() {
    return {};
}

bool sendLobbyChatMsg(std::uint64_t, const void*, int) {
    return false;  // no lobby is ever reachable
}
