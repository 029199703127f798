/*
 * Checks that the art which levels and data files name is really there. The first test draws skies
 * and creates flares with the renderer that the fixture starts; the second only reads files,
 * walking the built data folder and the tables inside each matching script.
 */
#include "Objects/Core/Light/LensFlareManager.h"
#include "Orvask/FilePath.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Graphics/Background.h"
#include "Support/BuildPaths.h"
#include "Support/Render/RenderTest.h"

namespace {

class Scenery : public RenderTest {
protected:
    Scenery() {
        startShaders();
        LensFlareManager::Startup();
    }
    ~Scenery() override { LensFlareManager::Shutdown(); }
};

TEST_F(Scenery, EachLevelsSkyCoversTheView) {
    for (const char* level : {"duel", "crossroads", "maelstrom"}) {
        gl.clear(ClearFlag::All);
        Background(level).render(Camera());
        EXPECT_EQ(countPixels(IsColour({0, 0, 0}, 0)), 0) << level;
    }
    for (const char* flare : {"sun", "blast"})
        EXPECT_NE(LensFlareManager::Instance()->ObjectCreate(flare, {}, true), 0u) << flare;
}

// The game plays a stand-in for a missing effect without a word, so a slip of the pen would go unnoticed.
TEST_F(Scenery, EveryEffectAndTextureThatTheDataNamesExists) {
    int checked = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(builtDataFolder())) {
        const std::filesystem::path& path = file.path();
        const bool isEffect = path.parent_path().filename() == "fx" && path.extension() == ".lua";
        // A Lua file counts only when it lies directly in a folder called fx; the other two kinds
        // count wherever they are.
        if (!isEffect && path.extension() != ".events" && path.extension() != ".lod")
            continue;
        SCOPED_TRACE(path);
        Scriptory lua;
        ASSERT_TRUE(lua.LoadFile(path.string()));
        const auto expectFound = [&](const std::string& name) {
            // "spark" is looked for as data:art/fx/spark.lua, while a name that starts with data:
            // is taken as a whole path.
            EXPECT_TRUE(FilePath::FileExists(name.starts_with("data:") ? name : "data:art/fx/" + name + ".lua"))
                << name;
            ++checked;
        };
        // A std::function, so that it can pass itself on for tables within tables. The first shape
        // that matches wins, and nested tables are visited either way.
        const std::function<void(const std::string&)> visit = [&](const std::string&) {
            if (lua.GetOr("type", "") == "VARTYPE_STRING" && lua.GetOr("name", "") != "LensFlare")
                expectFound(lua.GetOr("value", ""));
            else if (lua.GetOr(1, "") == "fx")
                expectFound(lua.GetOr(2, ""));
            else if (lua.DoesExist("distance"))
                expectFound(lua.GetOr("fx", ""));
            lua.ForEachTable(visit);
        };
        lua.ForEachTable(visit);
    }
    // Without this floor, a walk that matched no file at all would pass.
    EXPECT_GT(checked, 200);
}

}  // namespace
