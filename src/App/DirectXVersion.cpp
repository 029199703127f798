/*
 * Works out the installed DirectX release from a report. The word of the diagnostics service is
 * taken when there is one; otherwise the file versions of system libraries are held against a
 * table of releases. The packed form makes two releases comparable as plain numbers.
 */
#include "App/DirectXVersion.h"

#include "Platform/DirectXReport.h"
#include "Util/Text.h"

namespace {

constexpr std::uint64_t fileVersion(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    return a << 48 | b << 32 | c << 16 | d;
}

constexpr std::uint64_t majorOf(std::uint64_t version) {
    return version >> 48;
}

/// A library that is at least this new proves a release.
struct Evidence {
    const char* file;
    DirectXVersion release;
    std::uint64_t atLeast;
    /// Some releases came in two lines of file versions; a file is then held against the line of its own major.
    std::uint64_t orAtLeast = 0;

    bool holdsFor(std::uint64_t version) const {
        // The major has to match when there are two lines. Otherwise a d3d8.dll of 5.1.2258.400
        // would pass for 8.1, just because it is above 4.8.1.881.
        const auto inLine = [&](std::uint64_t least) { return majorOf(version) == majorOf(least) && version >= least; };
        return orAtLeast ? inLine(atLeast) || inLine(orAtLeast) : version >= atLeast;
    }
};

// The order matters: the search runs through the whole table and the last row that holds wins. The
// least version 0 of d3d9.dll means that its presence is enough.
constexpr Evidence kOldestFirst[] = {
    {"ddraw.dll", {1, 0}, fileVersion(4, 2, 0, 95)},
    {"ddraw.dll", {2, 0}, fileVersion(4, 3, 0, 1096)},
    {"ddraw.dll", {3, 0}, fileVersion(4, 4, 0, 68)},
    {"d3drg8x.dll", {3, 0, 'a'}, fileVersion(4, 4, 0, 70)},
    {"ddraw.dll", {5, 0}, fileVersion(4, 5, 0, 155)},
    {"ddraw.dll", {6, 0}, fileVersion(4, 6, 0, 318)},
    {"ddraw.dll", {6, 1}, fileVersion(4, 6, 0, 436)},
    {"dplayx.dll", {6, 1, 'a'}, fileVersion(4, 6, 3, 518)},
    {"ddraw.dll", {7, 0}, fileVersion(4, 7, 0, 700)},
    {"dinput.dll", {7, 0, 'a'}, fileVersion(4, 7, 0, 716)},
    {"ddraw.dll", {8, 0}, fileVersion(4, 8, 0, 400), fileVersion(5, 1, 2258, 400)},
    {"d3d8.dll", {8, 1}, fileVersion(4, 8, 1, 881), fileVersion(5, 1, 2600, 881)},
    {"d3d8.dll", {8, 1, 'a'}, fileVersion(4, 8, 1, 901), fileVersion(5, 1, 2600, 901)},
    {"mpg2splt.ax", {8, 1, 'b'}, fileVersion(6, 3, 1, 885)},
    {"dpnet.dll", {8, 2}, fileVersion(4, 9, 0, 134), fileVersion(5, 2, 3677, 134)},
    {"d3d9.dll", {9, 0}, 0},
};

DirectXVersion getDirectXVersionFromFiles(const DirectXReport& report) {
    DirectXVersion newest;
    for (const Evidence& evidence : kOldestFirst) {
        const auto file = report.fileVersions.find(evidence.file);
        if (file != report.fileVersions.end() && evidence.holdsFor(file->second))
            newest = evidence.release;
    }
    return newest;
}

}  // namespace

std::uint32_t DirectXVersion::packed() const {
    // 9.0c gives 0x90003 and plain 9.0 gives 0x90000. The minor has to stay below 256, or it would
    // run into the major.
    return major << 16 | minor << 8 | (isAsciiLetter(letter) ? asciiLower(letter) - 'a' + 1 : 0);
}

std::string DirectXVersion::text() const {
    return isAsciiLetter(letter) ? strFormat("%u.%u%c", major, minor, asciiLower(letter))
                                 : strFormat("%u.%u", major, minor);
}

DirectXVersion getDirectXVersion(const DirectXReport& report) {
    if (const auto& said = report.diagnostics)
        return {said->major, said->minor, said->letter};
    return getDirectXVersionFromFiles(report);
}
