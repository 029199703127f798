/*
 * Checks how sound patches are named, parsed, shared and shipped. The early tests work from a
 * temporary data folder, first resolving names to paths, then parsing patch text directly, then
 * loading a written patch through handles that share it. The last test mounts the built data
 * folder instead, so it depends on the real assets being there, and loads each patch found before
 * starting the interface's sound map.
 */
#include "Debug/ReportCapture.h"
#include "Orvask/FilePath.h"
#include "Sound/PatchHandle.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"
#include "UI/UISoundMap.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SoundPatch, NamesFromDataStayInsideTheSoundFolder) {
    TempFolder files{"data"};
    struct Case {
        const char* name;
        const char* path;  // empty: refused
    };
    // No sound files are written here, so the expected paths follow from the names alone. An
    // extension already present isn't doubled, and "../scripts/race" is refused although it would
    // still lie under data.
    const Case cases[] = {
        {"sfx/hit", "data:sound/sfx/hit.ogg"},
        {"sfx/hit.ogg", "data:sound/sfx/hit.ogg"},
        {"data:sound/sfx/hit", "data:sound/sfx/hit.ogg"},
        {"../scripts/race", ""},
        {"sfx/../../x", ""},
        {"/etc/passwd", ""},
        {"\\windows\\x", ""},
        {"nosuchalias:x", ""},
        {"sfx/c:x", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundFilePath(c.name, ".ogg"), c.path) << c.name;
}

TEST(SoundPatch, ReadsEveryFieldAndKeepsValuesInRange) {
    TempFolder files{"data"};
    const auto patch = parseSoundPatch("test", R"(patch = { kind = "music", samples = { "music/a", "music/b" },
        volume = 3, pitchVariation = 0.9, minDistance = 50, maxDistance = 10, priority = 70, maxVoices = 500,
        loop = 1, flags = 4096, coneInside = 500, coneOutside = 90, coneOutsideVolume = -2, coneFacesBack = 1 })");
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->kind, SoundKind::Music);
    EXPECT_EQ(patch->samples, (std::vector<std::string>{"data:sound/music/a.ogg", "data:sound/music/b.ogg"}));
    EXPECT_EQ(patch->volume, 1.0f);
    EXPECT_EQ(patch->pitchVariation, 0.5f);
    // The text gives 50 as the minimum and 10 as the maximum.
    EXPECT_EQ(patch->maxDistance, patch->minDistance);  // never nearer than where it starts to fall
    EXPECT_EQ(patch->priority, 70);
    EXPECT_EQ(patch->maxVoices, 32);
    EXPECT_TRUE(patch->loop);
    EXPECT_EQ(patch->flags, 4096u);
    EXPECT_EQ(patch->coneInside, 360.0f);
    // The inside cone is cut from 500 to 360, and the outside cone, given as 90, is then raised to
    // meet it.
    EXPECT_EQ(patch->coneOutside, 360.0f);  // never inside the inside cone
    EXPECT_EQ(patch->coneOutsideVolume, 0.0f);
    EXPECT_TRUE(patch->coneFacesBack);
}

TEST(SoundPatch, RefusesWhatIsNoPatch) {
    TempFolder files{"data"};
    // The endless loop must be cut off by the parser, or this test would never finish.
    for (const char* text : {"", "patch = 3", "patch = { samples = {} }", "patch = { kind = 'noise', samples = {'a'} }",
                             "patch = { samples = { '../../secret' } }", "while 1 do end", "this is not lua"})
        EXPECT_FALSE(parseSoundPatch("bad", text)) << text;
}

TEST(SoundPatch, HandlesShareOneLoadedPatchWhileAnyHoldsIt) {
    TempFolder files{"data"};
    files.write("data/sound/sfx/zap.patch", "patch = { samples = { 'sfx/zap' }, flags = 7 }");
    PatchHandle first("sfx/zap");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.flags(), 7u);
    {
        // Different letter case must still find the same patch; the inner scope then drops this
        // handle, so the count returns to 1.
        PatchHandle second("SFX/Zap");
        EXPECT_EQ(second, first);
        EXPECT_EQ(first.useCount(), 2);
    }
    EXPECT_EQ(first.useCount(), 1);
    EXPECT_FALSE(PatchHandle("sfx/missing"));
    // This path leads back to the file written above, so the refusal is due to the name and not to
    // a missing file.
    EXPECT_FALSE(PatchHandle("../sound/sfx/zap"));
}

TEST(SoundPatch, EveryPatchOfTheGameAndOfTheInterfaceMapLoadsWithItsSamples) {
    TempFolder files;
    files.mount("data", builtDataFolder(), 0);
    ReportCapture reports;
    const std::filesystem::path sound = builtDataFolder() / "sound";
    int patches = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sound)) {
        if (entry.path().extension() != ".patch")
            continue;
        // For example, sound/sfx/hit.patch gives "sfx/hit", with forward slashes on every
        // platform.
        const std::string name = entry.path().lexically_relative(sound).replace_extension().generic_string();
        const PatchHandle patch(name);
        // Stops here on failure, since the loop below reads through the handle.
        ASSERT_TRUE(patch) << name;
        for (const std::string& sample : patch.get()->samples)
            EXPECT_TRUE(FilePath::FileExists(sample)) << name << ": " << sample;
        ++patches;
    }
    // Without this, an empty folder would pass the loop unchecked.
    EXPECT_GT(patches, 20);
    UISoundMap::startup();                        // loads a patch for each name of the interface's map
    for (const char* played : {"SFX_ATIToggle"})  // names the game's interface plays from code
        UISoundMap::instance()->play(played);
    UISoundMap::shutdown();
    EXPECT_FALSE(reports.contains("No sound patch"));
    EXPECT_FALSE(reports.contains("no patch with name"));
}
