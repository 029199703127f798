#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SobStatic;

/// Turns the names of sob types and research items into 32-bit identifiers, and back.
///
/// An identifier depends on the name alone and ignores case, so it is the same on every machine and in every run and
/// may go into orders and saved games. No name has the identifier 0. Looking up an unknown identifier is fatal.
class VkrIdentify {
public:
    using Id = std::uint32_t;
    static constexpr Id kNoId = 0;

    static bool startup();
    static bool shutdown();

    static Id hash(std::string_view name);

    /// Fatal when another name has the same identifier.
    static Id registerSob(std::string_view name, SobStatic* staticData);
    static Id registerResearch(std::string_view name);
    /// Keeps the names but drops every reference to static data that is about to be deleted.
    static void forgetSobStatic(const SobStatic* staticData);

    /// Remembers the name if it is new. kNoId for the empty name.
    static Id getSobId(std::string_view name);
    static Id getResearchId(std::string_view name);

    static bool hasSobId(Id id);
    static bool hasResearchId(Id id);

    /// In upper case.
    static const std::string& getSobName(Id id);
    static const std::string& getResearchName(Id id);
    /// Null while the type has been named but not loaded.
    static SobStatic* getSobStatic(Id id);

    /// Appends the names in the order of their identifiers.
    static void listSobNames(std::vector<std::string>& names);
    static void listResearchNames(std::vector<std::string>& names);

private:
    struct SobEntry {
        std::string name;
        SobStatic* staticData = nullptr;
    };

    static const SobEntry& sobEntry(Id id);

    std::map<Id, SobEntry> m_sobs;
    std::map<Id, std::string> m_research;
};
