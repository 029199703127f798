// The interface's graphics, the tactical overlay's stages and icons, and the placement of the overlay's elements,
// read from small overlay files as the game reads its own.
#include "Debug/Debug.h"
#include "MainUI/ATI.h"
#include "MainUI/ATITemplate.h"
#include "MainUI/TacticalOverlay.h"
#include "Objects/Core/DebugRender/DebugRender.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/Icons/TacticalIcon.h"
#include "Support/BuildPaths.h"
#include "Support/Render/QuietDebugRender.h"
#include "Support/TempFolder.h"
#include "UI/UIGraphicMesh2D.h"

#include <gmock/gmock.h>

#include <variant>

namespace {

/// Keeps what the graphics queue, in place of drawing it.
class RecordedShapes final : public QuietDebugRender {
public:
    // Registered for exactly as long as the object lives, so no draw call can reach it once it is
    // destroyed.
    RecordedShapes() { DebugRender::Register(this); }
    ~RecordedShapes() override { DebugRender::Unregister(this); }

    void Draw(DebugRender::Record record, std::string_view) override { records.push_back(std::move(record)); }
    void Clear(std::string_view) override { records.clear(); }

    // Picks out the records that hold the given shape, in the order they were queued, and skips
    // the rest.
    template <class Shape>
    std::vector<Shape> all() const {
        std::vector<Shape> shapes;
        for (const auto& record : records)
            if (const auto* shape = std::get_if<Shape>(&record))
                shapes.push_back(*shape);
        return shapes;
    }

    std::vector<DebugRender::Record> records;
};

// Gives each test a data folder of its own laid over the built one: the temporary folder is
// mounted at 100 and the game's data at 0, so a file written by a test hides the game's file of
// the same name while the other meshes stay within reach.
class OverlayData : public testing::Test {
protected:
    OverlayData() {
        files.mount("data", 100);
        files.mount("data", builtDataFolder(), 0);  // the game's meshes
    }

    /// A graphic from the table `graphic` of a script.
    std::unique_ptr<UIGraphicMesh2D> mesh(const std::string& table) {
        // The constructor reads the table the script is currently in, so the guard from Enter must
        // stay alive until the graphic is made. The script state ends with this function, while
        // the graphic lives on.
        Scriptory lua;
        EXPECT_TRUE(lua.RunString("graphic = " + table));
        const auto entered = lua.Enter("graphic");
        return std::make_unique<UIGraphicMesh2D>(lua);
    }

    TempFolder files{};
    RecordedShapes shapes;
};

// A rectangle of two triangles that stretches to the area it is drawn in and is cut from the right
// according to its fill.
constexpr const char* kBar = R"({colour = {1, 1, 1, 1}, renderFlags = {"scaleX", "scaleY", "clipRight"},
                                 LODs = {0, "UI/TacticalIcons/bar.smsh"}})";

}  // namespace

TEST_F(OverlayData, TheLevelOfDetailStepsToTheHighestThresholdBelowTheMetricAndStaysOnAnEqualOne) {
    auto graphic = mesh(R"({LODs = {0.01, "UI/TacticalIcons/frigate.smsh", 0, "nothing"}})");
    ASSERT_EQ(graphic->getLods().size(), 2u);
    EXPECT_EQ(graphic->getLods()[0].threshold, 0.0f);  // sorted
    // The order matters, as each step starts from the level the last one left. At 0.01, equal to
    // the threshold, the level stays as it was: 0 when coming from 0.005, but 1 when coming from
    // 0.02. A metric below every threshold gives level 0.
    const std::pair<float, std::size_t> steps[] = {{0.005f, 0}, {0.01f, 0}, {0.02f, 1}, {0.01f, 1},
                                                   {0.001f, 0}, {1e9f, 1},  {-1.0f, 0}};
    for (const auto& [metric, level] : steps) {
        graphic->selectLod(metric);
        EXPECT_EQ(graphic->getCurrentLod(), level) << metric;
    }
    // The "nothing" level draws nothing; the other draws the icon's lines.
    graphic->selectLod(0.0f);
    graphic->draw({0.1f, 0.1f, 0.1f, 0.1f}, 0.0f, 0.0f);
    EXPECT_TRUE(shapes.records.empty());
    // The second argument is the metric, and draw selects the level itself: 0.5 is above 0.01, so
    // the frigate's level is used without a call to selectLod.
    graphic->draw({0.1f, 0.1f, 0.1f, 0.1f}, 0.5f, 0.0f);
    EXPECT_FALSE(shapes.all<DebugRender::Line2D>().empty());
}

TEST_F(OverlayData, ABarClippedOnTheRightCoversItsFillFromTheLeft) {
    auto bar = mesh(kBar);
    // At 0.25 the right edge lies at 0.2 + 0.4 * 0.25 = 0.3. At 0 both triangles are still queued,
    // but with no width, so left and right are both 0.2.
    for (const float fill : {0.25f, 0.0f}) {
        shapes.records.clear();
        bar->fill = fill;
        bar->draw({0.2f, 0.5f, 0.4f, 0.1f}, 1.0f, 0.0f);
        const auto triangles = shapes.all<DebugRender::Tri2D>();
        ASSERT_EQ(triangles.size(), 2u);
        // Each bound starts at the far end of the screen's 0 to 1 range, so the first corner
        // inside it replaces the start value.
        float left = 1.0f, right = 0.0f, bottom = 1.0f, top = 0.0f;
        for (const auto& triangle : triangles)
            for (const vector2& corner : triangle.corners) {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                bottom = std::min(bottom, corner.y);
                top = std::max(top, corner.y);
            }
        EXPECT_FLOAT_EQ(left, 0.2f);
        EXPECT_FLOAT_EQ(right, 0.2f + 0.4f * fill);
        EXPECT_FLOAT_EQ(bottom, 0.5f);
        EXPECT_FLOAT_EQ(top, 0.6f);
    }
}

TEST_F(OverlayData, AGraphicWithoutLevelsOrWithAMissingMeshIsRefused) {
    // Both faults surface while the graphic is being constructed, not at its first draw.
    EXPECT_THROW(mesh("{colour = {1, 1, 1, 1}}"), FatalError);
    EXPECT_THROW(mesh(R"({LODs = {0, "UI/nowhere.smsh"}})"), FatalError);
}

TEST_F(OverlayData, StagesAreReadInOrderOfTheirNumbersAndStepRoundToTheFirst) {
    // There is no stage1: the gap closes, so the two stages have the indices 0 and 1. The settings
    // are matched whatever their case, as "friendly" and "Enemy" show.
    files.write("data/ui/stages.lua", R"(stage0 = {{setting = "friendly"}, {setting = "Enemy"}}
                                         stage2 = {{setting = "noATIAtAll"}})");
    TacticalOverlay overlay("data:ui/stages.lua");
    ASSERT_EQ(overlay.getStageCount(), 2u);
    EXPECT_EQ(overlay.currentSettings, TOSetting::Friendly | TOSetting::Enemy);
    overlay.advanceStage();
    EXPECT_EQ(overlay.currentSettings, TOSetting::NoATIAtAll);
    overlay.advanceStage();
    EXPECT_EQ(overlay.getCurrentStage(), 0u);
    overlay.setStage(1);
    // A stage past the end leads to the first one. It is not ignored, or the stage would still be
    // 1.
    overlay.setStage(7);
    EXPECT_EQ(overlay.getCurrentStage(), 0u);

    files.write("data/ui/bad.lua", R"(stage0 = {{setting = "everything"}})");
    EXPECT_THROW(TacticalOverlay("data:ui/bad.lua"), FatalError);
    // An unknown setting is fatal, but a missing file is not: the overlay simply has no settings.
    EXPECT_EQ(TacticalOverlay("data:ui/none.lua").currentSettings, 0u);
}

TEST_F(OverlayData, IconsLoadOnceByAnyCaseAndAreKnownByTheirOwnName) {
    TacticalOverlay overlay("data:ui/none.lua");
    TacticalIcon* frigate = overlay.getIcon("FRIGATE");
    ASSERT_NE(frigate, nullptr);
    EXPECT_EQ(frigate->getDisplayName(), "Frigate");
    ASSERT_NE(frigate->getMesh(), nullptr);
    EXPECT_NE(frigate->getMouseOverMesh(), nullptr);
    // This file now hides the game's own, so the lookup below passes only if the icon comes from
    // what is already loaded.
    files.write("data/ui/tacticalicons/frigate.ti", "error('read twice')");  // a second read would fail
    EXPECT_EQ(overlay.getIcon("frigate"), frigate);
    EXPECT_EQ(overlay.getIconByIndex(overlay.indexOf("Frigate")), frigate);
    // Index 0 means no icon, and it is also what indexOf returns for a name it does not know.
    EXPECT_EQ(overlay.getIconByIndex(0), nullptr);

    files.write("data/ui/tacticalicons/scout.ti", R"(name = "Picket" displayName = "Picket")");
    // Asking for "scout" reads scout.ti, but the icon is filed under the name inside it, Picket,
    // so the request itself comes back null. This call has to come first, because it is what loads
    // the icon that "picket" then finds.
    EXPECT_EQ(overlay.getIcon("scout"), nullptr);
    EXPECT_NE(overlay.getIcon("picket"), nullptr);
    EXPECT_EQ(overlay.indexOf("scout"), 0);

    files.write("data/ui/tacticalicons/nameless.ti", R"(displayName = "Nobody")");
    // A file without a name and a name without a file are both fatal, unlike the mismatch above,
    // which gives null.
    EXPECT_THROW(overlay.getIcon("nameless"), FatalError);
    EXPECT_THROW(overlay.getIcon("absent"), FatalError);
}

// Elements

namespace {

// Starts the overlay module on a small file for one relation. The destructor stops the module
// before the base class takes the temporary folder and the recorder away.
class OverlayElements : public OverlayData {
protected:
    OverlayElements() {
        // The elements are listed out of order on purpose of the sorting check, and each needs
        // different flags: a_left none, b_either one of two, c_centre Capture, e_gate GateCost.
        // d_never has no visibility keys, and notAnElement is an array that must not become an
        // element.
        files.write("data/ui/ati/ati.lua", std::string(R"(
            friendly = {
                healthColourOK = {0, 1, 0, 1}, healthColourHurt = {1, 1, 0, 1}, healthColourDying = {1, 0, 0, 1},
                tacticalIconColour = {0, 1, 0, 1},
                b_either = {colourParam = 1, mesh = )") +
                                               kBar + R"(,
                    placement2D = {factorWidth = 1, factorHeight = 1,
                                   visibility = {"AVF_Selected", "AVF_MouseOver"}, visibility0 = {"AVF_Selected"},
                                   visibility1 = {"AVF_MouseOver"}}},
                a_left = {graphicParam = 17, colourParam = 16,
                    placement2D = {factorX = -1, plusWidth = 0.02, plusHeight = 0.02,
                                   visibility0 = {}}},
                c_centre = {mesh = )" + kBar + R"(,
                    placement2D = {factorX = -1, plusX = 1, plusWidth = 0.1, plusHeight = 0.1,
                                   placementFlags = {"clampCentre"}, visibility0 = {"AVF_Capture"}}},
                d_never = {mesh = )" + kBar + R"(, placement2D = {factorWidth = 1, factorHeight = 1}},
                e_gate = {stringParam = 21, text = {colour = {1, 0.9, 0.4, 1}, LODs = {0, "nothing"}},
                    placement2D = {factorY = -1, visibility0 = {"AVF_GateCost"}}},
                notAnElement = {1, 2, 3},
            })");
        // Reads the file, so it has to come after the write.
        ATI::startModule();
    }
    ~OverlayElements() override { ATI::stopModule(); }

    // Dereferences the relation unchecked, which relies on the file above defining "friendly". The
    // list belongs to the module and must not be used once that is stopped.
    const ATIElementList& elements() { return ATI::relation("friendly")->elements(); }
};

}  // namespace

TEST_F(OverlayElements, TheFileGivesNamedRecordsWhoseFlatElementsDrawInTheOrderOfTheirNames) {
    ASSERT_NE(ATI::relation("friendly"), nullptr);
    // A relation the file has no table for is null, not an empty record.
    EXPECT_EQ(ATI::relation("enemy"), nullptr);
    std::vector<std::string> names;
    for (const ATIElement2D& element : elements().flat())
        names.push_back(element.name);
    EXPECT_THAT(names, testing::ElementsAre("a_left", "b_either", "c_centre", "d_never", "e_gate"));
}

TEST_F(OverlayElements, AnElementShowsWhenOneOfItsPairsIsMetAndAnElementWithoutKeysNever) {
    const ATIRect object{0.4f, 0.4f, 0.2f, 0.2f};
    // The indices follow the sorted names: 1 is b_either and 3 is d_never.
    const ATIPlacement2D& either = elements().flat()[1].placement;
    const ATIPlacement2D& never = elements().flat()[3].placement;
    EXPECT_TRUE(either.place(object, {1, 1}, {}, AVF::Selected));
    EXPECT_TRUE(either.place(object, {1, 1}, {}, AVF::MouseOver));
    EXPECT_FALSE(either.place(object, {1, 1}, {}, AVF::Capture));
    // A pair without keys asks for every bit, not for none. So one missing bit is enough to hide
    // the element, and just the full mask shows it.
    EXPECT_FALSE(never.place(object, {1, 1}, {}, AVF::Selected));
    EXPECT_FALSE(never.place(object, {1, 1}, {}, ~0u & ~0x1u));  // every flag but one
    EXPECT_TRUE(never.place(object, {1, 1}, {}, ~0u));
}

TEST_F(OverlayElements, PlacementFollowsTheFactorsAndTheCentreClamp) {
    const ATIRect object{0.4f, 0.4f, 0.2f, 0.2f};
    // The factor -1 moves the centre by half the object's width to the left: 0.5 - 0.1 = 0.4. The
    // width is plusWidth alone, as the element has no factorWidth.
    const auto left = elements().flat()[0].placement.place(object, {1, 1}, {}, 0);
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->x + left->w / 2.0f, 0.4f, 0.002f);  // centred on the left edge, within a pixel
    EXPECT_NEAR(left->w, 0.02f, 0.002f);
    // The factor starts it on the left edge at 0.4 and plusX pushes it 1 to the right, far past
    // the object; clampCentre stops it at the object's centre, 0.5.
    const auto centre = elements().flat()[2].placement.place(object, {1, 1}, {}, AVF::Capture);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x + centre->w / 2.0f, 0.5f, 0.002f);  // not carried past the centre
}

TEST_F(OverlayElements, AParameterGraphicAndColourDrawInPlaceOfTheElementsOwnAndTheHealthColoursStepDown) {
    // The parameter below takes a plain pointer, so the icon must stay alive until the drawing is
    // done.
    auto icon = mesh(R"({renderFlags = {"scaleX", "scaleY"}, LODs = {0, "UI/TacticalIcons/frigate.smsh"}})");
    std::array<ATIParameter, ATISlot::Count> parameters{};
    parameters[ATISlot::IconMesh] = ATIParameter::ofGraphic(icon.get());
    parameters[ATISlot::IconColour] = ATIParameter::ofColour({0, 0, 1, 1});
    parameters[ATISlot::HealthColour] = ATIParameter::ofText(u"not a colour");  // of the wrong kind: ignored
    // With Selected alone, a_left and b_either are shown and the others stay hidden. All lines
    // therefore come from the icon and all triangles from the one bar.
    elements().draw2D({0.4f, 0.4f, 0.2f, 0.2f}, parameters, AVF::Selected, 0.0f);
    const auto lines = shapes.all<DebugRender::Line2D>();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().colour, (vector4{0, 0, 1, 1}));
    EXPECT_EQ(shapes.all<DebugRender::Tri2D>().size(), 2u);  // the bar of "b_either", in its own colour
    // White is the colour in the bar's own table: the text in the health slot is no colour and so
    // cannot replace it.
    EXPECT_EQ(shapes.all<DebugRender::Tri2D>().front().colour, (vector4{1, 1, 1, 1}));

    const ATIRelation& friendly = *ATI::relation("friendly");
    // A limit belongs to the lower colour: exactly 0.5 is already hurt and exactly 0.25 already
    // dying.
    EXPECT_EQ(friendly.healthColour(0.51f), (vector4{0, 1, 0, 1}));
    EXPECT_EQ(friendly.healthColour(0.5f), (vector4{1, 1, 0, 1}));
    EXPECT_EQ(friendly.healthColour(0.25f), (vector4{1, 0, 0, 1}));
    // The relation's colour is taken from its tacticalIconColour.
    EXPECT_EQ(ATI::getRelationColours().friendly, (vector4{0, 1, 0, 1}));
}

// An element's graphic is whichever of "mesh", "text" and "texture" it has: a text element draws its string parameter.
TEST_F(OverlayElements, ATextElementDrawsItsStringParameterWhenItsFlagIsSet) {
    std::array<ATIParameter, ATISlot::Count> parameters{};
    // This slot is the one e_gate names with its stringParam of 21.
    parameters[ATISlot::GateCost] = ATIParameter::ofText(u"Passage: 10 RU");
    elements().draw2D({0.4f, 0.4f, 0.2f, 0.2f}, parameters, AVF::Selected, 0.0f);
    EXPECT_TRUE(shapes.all<DebugRender::WText2D>().empty()) << "hidden without its flag";

    elements().draw2D({0.4f, 0.4f, 0.2f, 0.2f}, parameters, AVF::GateCost, 0.0f);
    const auto texts = shapes.all<DebugRender::WText2D>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front().text, u"Passage: 10 RU");
    // The colour comes from the element's text table; the parameter supplies just the words.
    EXPECT_EQ(texts.front().colour, (vector4{1, 0.9f, 0.4f, 1}));

    // The text was the caller's for that draw: an object without one shows none, not the last object's.
    shapes.records.clear();
    std::array<ATIParameter, ATISlot::Count> none{};
    elements().draw2D({0.4f, 0.4f, 0.2f, 0.2f}, none, AVF::GateCost, 0.0f);
    EXPECT_TRUE(shapes.all<DebugRender::WText2D>().empty());
}

TEST_F(OverlayData, AScriptsTemplateDrawsItsElementsOnItsOwnDisplayFromTheScriptsParameters) {
    Scriptory lua;
    ASSERT_TRUE(lua.RunString(std::string("marker = {bar = {floatParam = 0, mesh = ") + kBar +
                              ", placement2D = {factorWidth = 1, factorHeight = 1, visibility0 = {}}}}"));
    // The template reads the table the script is in, so this guard has to be in place before the
    // template is made.
    const auto table = lua.Enter("marker");
    const ATITemplate marker(lua, "marker");
    // Notes the display each record is sent to and drops the record. The name is copied into a
    // string, since the view need not outlive the call.
    struct ChannelOf final : QuietDebugRender {
        void Draw(DebugRender::Record, std::string_view display) override { displays.emplace_back(display); }
        std::vector<std::string> displays;
    } channels;
    // Registered by hand, so it must be taken off again before the local object is gone; the
    // checks wait until after that.
    DebugRender::Register(&channels);
    // The script numbers its parameters itself: floatParam = 0 is the first entry of this array,
    // which fills the bar to a half.
    const std::array parameters{ATIParameter::ofFloat(0.5f)};
    marker.display("LuaATI", {0.1f, 0.1f, 0.2f, 0.2f}, parameters, 0);
    DebugRender::Unregister(&channels);
    // The bar is two triangles, so the name turns up twice.
    EXPECT_THAT(channels.displays, testing::ElementsAre("LuaATI", "LuaATI"));
    // The name applies while the template draws and is then put back, so that later graphics do
    // not end up on the script's display.
    EXPECT_EQ(UIGraphic::getDisplay(), "");
}
