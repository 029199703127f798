#pragma once

#include "Sim/Save/SaveObject.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

/// The classes whose objects a save may list, so that a load can create them by name.
/// Each folder enters its own in its SaveClasses.cpp, one line each: `registry.add<Asteroid>();`.
class SaveClassRegistry {
public:
    static SaveClassRegistry& instance();

    /// Objects are made with the public constructor `T(SaveGameData&)` or, failing that, the default one. It must not
    /// create other registered objects, which come from the save too. A class with neither is only known by name.
    template <class T>
    void add() {
        add(T::s_fields, typeid(T), &create<T>);
    }

    /// Whether a load would recreate the object as the class that it is.
    bool knows(const SaveObject& object) const;

    /// Null for a class that is known only by name; throws SaveError for an unknown one.
    std::unique_ptr<SaveObject> createObject(std::string_view className, SaveGameData& data) const;

private:
    using Creator = std::unique_ptr<SaveObject> (*)(SaveGameData&);

    template <class T>
    static std::unique_ptr<SaveObject> create(SaveGameData& data) {
        if constexpr (std::is_constructible_v<T, SaveGameData&>)
            return std::make_unique<T>(data);
        else if constexpr (std::is_default_constructible_v<T>)
            return std::make_unique<T>();
        else
            return nullptr;
    }

    SaveClassRegistry();
    void add(const SaveTable& table, const std::type_info& type, Creator creator);

    std::unordered_map<std::string_view, Creator> m_creators;
    std::unordered_map<const SaveTable*, const std::type_info*> m_types;
};

void addSimSaveClasses(SaveClassRegistry& registry);
void addSobSaveClasses(SaveClassRegistry& registry);
void addShipSaveClasses(SaveClassRegistry& registry);
void addSquadronSaveClasses(SaveClassRegistry& registry);
void addCommandSaveClasses(SaveClassRegistry& registry);
void addRulesSaveClasses(SaveClassRegistry& registry);
void addMainUISaveClasses(SaveClassRegistry& registry);
