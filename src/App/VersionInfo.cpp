/*
 * Reads the distribution number from a Lua file and builds the dotted version text; a file that
 * fails to load leaves the number unchanged.
 */
#include "App/VersionInfo.h"

#include "Debug/Debug.h"
#include "Scriptory/Scriptory.h"

void VersionInfo::readRegion() {
    constexpr const char* RegionFile = "bin:region.lua";
    Scriptory lua{{}, Scriptory::DataBudget};
    if (lua.LoadFile(RegionFile) && !lua.Get("distributionID", m_distributionID))
        dbTracef("distributionID not found in file %s\n", RegionFile);
}

std::string VersionInfo::getVersionText() {
    return strFormat("%d.%d.%d", MajorVersion, MinorVersion, NetworkVersion);
}
