#pragma once

#include "Squadron/StrikeGroupFormation.h"

#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The strike-group formations of "data:scripts\Strike Groups". Each is read when it is first formed, and kept until
/// the application stops.
class StrikeGroupFormationManager {
public:
    /// Reads the list of names on first use.
    static StrikeGroupFormationManager& instance();
    static bool startup();
    static bool shutdown();

    /// The formations that players may choose. Orders name one by its index here.
    std::span<const std::string> getFormationNames() const { return m_names; }
    /// Fatal for an index that names none: test one that comes from outside first.
    const std::string& getFormationName(int index) const;
    /// Null when the script does not load; a missing one is fatal.
    const StrikeGroupFormation* getFormation(std::string_view name);

private:
    StrikeGroupFormationManager();
    const StrikeGroupFormation* loadFormation(const std::string& name);

    std::vector<std::string> m_names;
    std::list<StrikeGroupFormation> m_formations;
};
