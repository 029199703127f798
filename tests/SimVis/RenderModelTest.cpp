/*
 * Checks how event texts are read into a RenderModel, how a RenderModelInstance plays the
 * animations in them, which effect name is picked for a distance, and whether effects start with
 * and without a render device. The model tests load a probe file and then query the model or step
 * an instance by hand through absolute times. Events and the stops of their animations land in one
 * shared list, so its order shows what happened first.
 */
#include "SimVis/RenderAnim/RenderModel.h"
#include "FX/FXManager.h"
#include "Lumenor/rndTable.h"
#include "SimVis/Camera/CameraCommand.h"
#include "SimVis/FxLodManager.h"
#include "SimVis/RenderAnim/RenderModelInstance.h"
#include "SimVis/SimVis.h"
#include "Sob/Animation/JointTree.h"
#include "Support/Game/TestGame.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A model without markers or joints, and what its animations' events do to it.
class ModelEvents : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    // The stream is a temporary, closed at the end of its statement, so the file is complete
    // before the model reads it. A second call overwrites the file and loads into the same model.
    bool load(const std::string& text) {
        const std::string path = game.files / "probe.events";
        std::ofstream(path) << text;
        return model.loadEvents(path);
    }

    /// Tells each event by its "say" value, and the stop of the animation that raised it by "end " and that.
    RenderModelInstance::EventSink teller() {
        return [this](const AnimEvent& event, RenderModelInstance::StopCallbacks& onStop) {
            told.emplace_back(event.getValue("say"));
            // The callback keeps its own copy of the text because it runs later, when the
            // animation stops.
            onStop.emplace_back([this, said = std::string(event.getValue("say"))] { told.push_back("end " + said); });
        };
    }

    std::vector<std::string> eventsOf(std::string_view animation) const {
        std::vector<std::string> said;
        model.getEvents().triggerRange(animation, -1.0f, 1.0f,
                                       [&](const AnimEvent& event) { said.emplace_back(event.getValue("say")); });
        return said;
    }

    TestGame game;
    // Must be declared before the model, whose initializer uses it.
    JointTree joints;
    RenderModel model{joints};
    std::vector<std::string> told;
};

// The third animation repeats the first one's name in another case with length 9, so a lookup that
// took the last match would give 9 instead of 2.
constexpr char kSwing[] = R"(effects = {
    animations = {{name = "Swing", length = 2}, {name = "Rest", length = 1}, {name = "swing", length = 9}},
    events = {{{"anim", "SWING"}, {"say", "up"}, {"animtime", "0.5"}}, {{"anim", "swing"}, {"say", "down"}, {"animtime", "1"}}},
})";

TEST_F(ModelEvents, AreReadAgainInPlaceWithoutDoubling) {
    ASSERT_TRUE(load(kSwing));
    const RenderModelAnim* swing = model.findAnim("sWiNg");
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->length, 2.0f) << "within one file the first of a name is found";
    EXPECT_THAT(eventsOf("Swing"), ElementsAre("up", "down"));

    std::string longer = kSwing;
    longer.replace(longer.find("length = 2"), 10, "length = 4");
    ASSERT_TRUE(load(longer));
    // The pointer from the first load must still be the entry that is found, so a second load
    // changes an animation in place.
    EXPECT_EQ(model.findAnim("Swing"), swing);
    EXPECT_EQ(swing->length, 4.0f);
    EXPECT_EQ(model.getAnims().size(), 3u);
    EXPECT_THAT(eventsOf("Swing"), ElementsAre("up", "down"));
}

TEST_F(ModelEvents, ComeOnlyFromTheTablesThatTheyBelongIn) {
    struct Case {
        const char* text;
        std::size_t animations;
        std::size_t events;
    };
    // Each text fails to load, yet what was read before the failure stays. The 7 among the
    // animations leaves the Swing before it but no event, giving 1 and 0; the 7 among the events
    // leaves the event before it, giving 0 and 1.
    const Case cases[] = {
        {R"(effects = {animations = {{name = "Swing", length = 2}}})", 1, 0},
        {R"(effects = {events = {{{"anim", "Swing"}, {"say", "up"}}}})", 0, 0},
        {R"(animations = {{name = "Swing"}} events = {{{"anim", "Swing"}, {"say", "up"}}})", 0, 0},
        {R"(effects = {animations = {{name = "Swing"}, 7}, events = {{{"anim", "Swing"}, {"say", "up"}}}})", 1, 0},
        {R"(effects = {animations = {}, events = {{{"anim", "Swing"}, {"say", "up"}}, 7}})", 0, 1},
    };
    for (const Case& fault : cases) {
        SCOPED_TRACE(fault.text);
        JointTree none;
        RenderModel fresh(none);
        const std::string path = game.files / "probe.events";
        std::ofstream(path) << fault.text;
        EXPECT_FALSE(fresh.loadEvents(path));
        EXPECT_EQ(fresh.getAnims().size(), fault.animations);
        std::size_t events = 0;
        fresh.getEvents().triggerUntimed("Swing", [&](const AnimEvent&) { ++events; });
        EXPECT_EQ(events, fault.events);
    }
}

TEST_F(ModelEvents, FireAsTheAnimationPassesThemAndItEndsAfterItsLength) {
    ASSERT_TRUE(load(kSwing));
    RenderModelInstance instance(teller());
    instance.setModel(&model);
    // An animtime is a share of the length, here 2. From 10 to 11 the share runs from 0 to 0.5 and
    // tells "up"; from 11 to 12 it runs from 0.5 to 1 and tells "up" again, then "down". Going
    // back to 11.5 sets it to 0.75, so passing 1 once more repeats "down" before the stops are
    // told.
    instance.playAnim("swing", 10.0f);
    instance.update(11.0f);
    EXPECT_THAT(told, ElementsAre("up"));
    instance.update(12.0f);  // exactly at its length: not over yet, and both ends of a range count
    EXPECT_THAT(told, ElementsAre("up", "up", "down"));
    EXPECT_EQ(instance.countPlaying(), 1u);
    instance.update(11.5f);  // time that went back is taken over, and tells nothing
    instance.update(12.5f);
    EXPECT_THAT(told, ElementsAre("up", "up", "down", "down", "end up", "end up", "end down", "end down"));
    EXPECT_EQ(instance.countPlaying(), 0u);
}

TEST_F(ModelEvents, AValueStopsTheChildrenOutOfItsRangeBeforeItStartsThoseIn) {
    ASSERT_TRUE(load(R"(effects = {
        animations = {{name = "Damage", length = 1},
                      {name = "Smoke", length = 1, loop = 1, parent = "damage", minimum = 0.2, maximum = 0.5},
                      {name = "Fire", length = 1, loop = 1, parent = "Damage", minimum = 0.5, maximum = 1}},
        events = {{{"anim", "Smoke"}, {"say", "smoke"}}, {{"anim", "Fire"}, {"say", "fire"}}},
    })"));
    RenderModelInstance instance(teller());
    instance.setModel(&model);
    instance.setAnimParam("Damage", 0.1f, 0.0f);
    EXPECT_THAT(told, IsEmpty());
    instance.setAnimParam("Damage", 0.5f, 1.0f);  // on both limits
    EXPECT_THAT(told, ElementsAre("smoke", "fire"));
    instance.setAnimParam("Damage", 0.5f, 2.0f);
    EXPECT_EQ(told.size(), 2u) << "a repeated value changes nothing";
    told.clear();
    instance.setAnimParam("Damage", 0.50001f, 3.0f);
    EXPECT_THAT(told, ElementsAre("end smoke"));
    told.clear();
    // 0.3 lies below Fire's minimum of 0.5 and inside Smoke's 0.2 to 0.5, so one call both stops
    // and starts a child.
    instance.setAnimParam("Damage", 0.3f, 4.0f);
    EXPECT_THAT(told, ElementsAre("end fire", "smoke"));
    EXPECT_EQ(instance.countPlaying(), 1u);
}

TEST(EffectLevels, PlayTheFirstThatReachesTheCameraAndNothingFarther) {
    TestGame game;
    game.writeData("art/fxlod/blast.lod", R"(lods = {{fx = "small", distance = 5000}, {fx = "big", distance = 1000}})");
    game.writeData("art/fxlod/broken.lod", R"(lods = 3)");
    game.writeData("art/fxlod/torn.lod", R"(lods = {{fx = "big", distance = 1000}, 7})");
    game.start();
    FxLodManager& levels = *FxLodManager::instance();
    const vector3 eye = CameraCommand::instance()->getCamera().getEyePosition();
    const auto at = [&](float away) { return eye + vector3{away, 0, 0}; };
    // Both levels reach 500, and the one with the smaller distance wins although it is listed
    // second. A name without a level file, such as "plain", is returned as it is at whatever
    // distance.
    EXPECT_EQ(levels.getLodEffect("blast", at(500)), "big");
    EXPECT_EQ(levels.getLodEffect("blast", at(1000)), "big");
    EXPECT_EQ(levels.getLodEffect("blast", at(3000)), "small");
    EXPECT_EQ(levels.getLodEffect("blast", at(6000)), "");
    EXPECT_EQ(levels.getLodEffect("plain", at(1e18f)), "plain");
    for (const char* bad : {"broken", "torn"})
        EXPECT_EQ(levels.getLodEffect(bad, at(0)), "") << bad;
    levels.setForceFull(true);
    EXPECT_EQ(levels.getLodEffect("blast", at(6000)), "big");
}

TEST(EffectsOfAGame, ThoseOfItsStartLastUntilItIsDrawn) {
    // The cast gives both list elements the same type, without which the list's type could not be
    // deduced.
    for (const char* device : {kNullDeviceName, static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(device ? device : "no device");
        TestGame game;
        game.setup.renderDevice = device;
        game.start();
        EXPECT_EQ(SimVis::isDrawing(), device != nullptr);
        FXManager& fx = *FXManager::instance();
        const FXHandle blast = fx.startEffect("explosion_small");
        EXPECT_EQ(static_cast<bool>(blast), device != nullptr);
        game.step();
        EXPECT_EQ(fx.getStats().live.current > 0, device != nullptr);
    }
}

}  // namespace
