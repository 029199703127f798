#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

class Resource;
class Selection;

/// Named groups of resources, so that the interface can pick a whole group as it picks a squadron. Names match whatever
/// their letter case. Each grouped resource knows its group's selection.
class ResGroupMan {
public:
    /// Created on first use.
    static ResGroupMan& instance();
    /// Deletes every group; the next use begins with none.
    static void destroy();
    /// The game module's hooks.
    static bool startModule() { return true; }
    static bool stopModule();

    /// Null without a resource or a name; otherwise the group, made at its first member.
    Selection* addToGroup(Resource* resource, const char* name);
    /// Null for no name and for a name that no group bears.
    Selection* findGroup(const char* name) const;
    /// All groups in the order of their keys; null after the last.
    Selection* firstGroup();
    Selection* nextGroup();

    /// What names are compared by: at most 259 characters, lower-cased.
    static std::string keyOf(std::string_view name);

private:
    using Groups = std::map<std::string, std::unique_ptr<Selection>, std::less<>>;

    Groups m_groups;
    Groups::const_iterator m_cursor = m_groups.end();
};
