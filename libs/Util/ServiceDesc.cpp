/*
 * Keeps a hosted game's parameters as a list of name and value, which SetParam fills and the
 * getters read by index.
 */
#include "Util/ServiceDesc.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kRepeatedParam = "CK_GameTypeOption";

}  // namespace

void ServiceSessionDesc::SetParam(const char* name, const char* value) {
    if (name == nullptr || value == nullptr)
        return;
    if (name != kRepeatedParam) {
        // Overwrites in place, so a parameter set again keeps its index.
        const auto found = std::ranges::find(m_params, std::string_view(name),
                                             [](const auto& param) { return std::string_view(param.first); });
        if (found != m_params.end()) {
            found->second = value;
            return;
        }
    }
    m_params.emplace_back(name, value);
}

// The pointer belongs to the list, so it must not be kept past the next SetParam or Clear.
const char* ServiceSessionDesc::GetName(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].first.c_str() : nullptr;
}

const char* ServiceSessionDesc::GetValue(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[std::size_t(index)].second.c_str() : nullptr;
}
