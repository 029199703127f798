#pragma once

#include <string>

/// Which build and which regional edition of the game this is, as the online services want to know it.
class VersionInfo {
public:
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 2;
    static constexpr int kNetworkVersion = kMajorVersion << 16 | kMinorVersion;

    /// Takes the distribution from bin:region.lua, if there is such a file.
    void readRegion();

    int getDistributionID() const { return m_distributionID; }
    static constexpr int getProductNumber() { return 10230; }
    static std::string getVersionText();
    /// Credentials that a lobby service would assign. None has.
    static std::string getLobbyText1() { return {}; }
    static std::string getLobbyText2() { return {}; }

private:
    int m_distributionID = 0;
};
