// The records in which a lobby service carries hosted games and players, the same for every service.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// A hosted game as a service carries it: named text parameters, in the order they were set. A name set again
/// replaces its value, except "CK_GameTypeOption", of which every one is kept.
class ServiceSessionDesc {
public:
    void Clear() { m_params.clear(); }
    void SetParam(const char* name, const char* value);
    int GetParamCount() const { return int(m_params.size()); }
    /// Null when the index is out of range.
    const char* GetName(int index) const;
    const char* GetValue(int index) const;

private:
    std::vector<std::pair<std::string, std::string>> m_params;
};

/// A player as a service describes one.
struct ServicePlayerDesc {
    std::string first;
    std::string second;
    std::uint32_t flags = 0;
};
