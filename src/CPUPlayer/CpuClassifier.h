#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CpuCommon;
class LuaLibrary;
class Squadron;
struct CpuDebugText;

/// The roles that a computer player knows types by. Scripts may use the numbers from Count up for roles of their own.
enum class CpuClass : std::uint32_t {
    MotherShip = 0,
    Collector = 1,
    Refinery = 2,
    Builder = 3,
    Scout = 4,
    DropOff = 5,
    Fighter = 6,
    Frigate = 7,
    Corvette = 8,
    Capital = 9,
    AntiFighter = 10,
    AntiCorvette = 11,
    AntiFrigate = 12,
    Platform = 13,
    NonThreat = 14,
    SalvageDropOff = 15,
    HyperspaceGate = 16,
    Capture = 17,
    Shield = 18,
    SubSystemAttackers = 19,
    NonCriticalSubSys = 20,
    GoodRepairAttackers = 21,
    Count = 22,
};

/// Which types of ship and subsystem play which roles. The script fills it; a class that does not exist is empty.
class CpuClassifier {
public:
    CpuClassifier(CpuCommon& common, LuaLibrary& functions);

    const std::vector<std::uint32_t>& typesOf(CpuClass role) const;
    bool isOfClass(std::uint32_t type, CpuClass role) const;
    bool is(const Squadron& squadron, CpuClass role) const;

    /// In squadrons.
    unsigned numActiveOfClass(int playerIndex, CpuClass role) const;
    /// The player's own, with those that it has ordered.
    unsigned numQueueOfClass(CpuClass role) const;

    void drawDebug(CpuDebugText& text, int playerIndex) const;

private:
    static constexpr std::size_t kClassCount = 32;

    struct Class {
        std::string name;
        std::vector<std::uint32_t> types;
    };

    /// Null, with a trace, for a number that names none.
    Class* find(CpuClass role);
    std::uint32_t classAt(CpuClass role, std::uint32_t index) const;

    CpuCommon& m_common;
    std::array<Class, kClassCount> m_classes;
};
