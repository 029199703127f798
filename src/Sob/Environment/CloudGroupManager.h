#pragma once

#include "Sim/Save/Saveable.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

/// Owns a game's named groups of one kind of cloud, and is the game module for them. `Manager` derives from this.
template <class Manager, class Group>
class CloudGroupManager : public Saveable {
public:
    using Groups = std::map<std::string, std::unique_ptr<Group>, std::less<>>;

    /// Made on first use.
    static Manager& instance() {
        if (!s_instance)
            s_instance = std::make_unique<Manager>();
        return *s_instance;
    }
    static bool startModule() {
        s_instance = std::make_unique<Manager>();
        return true;
    }
    static bool stopModule() {
        s_instance.reset();
        return true;
    }
    static bool saveModule(SaveGameData& data, SaveMode mode) { return instance().save(data, mode); }
    static bool loadModule(SaveGameData& data) { return instance().load(data); }

    /// By its exact name, or null.
    Group* findGroup(std::string_view name) const {
        const auto found = m_groups.find(name);
        return found == m_groups.end() ? nullptr : found->second.get();
    }
    Group& getOrCreateGroup(std::string_view name) {
        std::unique_ptr<Group>& group = m_groups[std::string(name)];
        if (!group)
            group = std::make_unique<Group>(name);
        return *group;
    }
    const Groups& getGroups() const { return m_groups; }

    /// Deletes the groups that are finished.
    void update(float dt) {
        std::erase_if(m_groups, [dt](const auto& entry) { return entry.second->update(dt); });
    }

protected:
    Groups m_groups;

private:
    static inline std::unique_ptr<Manager> s_instance;
};
