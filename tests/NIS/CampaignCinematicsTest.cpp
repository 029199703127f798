// The cinematics that the game's data ships, read as the game reads them.
#include "NIS/NIS.h"
#include "Orvask/FilePath.h"
#include "Sound/Engine/OggDecoder.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Each spoken line of a cinematic has the time to be heard to its end: the next line, which takes the speech over,
// starts after it, and so does the cinematic's end, after which the mission's own lines take the speech over. A line
// cut short loses its last words.
TEST(CampaignCinematics, EachSpokenLineEndsBeforeTheNextBeginsAndBeforeTheCinematicEnds) {
    TempFolder files;
    files.mount("data", builtDataFolder(), 100);
    const std::regex folderCall(R"re(speechSetDir\("([^"]+)"\))re");
    const std::regex lineCall(R"re(speechEvent\("\$?([^"]+)")re");
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(builtDataFolder() / "nis")) {
        if (entry.path().extension() != ".nis")
            continue;
        const std::string name = "nis/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        NIS nis;
        ASSERT_TRUE(nis.load(name));
        std::string folder;
        float endOfLast = 0.0f;
        std::string last;
        for (const NISEvent& event : nis.events()) {
            std::smatch found;
            if (std::regex_search(event.line, found, folderCall))
                folder = found[1];
            if (!std::regex_search(event.line, found, lineCall))
                continue;
            const std::string file = "data:sound/speech/nis/" + folder + "/" + std::string(found[1]) + ".ogg";
            const std::optional<std::vector<std::uint8_t>> bytes = FilePath::ReadFile(file);
            ASSERT_TRUE(bytes) << file;
            std::string error;
            const std::unique_ptr<OggDecoder> sound = OggDecoder::open(*bytes, error);
            ASSERT_TRUE(sound) << file << ": " << error;
            EXPECT_GE(event.time, endOfLast) << found[1] << " cuts " << last << " short";
            endOfLast = event.time + sound->length();
            last = found[1];
            ++lines;
        }
        EXPECT_LE(endOfLast, nis.getDuration()) << "the end cuts " << last << " short";
    }
    EXPECT_GE(lines, 4);
}
