#include "Quaywell/SteamPeer.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kRepeatedParam = "CK_GameTypeOption";

}  // namespace

void QuaywellSessionDesc::SetParam(const char* name, const char* value) {
    if (name == nullptr || value == nullptr)
        return;
    if (name != kRepeatedParam) {
        const auto found = std::ranges::find(m_params, std::string_view(name),
                                             [](const auto& param) { return std::string_view(param.first); });
        if (found != m_params.end()) {
            found->second = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

const char* QuaywellSessionDesc::GetName(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].first.c_str() : nullptr;
}

const char* QuaywellSessionDesc::GetValue(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].second.c_str() : nullptr;
}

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
