/*
 * Checks how joint trees, animation files and ship models are read, both whole and damaged.
 * forEachDamaged() makes cut and changed copies of a valid file and hands each to a visitor. The
 * loaders must then either refuse a copy with a FatalError that names the file or give data that
 * can be used without harm. The joint tests need no files, as readJoints() reads a hierarchy
 * straight from bytes in memory.
 */
#include "Assets/Formats/AnimationData.h"
#include "Debug/ReportCapture.h"
#include "Orvask/IFF.h"
#include "Sob/Animation/JointTree.h"
#include "Sob/Animation/MadData.h"
#include "Support/Game/DefinitionTest.h"
#include "Support/MathMatchers.h"
#include "Util/Text.h"

using testing::HasSubstr;

namespace {

bool readJoints(JointTree& tree, const std::vector<Assets::JointData>& joints) {
    IFF iff;
    // HIER lies inside DTRM, so this handler only parses on into the chunk for the other one to be
    // reached.
    iff.addHandler("DTRM", [](IFF& parser, IFFChunk&) { return parser.parse(); });
    iff.addHandler("HIER", [&](IFF&, IFFChunk& chunk) { return tree.readHierarchy(chunk); });
    // Both calls stand in one expression because the temporary bytes live until its end, so
    // parse() can still read them.
    return iff.attach(Assets::writeModel({.joints = joints})) && iff.parse();
}

/// Every `stride` bytes: the file cut there, with its own size mended so that the damage is not seen at once; and the
/// file with that byte changed.
void forEachDamaged(const Assets::Bytes& whole, std::size_t stride,
                    const std::function<void(const Assets::Bytes&)>& visit) {
    constexpr std::size_t kHeaderSize = 8;
    for (std::size_t i = kHeaderSize; i < whole.size(); i += stride) {
        SCOPED_TRACE(i);
        // At i = 20 the copy keeps 20 bytes, and the size field in bytes 4 to 7 is set to 12, the
        // length without the header.
        Assets::Bytes damaged(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(i));
        const auto size = static_cast<std::uint32_t>(i - kHeaderSize);
        std::memcpy(&damaged[kHeaderSize - sizeof size], &size, sizeof size);
        visit(damaged);
        damaged = whole;
        // Odd offsets have all their bits flipped, even ones just two, which gives both large and
        // small changes of value.
        damaged[i] ^= i % 2 ? 0xFF : 0x44;
        visit(damaged);
    }
}

using ModelFile = DefinitionTest;

}  // namespace

TEST(Joints, ArePlacedByTheirParents) {
    JointTree tree;
    ASSERT_TRUE(readJoints(tree, {{"Root"},
                                  {"Arm", "Root", {0, 5, 0}, {0, kHalfPi, 0}},
                                  {"Hand", "Root", {1, 1, 1}},
                                  {"Hand", "Arm", {0, 0, 10}}}));
    // Arm's quarter turn about y carries the hand's 10 along z over to x, and Arm's own height
    // adds 5. The Hand directly under Root would be at (1, 1, 1), but Arm's branch comes first.
    EXPECT_THAT(tree.getJointPosition("Hand").value(), IsNear(vector3(10, 5, 0), 0.001f)) << "the first, depth first";
    EXPECT_FALSE(tree.findJoint("hand"));
}

TEST(Joints, MustFormOneShallowTree) {
    std::vector<Assets::JointData> chain{{"0"}};
    // Ends with kMaxDepth + 1 joints, one too many. Without its last joint the same chain has to
    // be accepted below.
    while (chain.size() <= JointTree::kMaxDepth)
        chain.push_back({std::to_string(chain.size()), chain.back().name});

    // Too deep, two roots, and a child listed before its parent. A refused hierarchy must leave no
    // root behind.
    for (const auto& joints : {chain, {{"Root"}, {"Other"}}, {{"Root"}, {"Hand", "Arm"}, {"Arm", "Root"}}}) {
        JointTree tree;
        EXPECT_FALSE(readJoints(tree, joints));
        EXPECT_FALSE(tree.getRoot());
    }
    chain.pop_back();
    JointTree deepest;
    EXPECT_TRUE(readJoints(deepest, chain));
}

TEST(AnimationFile, DamageIsRefusedByNameOrHarmless) {
    const TempFolder files{"data"};
    const ReportCapture reports;
    JointTree tree;
    ASSERT_TRUE(readJoints(tree, {{"Root"}}));
    // A file that does not exist gives an empty result and no exception, unlike a damaged one.
    EXPECT_FALSE(MadData::load("data:missing.mad", tree));

    const Assets::Bytes whole = Assets::writeAnimations(
        {{"Spin", 0, 3, 1, 2, {{"Root", "rotateY", {{0, 0, 1, 1, 1, 1}, {3, 3, 1, 1, 1, 1}}}}}});
    forEachDamaged(whole, 1, [&](const Assets::Bytes& damaged) {
        files.write("data/probe.mad", damaged);
        try {
            const auto data = MadData::load("data:probe.mad", tree);
            // Cut copies are shorter than the whole file, so just those with a changed byte may
            // load.
            EXPECT_EQ(damaged.size(), whole.size()) << "a cut file was accepted";
            for (const MadAnimation& animation : data->getAnimations()) {
                for (const MadJointBinding& binding : animation.bindings) {
                    // The changed byte may have cost the binding its y rotation, hence the check
                    // for null. Evaluating past the clip's end makes a damaged curve show itself.
                    if (const AnimCurve* curve = binding.rotation[1])
                        curve->evaluate(animation.end + 1);
                }
            }
        } catch (const FatalError& error) {
            EXPECT_THAT(error.what(), HasSubstr("probe.mad"));
        }
    });
}

TEST_F(ModelFile, DamageIsRefusedByNameOrHarmless) {
    Assets::ModelData model = tinyModel();
    const Assets::TriangleGroup surface = model.mesh.subMeshes[0].levels[0][0];
    // A second joint, a collision mesh on it and a scar mesh give the damage more kinds of data to
    // fall on.
    model.joints.push_back({"Mast", "Root", {0, 1, 0}});
    model.collision.push_back({"Mast", model.bounds, surface});
    model.scarMeshes.push_back({"Root", surface});

    std::vector<std::string> names;
    forEachDamaged(Assets::writeModel(model), 3, [&](const Assets::Bytes& damaged) {
        // Each offset gives two names, first the cut copy and then the changed one. For example,
        // probe7 has the byte at 8 + 3 * 3 = 17 changed.
        names.push_back("probe" + std::to_string(names.size()));
        writeModel(names.back(), damaged);
        writeShip(names.back(), "LoadModel(ship, 1)");
    });

    const ReportCapture quiet;
    std::size_t refused = 0;
    for (const std::string& name : names) {
        try {
            EXPECT_TRUE(ShipStatic::find(name));
        } catch (const FatalError& error) {
            ++refused;
            // The message may spell the ship's name with other capitals, so it is compared in
            // lower case.
            EXPECT_THAT(toLower(error.what()), HasSubstr(name));
        }
    }
    // Cut copies make up exactly half of the names, so passing this takes at least one refused
    // copy with a changed byte too.
    EXPECT_GT(refused, names.size() / 2);
}
