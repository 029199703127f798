#include "Tavernet/GSPeer.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kRepeatedParam = "CK_GameTypeOption";

}  // namespace

void TavernetSessionDesc::SetParam(const char* name, const char* value) {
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

const char* TavernetSessionDesc::GetName(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].first.c_str() : nullptr;
}

const char* TavernetSessionDesc::GetValue(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].second.c_str() : nullptr;
}

bool GSPeer::Initialize(const char*, const char*, GSEvent* sink) {
    m_sink = sink;
    return false;
}

void GSPeer::Think() {
    if (m_connectPending && m_sink) {
        m_connectPending = false;
        m_sink->Connected(0, 0);  // nobody answers
    }
}
