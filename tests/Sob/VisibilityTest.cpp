/*
 * Checks how a Visibility is saved and loaded, against a plain set of lists that writes the same
 * layout. bytesOf() turns either of them into the bytes of a full binary save, and load() reads
 * such bytes into a Visibility. One test goes out and back and compares bytes and entries, also
 * with fewer slots than the game has; the other feeds in malformed lists, which have to end in
 * SaveError.
 */
#include "Sob/Visibility.h"

#include "Ship/Ship.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Squadron/Squadron.h"
#include "Support/Game/TestGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A visibility as files hold it: a counted list of each kind of entry, one entry a player slot.
struct Lists final : Saveable {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    std::vector<float> cloak;
    std::vector<float> detection;
    std::vector<VisibilityState> states;
    SobID managed;
};

// Order and types have to match what Visibility writes, as the bytes of the two are compared for
// equality.
const SaveTable Lists::s_fields{"Visibility",
                                {saveCounted<&Lists::cloak>("m_cloakLevel", Deterministic),
                                 saveCounted<&Lists::detection>("m_detectionLevel", Deterministic),
                                 saveCounted<&Lists::states>("m_visiblity", Deterministic),
                                 saveField<&Lists::managed>("m_managedSobID", Deterministic)}};

std::vector<std::uint8_t> bytesOf(const Saveable& object) {
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    data.beginSave(SaveMode::Full);
    object.save(data, SaveMode::Full);
    data.finishSave();
    // The bytes are copied out, since the stream belongs to data and ends with it.
    return {data.stream().bytes().begin(), data.stream().bytes().end()};
}

void load(Visibility& visibility, const std::vector<std::uint8_t>& bytes) {
    SaveGameData data(bytes, SaveEncoding::Binary);
    visibility.load(data);
}

class Visibilities : public testing::Test {
protected:
    void SetUp() override { game.start(); }

    TestGame game;
};

}  // namespace

TEST_F(Visibilities, AreWrittenAsTheirListsAndReadBackEntryForEntry) {
    const int slots = GameSettings::i()->getPlayerCount();
    ASSERT_GE(slots, 2);
    const Ship& ship = *game.spawn("Kor_Fighter", 1, {}, 1).getFirstShip();
    Visibility visibility;
    visibility.setManagedSob(ship.getSobID());
    // Slot 1 is the one that hides: slot 0 gets cloak level 0.5, and slot 1 gets detection 0.5,
    // enough to match it.
    visibility.applyCloak(1, 0.5f);
    visibility.raiseDetection(0, 0.75f);
    visibility.markVisibleTo(0);
    visibility.markSensedBy(1);
    // Valid slots run from 0 to slots - 1. An entry added for either of these calls would make the
    // lists longer and show in the bytes.
    visibility.raiseDetection(slots, 9.0f);  // no such slot
    visibility.markVisibleTo(-1);

    Lists lists;
    lists.managed = ship.getSobID();
    for (int player = 0; player < slots; ++player) {
        lists.cloak.push_back(visibility.getCloakLevel(player));
        lists.detection.push_back(visibility.getDetectionLevel(player));
        lists.states.push_back(visibility.getState(player));
    }
    EXPECT_EQ(lists.cloak[0], 0.5f);
    EXPECT_EQ(lists.detection[1], 0.5f);
    EXPECT_EQ(lists.detection[0], 0.75f);
    EXPECT_EQ(lists.states[0], VisibilityState::Seen);
    EXPECT_EQ(lists.states[1], VisibilityState::Sensed);
    const std::vector<std::uint8_t> bytes = bytesOf(visibility);
    EXPECT_EQ(bytes, bytesOf(lists));

    Visibility loaded;
    load(loaded, bytes);
    EXPECT_EQ(bytesOf(loaded), bytes);
    // One slot beyond each end is read too, so the answers for slots that do not exist must also
    // agree.
    for (int player = -1; player <= slots; ++player) {
        EXPECT_EQ(loaded.getCloakLevel(player), visibility.getCloakLevel(player)) << player;
        EXPECT_EQ(loaded.getDetectionLevel(player), visibility.getDetectionLevel(player)) << player;
        EXPECT_EQ(loaded.getState(player), visibility.getState(player)) << player;
    }
    EXPECT_TRUE(loaded.isCloaked());

    // Fewer slots in the file than in the game: the others know nothing and are ignored.
    Lists one;
    one.cloak = {0.25f};
    one.detection = {0.0f};
    one.states = {VisibilityState::Sensed};
    // Loading replaces everything from the load before, the managed id included, which is empty
    // here. The saved bytes stay at one slot even after markVisibleTo(1).
    load(loaded, bytesOf(one));
    EXPECT_EQ(loaded.getState(0), VisibilityState::Sensed);
    loaded.markVisibleTo(1);
    EXPECT_EQ(loaded.getState(1), VisibilityState::Unknown);
    EXPECT_EQ(loaded.getCloakLevel(1), 0.0f);
    EXPECT_EQ(bytesOf(loaded), bytesOf(one));
}

TEST_F(Visibilities, RefuseFilesWithTooManySlotsUnevenListsOrUnknownStates) {
    const auto lists = [](std::size_t cloak, std::size_t detection, std::size_t states, VisibilityState state) {
        Lists made;
        made.cloak.assign(cloak, 0.0f);
        made.detection.assign(detection, 0.0f);
        made.states.assign(states, state);
        return made;
    };
    const struct {
        const char* what;
        Lists lists;
    } cases[] = {
        {"seven slots", lists(7, 7, 7, VisibilityState::Seen)},
        {"fewer detection levels", lists(2, 1, 2, VisibilityState::Seen)},
        {"more states", lists(2, 2, 3, VisibilityState::Seen)},
        {"a state past Seen", lists(2, 2, 2, static_cast<VisibilityState>(3))},
        {"a state below Unknown", lists(2, 2, 2, static_cast<VisibilityState>(-1))},
    };
    for (const auto& [what, file] : cases) {
        // A new Visibility for each case keeps a refused load from affecting the next.
        Visibility visibility;
        EXPECT_THROW(load(visibility, bytesOf(file)), SaveError) << what;
    }
    Visibility visibility;
    // Six slots is the most that is accepted, and slot 5, the last, has to be read as well.
    EXPECT_NO_THROW(load(visibility, bytesOf(lists(6, 6, 6, VisibilityState::Sensed))));
    EXPECT_EQ(visibility.getState(5), VisibilityState::Sensed);
}
