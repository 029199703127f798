/*
 * Maps class tags to creators for loading, and save tables to types for checking, filled once when
 * instance() is first called.
 */
#include "Sim/Save/SaveClassRegistry.h"

#include "Sim/Save/SaveTable.h"

#include <string>

SaveClassRegistry& SaveClassRegistry::instance() {
    static SaveClassRegistry registry;
    return registry;
}

// Runs while instance() is still initialising its static, so these functions must use the registry
// they are handed and not call instance().
SaveClassRegistry::SaveClassRegistry() {
    addSimSaveClasses(*this);
    addSobSaveClasses(*this);
    addShipSaveClasses(*this);
    addSquadronSaveClasses(*this);
    addCommandSaveClasses(*this);
    addRulesSaveClasses(*this);
    addMainUISaveClasses(*this);
}

void SaveClassRegistry::add(const SaveTable& table, const std::type_info& type, Creator creator) {
    // Two classes that share a table, as when one inherits s_fields, throw here; adding one class
    // twice changes nothing.
    if (*m_types.try_emplace(&table, &type).first->second != type)
        throw std::logic_error("A class derived from " + std::string(table.tag()) + " has no save table of its own");
    m_creators.try_emplace(table.tag(), creator);
}

bool SaveClassRegistry::knows(const SaveObject& object) const {
    const auto found = m_types.find(&object.saveTable());
    // An unregistered class may share its base's table, so the object's own type has to match too.
    return found != m_types.end() && *found->second == typeid(object);
}

std::unique_ptr<SaveObject> SaveClassRegistry::createObject(std::string_view className, SaveGameData& data) const {
    const auto found = m_creators.find(className);
    if (found == m_creators.end())
        throw SaveError("\nUnknown object Token: " + std::string(className));
    return found->second(data);
}
