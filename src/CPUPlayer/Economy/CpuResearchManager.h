#pragma once

#include "CPUPlayer/Economy/DemandTable.h"

class CpuCommon;
class LuaLibrary;
struct CpuDebugText;

/// The words in which a computer player's script chooses its research. It decides nothing itself.
class CpuResearchManager {
public:
    CpuResearchManager(CpuCommon& common, LuaLibrary& functions);

    /// Gives up what is being researched, unless it is an ability that is nearly paid for. False when nothing went.
    bool cancelLeastNeeded();

    void drawOverview(CpuDebugText& text) const { drawQueue(text, "Research"); }
    void drawDebug(CpuDebugText& text) const;

private:
    bool research(std::uint32_t id);
    bool cancelResearch(std::uint32_t id);
    void drawQueue(CpuDebugText& text, const char* label) const;

    CpuCommon& m_common;
    DemandTable m_demand;
};
