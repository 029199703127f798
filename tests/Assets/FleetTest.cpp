// Draws the starter fleet through the game's loader and shaders. To renew the picture in the documentation:
//
//     VKR_CONTACT_SHEET=$PWD/docs/fleet.jpg build/dev/bin/AssetsTests --gtest_filter='Fleet.*'
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "Objects/Texture/Screenshot.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"
#include "Orvask/IFF.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Support/BuildPaths.h"
#include "Support/Render/RenderTest.h"

namespace {

// The values that Model::draw() sets in each material before a model is drawn.
struct Team {
    vector4 base;
    vector4 stripe;
    const char* badge;
};
constexpr Team kBlue{{0.2f, 0.45f, 0.8f, 1}, {0.95f, 0.65f, 0.15f, 1}, "data:badges/star.tga"};
constexpr Team kRed{{0.75f, 0.16f, 0.12f, 1}, {0.95f, 0.9f, 0.8f, 1}, "data:badges/chevron.tga"};

/// A model file's mesh and joints.
class Model {
public:
    // The handlers run inside parse(), in the order of the chunks in the file, and fill the
    // members. Whatever needs both the mesh and the joints has to wait until parse() has returned.
    explicit Model(const std::string& path) {
        IFF iff;
        MeshLoader::addIFFParseHandlers(iff, m_mesh);
        // DTRM is a form with chunks of its own; parsing on inside it is what brings the handlers
        // below to their turn.
        iff.addHandler("DTRM", [](IFF& form, IFFChunk&) { return form.parse(); });
        iff.addHandler("HIER", [&](IFF&, IFFChunk& chunk) { return m_joints.readHierarchy(chunk); });
        iff.addHandler("BNDV", [&](IFF&, IFFChunk& chunk) {
            std::string name;
            std::uint32_t count = 0;
            // Two strings come before the count, and both are read into the same variable only to
            // get past them. The eight corners of the bounds follow.
            return chunk.read(name) && chunk.read(name) && chunk.read(count) && chunk.read(m_corners);
        });
        // A file that parses well but holds no mesh is refused as well, as the lines below need
        // one.
        if (!iff.open(path) || !iff.parse() || !m_mesh)
            throw std::runtime_error(path + ": " + iff.getError());
        m_joints.bindMesh(m_mesh.get());
        m_instance->attachMesh(m_mesh.get());
    }

    const JointTree& joints() const { return m_joints; }
    // Corners 0 and 6 are opposite each other, so their middle is the middle of the box. The
    // radius is then half the diagonal, and a sphere of that size holds the whole box.
    vector3 centre() const { return (m_corners[0] + m_corners[6]) * 0.5f; }
    float radius() const { return (m_corners[0] - centre()).length(); }

    void draw(const Team& team, unsigned level) {
        const Texture* badge = TextureRegistry::i()->find(team.badge, false);
        // The values are set again for each drawing, so one model can be shown in either team's
        // colours.
        for (unsigned material = 0; material < m_instance->getNumBlockInstances(); ++material) {
            StateVariableInstance& values = *m_instance->getVariable(material);
            values.setVariable("$teamBase", team.base);
            values.setVariable("$teamStripe", team.stripe);
            values.setVariable("$badge", badge);
            for (const char* name : {"$weight", "$diffuseColour"})
                values.setVariable(name, vector4(1, 1, 1, 1));
        }
        DirectMeshRender sink;
        renderAtRest(m_joints, {.sink = sink, .instance = *m_instance, .level = level});
    }

private:
    // The joints and the instance are given plain pointers to the mesh. Declared first, it is
    // destroyed last, after both of them.
    std::unique_ptr<Mesh> m_mesh;
    JointTree m_joints;
    CorePtr<MeshInstance> m_instance = MeshInstance::create();
    std::array<vector3, 8> m_corners;
};

class Fleet : public RenderTest {
protected:
    // The height is the sum of the rows of the fleet picture, 600 + 340 + 250 + 240 + 210 + 170 +
    // 190, so a change to a row has to be made here too.
    static constexpr int kWidth = 1920, kHeight = 2000;

    Fleet() : RenderTest(kOpenGLDeviceName, kWidth, kHeight) {
        startShaders();
        gl.setAmbient({0.2f, 0.22f, 0.28f, 1});
        // The first light is the strong, warm one; the second is dim and bluish and comes from the
        // opposite side and below.
        setLight(0, {-0.45f, 0.75f, 0.5f}, {1, 0.95f, 0.85f, 1});
        setLight(1, {0.8f, -0.35f, 0.3f}, {0.2f, 0.3f, 0.48f, 1});
    }

    void setLight(int index, const vector3& towards, const vector4& colour) {
        gl.enableLight(index, true);
        // The fourth component of 0 makes it a light from a direction rather than one at a place.
        gl.setLightPosition(index, {towards.normalized(), 0});
        gl.setLightColour(index, LightColour::Diffuse, colour);
    }

    /// From above and to one side of the bow, filling the cell.
    void show(Model& model, const PixelRect& cell, const Team& team, unsigned level = 0) {
        constexpr float kFieldOfView = 24.0f;
        const float radius = model.radius(), aspect = float(cell.width) / float(cell.height);
        // A wide cell is limited by its height and gets 3 radii; a narrower one needs more to fit
        // the width. A square cell gets 4.3 radii, and the change comes at an aspect of about
        // 1.43.
        const float distance = radius * std::max(3.0f, 4.3f / aspect);
        const matrix3 view = matrix3::rotationX(degToRad(-24)) * matrix3::rotationY(degToRad(52));
        gl.setViewport(cell);
        gl.setMatrixMode(MatrixMode::Projection);
        gl.loadIdentity();
        // The near plane at 1 radius and the far one at 10 enclose the model, whose sphere reaches
        // from 2 to 5.3 radii in a square cell. Only a cell less than about half as wide as high
        // would pass the far plane.
        gl.perspective(kFieldOfView, aspect, radius, 10 * radius);
        gl.setMatrixMode(MatrixMode::ModelView);
        // Subtracting the turned centre moves the middle of the model onto the line of sight, so
        // it turns about its own middle wherever its origin is.
        gl.loadMatrix(matrix4::fromMatrix3(view, vector3(0, 0, -distance) - view * model.centre()));
        model.draw(team, level);
    }

    int countIn(const PixelRect& cell, bool (*test)(const Pixel&)) const {
        const std::vector<Pixel> all = pixels(cell);
        return static_cast<int>(std::count_if(all.begin(), all.end(), test));
    }
};

bool isLit(const Pixel& pixel) {
    // The background of the fleet picture adds up to about 37 of 765, so it does not count as lit.
    return pixel.r + pixel.g + pixel.b > 100;
}
bool isRed(const Pixel& pixel) {
    // The red team's base colour has over four times as much red as green, while neither colour of
    // the blue team has even twice as much.
    return pixel.r > 50 && pixel.r > 3 * pixel.g;
}

TEST_F(Fleet, EveryModelLoadsAndKeepsItsOutlineAtEveryLevelOfDetail) {
    constexpr PixelRect kCell{0, 0, 160, 160};
    int models = 0;
    // The descriptions are looked up in the built data, and the mesh is expected beside each under
    // the same name.
    for (const auto& file : std::filesystem::recursive_directory_iterator(builtDataFolder())) {
        if (file.path().extension() != ".model")
            continue;
        SCOPED_TRACE(file.path().stem());
        Model model(std::filesystem::path(file).replace_extension(".vkm").string());
        int finest = 0;
        for (unsigned level = 0; level < 4; ++level) {
            gl.clear(ClearFlag::All);
            show(model, kCell, kRed, level);
            // A pixel that is not quite black counts as covered, so this needs a black background.
            const int covered = countIn(kCell, [](const Pixel& pixel) { return pixel.r + pixel.g + pixel.b > 0; });
            finest = level == 0 ? covered : finest;
            // Each coarser level must cover more than half of what level 0 covers, and at least
            // 300 pixels in any case. With 4000 at level 0 the limit is 2000, with 500 it is 300.
            // For level 0 itself only the 300 matters.
            EXPECT_GT(covered, std::max(finest / 2, 300)) << "level " << level;
        }
        ++models;
    }
    // Without this, a data folder with no models in it would pass.
    EXPECT_GT(models, 40);
}

TEST_F(Fleet, ASlipwayDoorSwingsOutwardAndShutsAgain) {
    const Model carrier("data:ship/kor_carrier/kor_carrier.vkm");
    const auto animations = MadData::load("data:ship/kor_carrier/kor_carrier.mad", carrier.joints());
    ASSERT_TRUE(animations && animations->findAnimation("Door"));
    const auto& leaves = animations->findAnimation("Door")->bindings;
    ASSERT_EQ(leaves.size(), 2u);
    for (const MadJointBinding& leaf : leaves) {
        // Points from the leaf to the middle of the doorway, so the same test holds for the leaf
        // on either side.
        const vector3 towardsMiddle{0, leaf.joint->getPosition().y > 0 ? -1.0f : 1.0f, 0};
        const auto forwardAt = [&](float time) {
            // The turned direction's z is the sine of the swing: 0 when shut, and above 0.9 from
            // about 64 degrees on.
            return (matrix3::fromEuler(-leaf.rotation[0]->evaluate(time), 0, 0) * towardsMiddle).z;
        };
        EXPECT_GT(forwardAt(2), 0.9f);
        EXPECT_NEAR(forwardAt(4), 0, 1e-4f);
    }
}

TEST_F(Fleet, EveryShipIsLitAndWearsItsTeamsColour) {
    struct Row {
        int height;
        std::vector<std::string> models;
    };
    // Each row has the ships of one team in its left half and those of the other in its right
    // half, and the colours follow from the place. The lengths 2, 4, 6 and 8 all divide the width
    // of 1920 evenly.
    const Row rows[] = {
        {600, {"ship/kor_mothership", "ship/drk_mothership"}},
        {340, {"ship/kor_carrier", "ship/kor_destroyer", "ship/drk_carrier", "ship/drk_destroyer"}},
        {250,
         {"ship/kor_assaultfrigate", "ship/kor_beamfrigate", "ship/kor_refinery", "ship/drk_assaultfrigate",
          "ship/drk_beamfrigate", "ship/drk_refinery"}},
        {240,
         {"ship/kor_corvette", "ship/kor_collector", "ship/kor_bomber", "ship/drk_corvette", "ship/drk_collector",
          "ship/drk_bomber"}},
        {210,
         {"ship/kor_fighter", "ship/kor_scout", "missile/missile_light", "ship/drk_fighter", "ship/drk_scout",
          "missile/missile_heavy"}},
        {170,
         {"subsystem/sub_production", "subsystem/sub_research", "subsystem/sub_sensor", "subsystem/sub_hyperspace",
          "subsystem/sub_cloak", "subsystem/sub_field", "subsystem/sub_turret", "missile/mine"}},
        {190,
         {"resource/asteroid/asteroid_1", "resource/asteroid/asteroid_2", "resource/asteroid/asteroid_3",
          "resource/asteroid/asteroid_4", "resource/salvage/salvage_small", "resource/salvage/salvage_large"}},
    };
    gl.setClearColour({0.03f, 0.04f, 0.075f, 1});
    // The picture is cleared once only, as all the models stay in it side by side.
    gl.clear(ClearFlag::All);

    // Heights count from the bottom of the picture, so the first row is put at the top by starting
    // at the full height and going down.
    int top = kHeight;
    for (const Row& row : rows) {
        top -= row.height;
        PixelRect cell{0, top, kWidth / static_cast<int>(row.models.size()), row.height};
        for (const std::string& folder : row.models) {
            SCOPED_TRACE(folder);
            // The last folder's name is also the file's: "ship/kor_scout" gives
            // "data:ship/kor_scout/kor_scout.vkm".
            Model model("data:" + folder + folder.substr(folder.rfind('/')) + ".vkm");
            const bool red = cell.x >= kWidth / 2;
            show(model, cell, red ? kRed : kBlue);
            const int lit = countIn(cell, isLit);
            // A fiftieth of the cell has to be lit, which is 1600 pixels in a cell of 320 by 250.
            EXPECT_GT(lit, cell.width * cell.height / 50);
            if (folder.starts_with("ship/"))
                EXPECT_EQ(countIn(cell, isRed) > lit / 25, red);
            cell.x += cell.width;
        }
    }

    // The picture is saved only when the variable names a file for it; otherwise the test ends
    // with its checks.
    if (const char* path = std::getenv("VKR_CONTACT_SHEET")) {
        // Three bytes for each pixel, without opacity, as the RGB format of the read below fills
        // them.
        std::vector<std::uint8_t> sheet(3 * kWidth * kHeight);
        gl.readPixels({0, 0, kWidth, kHeight}, ReadFormat::RGB, sheet.data());
        EXPECT_TRUE(screenshotSave(path, sheet.data(), kWidth, kHeight));
    }
}

}  // namespace
