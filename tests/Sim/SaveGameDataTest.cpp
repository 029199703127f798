/*
 * Takes a small world of linked objects through saving and loading in both encodings, then damages
 * the bytes to see how loading refuses them. Objects derived from SaveObject put themselves on a
 * global list; a save writes that list as a database, then the world that owns the objects, then
 * each object's data, and a load must follow the same order. The fixture registers the classes
 * that a load may create and checks that each test leaves the global list empty. Later tests
 * compare the quick hash of that list with a plain walk, and try element counts too large for
 * memory.
 */
#include "Math/Matrix.h"
#include "Math/Vector.h"
#include "Sim/RandomStream.h"
#include "Sim/Save/SaveClassRegistry.h"
#include "Sim/Save/SaveTable.h"
#include "Support/Game/ResealedSave.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <set>

using testing::HasSubstr;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The padding between the two members has no defined value, so the raw bytes of two equal objects
// could differ.
struct Padded {
    bool flag;
    int number;
};
static_assert(SaveValue::Plain<vector3> && SaveValue::Plain<matrix3>);
static_assert(!SaveValue::Plain<Padded> && !SaveValue::Plain<std::string_view>);

enum class Mood : std::uint32_t { Calm, Cross };

struct Note {
    bool urgent = false;
    std::string text;

    // The order of the tie is the order in the file. It holds references, so what is read through
    // it lands in the members.
    auto savedMembers() { return std::tie(urgent, text); }
    bool operator==(const Note&) const = default;
};

// A Saveable that is no SaveObject: it never enters the object list or the database and is saved
// inside its owner. fixUps counts the calls of postLoad, which shows which table entries ask for
// it.
struct Gauge : Saveable {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    void postLoad() override { ++fixUps; }

    int level = 0;
    int fixUps = 0;
};
const SaveTable Gauge::s_fields{"Gauge", {saveField<&Gauge::level>("level", Deterministic)}};

struct Thing : SaveObject {
    using SaveObject::SaveObject;
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    // Reads another object's member, so it gives the right answer only once the peer's own data
    // has been loaded.
    void postLoad() override { peerName = peer ? peer->name : ""; }

    std::string name;
    Thing* peer = nullptr;
    std::string peerName;
};
// Statics of one source file are initialised in the order of their definitions, so this table has
// to stand above those of Sparkle and Crate, which take it as their base.
const SaveTable Thing::s_fields{
    "Thing", {saveField<&Thing::name>("name", Deterministic), saveField<&Thing::peer>("peer", Deterministic)}};

struct Sparkle : Thing {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    // Keeps the object out of a deterministic save, where pointers to it are then written as null.
    bool isDeterministic() const override { return false; }
};
const SaveTable Sparkle::s_fields{"Sparkle", Thing::s_fields, {}};

/// Has a member of every kind.
struct Crate : Thing {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }
    // Together with loadHalf this tests a custom pair whose stored form differs from the member:
    // 22 is written as 11 and doubled on reading. An odd number would not survive, as 23 would
    // come back as 22.
    void saveHalf(SaveGameData& data) const { data.write(even / 2); }
    void loadHalf(SaveGameData& data) { even = 2 * data.read<int>(); }

    // Static, so it is shared by all crates although it is saved as a member of each.
    static inline int s_made = 0;
    bool open = false;
    std::uint16_t small = 0;
    Mood mood = Mood::Calm;
    std::bitset<5> bits;
    vector3 position;
    char code[8] = "";
    std::u16string label;
    std::array<std::u16string, 2> sides;
    std::vector<vector3> path;
    std::vector<bool> seen;
    std::list<std::vector<std::string>> rows;
    std::vector<float> bare;
    std::map<std::string, Note> notes;
    std::set<int> keys;
    std::optional<float> weight;
    // Owned slots of which some may be null; the empty ones must come back empty and in the same
    // place.
    std::array<std::unique_ptr<Gauge>, 3> spares;
    Gauge gauge;
    std::vector<Gauge> dials;
    // Exists from construction on, unlike the spares, and its table entry asks for postLoad.
    std::unique_ptr<Gauge> builtIn = std::make_unique<Gauge>();
    RandomStream luck;
    std::unique_ptr<Thing> lid;
    // Points at objects without owning them; its NotNull flag makes a null entry an error both in
    // saving and in loading.
    std::deque<Thing*> borrowed;
    int even = 0;
    // The one Crate entry without the Deterministic flag, so a deterministic save leaves it out.
    int local = 0;
};
const SaveTable Crate::s_fields{"Crate",
                                Thing::s_fields,
                                {saveField<&Crate::s_made>("s_made", Deterministic),
                                 saveField<&Crate::open>("open", Deterministic),
                                 saveField<&Crate::small>("small", Deterministic),
                                 saveField<&Crate::mood, Mood::Cross>("mood", Deterministic),
                                 saveField<&Crate::bits>("bits", Deterministic),
                                 saveField<&Crate::position>("position", Deterministic),
                                 saveField<&Crate::code>("code", Deterministic),
                                 saveField<&Crate::label>("label", Deterministic),
                                 saveField<&Crate::sides>("sides", Deterministic),
                                 saveField<&Crate::path>("path", Deterministic),
                                 saveField<&Crate::seen>("seen", Deterministic),
                                 saveField<&Crate::rows>("rows", Deterministic),
                                 saveCounted<&Crate::bare>("bare", Deterministic),
                                 saveField<&Crate::notes>("notes", Deterministic),
                                 saveField<&Crate::keys>("keys", Deterministic),
                                 saveField<&Crate::weight>("weight", Deterministic),
                                 saveField<&Crate::spares>("spares", Deterministic),
                                 saveField<&Crate::gauge>("gauge", Deterministic),
                                 saveField<&Crate::dials>("dials", Deterministic | PostLoad),
                                 saveEmbedded<&Crate::builtIn>("builtIn", Deterministic | PostLoad),
                                 saveField<&Crate::luck>("luck", Deterministic),
                                 saveField<&Crate::lid>("lid", Deterministic),
                                 saveField<&Crate::borrowed>("borrowed", Deterministic | NotNull),
                                 saveCustom<&Crate::saveHalf, &Crate::loadHalf>("even", Deterministic),
                                 saveField<&Crate::local>("local")}};

/// Owns the objects, and is saved between the database and their data, as the universe is.
struct World : Saveable {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    std::vector<std::unique_ptr<Crate>> crates;
    std::unique_ptr<Sparkle> sparkle;
};
// The crates are listed twice: a deterministic save takes only the first entry, while a full one
// takes both, so loading must cope with reading the same owning list a second time.
const SaveTable World::s_fields{"World",
                                {saveField<&World::crates>("crates", Deterministic | NotNull),
                                 saveField<&World::sparkle>("sparkle"), saveField<&World::crates>("crates", NotNull)}};

// Chooses values that are awkward to store: strings that are empty or begin with a space or line
// feed, which the reader skips before a number, a colon like the one that ends a tag, and a letter
// outside ASCII. It also writes the static s_made, so calling it disturbs any check of that value.
void fill(Crate& crate) {
    Crate::s_made = 7;
    crate.name = "crate";
    crate.open = true;
    crate.small = 0xBEEF;
    crate.mood = Mood::Cross;
    crate.bits = 0b10110;
    crate.position = {1.0f, -2.0f, 3.5f};
    std::strcpy(crate.code, "a: b");
    crate.label = u"Z\u00FCge";
    crate.sides = {u"", u" left"};
    crate.path = {{1, 2, 3}, {4, 5, 6}};
    crate.seen = {true, false};
    crate.rows = {{"\nx", ""}, {}, {" y"}};
    crate.bare = {0.5f};
    crate.notes = {{"a", {true, "first"}}, {"b", {false, ""}}};
    crate.keys = {3, -1};
    crate.weight = 9.0f;
    // Slot 1 stays null between two filled ones.
    for (const int i : {0, 2}) {
        crate.spares[i] = std::make_unique<Gauge>();
        crate.spares[i]->level = 10 + i;
    }
    crate.gauge.level = 4;
    crate.dials.resize(3);
    crate.dials[2].level = 5;
    crate.builtIn->level = 6;
    crate.luck.seed(99);
    crate.lid = std::make_unique<Thing>();
    crate.lid->name = "lid";
    // The crate and its lid point at each other, so whichever is read first refers to an object
    // that has no data yet.
    crate.lid->peer = &crate;
    crate.peer = crate.lid.get();
    crate.borrowed = {crate.lid.get(), &crate};
    crate.even = 22;
    crate.local = 77;
}

World sampleWorld() {
    World world;
    // The crate is filled where it lives on the heap, so the pointers to it stay good when the
    // vector grows or the world is returned.
    fill(*world.crates.emplace_back(std::make_unique<Crate>()));
    world.sparkle = std::make_unique<Sparkle>();
    // The creation order sets the database numbers used by the edited texts below: crate 1, its
    // lid 2, the sparkle 3, this second crate 4.
    world.crates.emplace_back(std::make_unique<Crate>())->peer = world.sparkle.get();
    return world;
}

Bytes save(const World& world, SaveEncoding encoding, SaveMode mode = SaveMode::Full) {
    SaveGameData data(SaveStreamKind::Memory, encoding);
    data.beginSave(mode);
    data.saveObjectDatabase(mode);
    world.save(data, mode);
    data.saveObjectData(mode);
    data.finishSave();
    // Copied out, since the span looks into a stream that ends with this function.
    return {data.stream().bytes().begin(), data.stream().bytes().end()};
}

World load(const Bytes& bytes, SaveEncoding encoding) {
    SaveGameData data(bytes, encoding);
    World world;
    // Must come first: the objects it makes are what the world then claims by number, and their
    // members are filled in last.
    data.loadObjectDatabase();
    world.load(data);
    data.loadObjectData();
    return world;
}

/// Empty when the bytes load.
std::string refusalOf(const Bytes& bytes, SaveEncoding encoding) {
    // Only a SaveError counts as a refusal; anything else thrown passes through and fails the
    // test.
    try {
        load(bytes, encoding);
        return {};
    } catch (const SaveError& error) {
        return error.what();
    }
}

struct SaveTables : testing::Test {
    // Gauge, World and Heap are not registered, as they are never in the object database. The
    // registry is one shared instance, so it is given the same classes again for each test.
    SaveTables() {
        SaveClassRegistry::instance().add<Thing>();
        SaveClassRegistry::instance().add<Sparkle>();
        SaveClassRegistry::instance().add<Crate>();
    }
    ~SaveTables() override { EXPECT_TRUE(saveObjectList.empty()) << "an object outlived its world or its load"; }
};

struct SaveEncodings : SaveTables, testing::WithParamInterface<SaveEncoding> {};
INSTANTIATE_TEST_SUITE_P(Both, SaveEncodings, testing::Values(SaveEncoding::Text, SaveEncoding::Binary));

}  // namespace

TEST_P(SaveEncodings, EveryKindOfMemberComesBack) {
    // The temporary world dies at the end of this line, so nothing of it can be mistaken for
    // loaded objects.
    const Bytes bytes = save(sampleWorld(), GetParam());
    // Cleared so that the 7 expected below can only have come from the bytes.
    Crate::s_made = 0;
    const World world = load(bytes, GetParam());
    // Saving the loaded world again also covers what the comparisons below leave out, as well as
    // the order of the objects.
    EXPECT_EQ(save(world, GetParam()), bytes);

    const Crate& crate = *world.crates.at(0);
    // Has to stand before fill(want), which sets s_made to 7 itself.
    EXPECT_EQ(Crate::s_made, 7);
    Crate want;
    fill(want);
    // Pointers are left out because the two crates own different objects, and code because
    // comparing arrays this way would compare their addresses.
    const auto values = [](const Crate& c) {
        return std::tie(c.name, c.open, c.small, c.mood, c.bits, c.position, c.label, c.sides, c.path, c.seen, c.rows,
                        c.bare, c.notes, c.keys, c.weight, c.gauge.level, c.dials[2].level, c.builtIn->level,
                        c.spares[2]->level, c.luck.getState(), c.even, c.local);
    };
    EXPECT_TRUE(values(crate) == values(want));
    EXPECT_STREQ(crate.code, "a: b");
    EXPECT_EQ(crate.spares[1], nullptr);
    EXPECT_EQ(crate.lid->peer, &crate);
    EXPECT_THAT(crate.borrowed, testing::ElementsAre(crate.lid.get(), &crate));
    EXPECT_EQ(world.crates.at(1)->peer, world.sparkle.get());

    EXPECT_EQ(crate.peerName, "lid") << "fix-ups wait until later objects have been read";
    // The gauge entry has no PostLoad flag, so its fix-up never runs, while the dials and builtIn
    // each get exactly one call.
    EXPECT_EQ(crate.gauge.fixUps, 0);
    EXPECT_EQ(crate.dials[0].fixUps, 1);
    EXPECT_EQ(crate.builtIn->fixUps, 1);
}

TEST_P(SaveEncodings, DeterministicPassLeavesLocalThingsOut) {
    const World world = load(save(sampleWorld(), GetParam(), SaveMode::DeterministicOnly), GetParam());
    EXPECT_EQ(world.crates[0]->even, 22);
    EXPECT_EQ(world.crates[0]->local, 0);
    EXPECT_EQ(world.sparkle, nullptr);
    // The sparkle that this crate pointed at was left out of the save, so the pointer comes back
    // null instead of making the load fail.
    EXPECT_EQ(world.crates[1]->peer, nullptr);
}

TEST_P(SaveEncodings, CutOrAlteredStreamsAreRefused) {
    const Bytes whole = save(sampleWorld(), GetParam());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_NE(refusalOf(Bytes(whole.begin(), whole.begin() + i), GetParam()), "") << "cut at " << i;
        Bytes altered = whole;
        // XOR with a constant other than zero changes the byte whatever it was, so there is always
        // something to detect.
        altered[i] ^= 0x41;
        ASSERT_NE(refusalOf(altered, GetParam()), "") << "altered at " << i;
    }
}

TEST_P(SaveEncodings, CraftedStreamsLoadOrAreRefusedAndLeaveNothingBehind) {
    constexpr std::size_t kPastHeader = 48;
    // A binary line end takes four bytes, CR, LF and two zeros, so the cuts stop short of the
    // closing one.
    constexpr std::size_t kLineEnd = 4;
    const Bytes whole = save(sampleWorld(), GetParam());
    // Shows that resealing restores the right checksum; otherwise the checksum would refuse every
    // stream below before its contents were read.
    ASSERT_EQ(resealed(whole, GetParam()), whole);
    for (std::size_t i = kPastHeader; i < whole.size() - kLineEnd; ++i) {
        ASSERT_NE(refusalOf(resealed(Bytes(whole.begin(), whole.begin() + i), GetParam()), GetParam()), "") << i;
        Bytes altered = whole;
        altered[i] ^= 0x44;
        // The result is ignored on purpose: with the checksum renewed, an altered byte may give
        // another valid save, such as a different number. What counts is that no object is left on
        // the list either way.
        refusalOf(resealed(altered, GetParam()), GetParam());
        ASSERT_TRUE(saveObjectList.empty()) << "altered at " << i;
    }
}

TEST_F(SaveTables, EachFaultHasItsMessage) {
    const Bytes whole = save(sampleWorld(), SaveEncoding::Text);
    // Numbers are eight hex digits, and a list starts with its count: borrowed:0000000200000002
    // means two entries, the first being object 2, the lid. Object 0 is null. The edits give the
    // lid a missing number, an owned crate and so on, each aimed at one check.
    const struct {
        std::string_view from, to, message;
    } cases[] = {
        {"00000002 Thing", "00000002 Ghost", "\nUnknown object Token: Ghost"},
        {"00000002 Thing", "00000007 Thing", "index not congruent with object database!"},
        {"lid:00000002", "lid:00000009", "\nCouldn't find lid's ptr in the object lookup table!"},
        {"lid:00000002", "lid:00000004", "Bad lid!"},                                 // has an owner already
        {"sparkle:00000003", "sparkle:00000002", "Bad sparkle!"},                     // of another class
        {"borrowed:0000000200000002", "borrowed:0000000200000000", "Bad borrowed!"},  // null
        {"mood:00000001", "mood:00000002", "Bad mood!"},
        {"path:00000002", "path:7FFFFFFF", "Bad element count!"},
        {"small:", "large:", "Unknown member of Crate!"},
    };
    for (const auto& [from, to, message] : cases) {
        Bytes edited = whole;
        // Finds the first match, which for "00000002 Thing" is the line in the database, ahead of
        // the one with the object's data.
        const auto found = std::ranges::search(edited, from);
        ASSERT_FALSE(found.empty()) << from;
        // Each replacement is as long as the text it covers, so nothing after it moves.
        std::ranges::copy(to, found.begin());
        EXPECT_THAT(refusalOf(resealed(edited, SaveEncoding::Text), SaveEncoding::Text), HasSubstr(message));
    }
    EXPECT_THAT(refusalOf({}, SaveEncoding::Text), HasSubstr("Couldn't find the header!"));
}

TEST_F(SaveTables, TextHasTheDocumentedLayout) {
    Thing thing;
    thing.name = "a";
    thing.peer = &thing;
    // The world is empty, yet the thing is written, because being alive puts it on the object list
    // that the save walks.
    const Bytes bytes = save(World(), SaveEncoding::Text, SaveMode::DeterministicOnly);
    std::string text(bytes.begin(), bytes.end());
    // The checksum's eight digits follow the 16 characters of "[HEADER_Token]: "; masking them
    // keeps the expected text readable.
    text.replace(16, 8, "checksum");
    using namespace std::literals;
    // The literal needs its sv suffix, as the zero after the name would end an ordinary C string
    // there.
    EXPECT_EQ(text, "[HEADER_Token]: checksum0000000100000001\n"
                    "[Objects]: 00000001\n  [saveobj]: 00000001 Thing:\n[/Objects]:\n"
                    "  World:\n   crates:00000000\n\n  World:\n"
                    "[Objects]: 00000001\n[saveobj]: 00000001 Thing:\n"
                    "  Thing:\n   name:a\0\n   peer:00000001\n  Thing:\n"
                    "[/saveobj]:\n[/Objects]:\n"sv);
}

TEST_F(SaveTables, OnlyRegisteredObjectsCanBePointedAt) {
    Bytes bytes;
    {
        // Passing false keeps the object off the list, so it gets no number to be saved by.
        Thing unlisted(false);
        World world = sampleWorld();
        world.crates[1]->peer = &unlisted;
        bytes = save(world, SaveEncoding::Binary);

        // The same object that was saved as null through peer is an error here, because borrowed
        // may hold no nulls.
        world.crates[1]->borrowed = {&unlisted};
        EXPECT_THAT([&] { save(world, SaveEncoding::Binary); },
                    testing::ThrowsMessage<SaveError>(HasSubstr("not registered for saving: Chunkname borrowed")));
    }
    EXPECT_EQ(load(bytes, SaveEncoding::Binary).crates[1]->peer, nullptr);
}

TEST_F(SaveTables, AClassThatALoadCouldNotRecreateFailsTheSave) {
    // Inherits Thing's table and with it the registered name, so a load would make a plain Thing
    // of it; the save has to notice the real class.
    struct Forgetful : Thing {
    } withoutATable;
    EXPECT_THAT([] { save(World(), SaveEncoding::Binary); },
                testing::ThrowsMessage<SaveError>(HasSubstr("not added to savegameobjectregistry!")));
}

// The sync check's quick hash reads a copy of the object list; it must answer as a walk over the list would.
namespace {

std::uint32_t hashOfAWalkOverTheList() {
    std::uint32_t hash = 0;
    // Places start at 1 and advance only for objects that count, so two of them give (first ^ 1) +
    // (second ^ 2), and skipped ones leave no gap.
    std::uint32_t place = 1;
    for (const SaveObject& object : saveObjectList)
        if (object.isDeterministic() && !object.isListedLate())
            hash += object.saveTable().nameHash() ^ place++;
    return hash;
}

}  // namespace

TEST(SaveObjects, TheHashOfClassesInOrderIsThatOfAWalkOverTheList) {
    const auto walk = hashOfAWalkOverTheList;
    std::vector<std::unique_ptr<Thing>> things;
    RandomStream random;
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t action = random.randRange(0, 9);
        const bool growing = step % 8000 < 4000;  // a large battle makes and ends thousands at a time
        // Six actions in ten make an object while growing and two in ten while thinning, so the
        // list swells and shrinks in turn, 4000 steps each way.
        if (action < (growing ? 6u : 2u) || things.empty()) {
            // Half of the new objects are Sparkles, which are on the list but must not count in
            // the hash.
            things.push_back(action % 2 ? std::make_unique<Thing>() : std::make_unique<Sparkle>());
        } else {
            std::unique_ptr<Thing>& gone = things[random.randRange(0, static_cast<std::uint32_t>(things.size() - 1))];
            if (action == 9) {
                gone->moveToEndOfList();
                continue;
            }
            // Swapping with the last makes removal cheap; the order of this vector need not match
            // that of the object list.
            std::swap(gone, things.back());
            things.pop_back();
        }
        // The walk visits the whole list, so it is compared only now and then.
        if (step % 97 == 0)
            ASSERT_EQ(SaveObject::hashClassesInOrder(), walk()) << "step " << step;
    }
    things.clear();
    EXPECT_EQ(SaveObject::hashClassesInOrder(), walk());
}

// The copy grows and closes its gaps in blocks of its own; a battle makes and ends objects by the thousand in a step.
TEST(SaveObjects, TheHashFollowsTheListAcrossThousandsMadeAndEndedAtOnce) {
    std::vector<std::unique_ptr<Thing>> things;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2500; ++i)
            things.push_back(i % 3 ? std::make_unique<Thing>() : std::make_unique<Sparkle>());
        ASSERT_EQ(SaveObject::hashClassesInOrder(), hashOfAWalkOverTheList()) << "round " << round << ", grown";
        for (std::size_t i = 0; i < things.size(); ++i) {
            // One in five moves to the end, one stays and three end, which leaves 1000 of the
            // first 2500, then 1400 of 3500 and 1560 of 3900.
            if (i % 5 == 0)
                things[i]->moveToEndOfList();
            else if (i % 5 != 1)
                things[i].reset();
        }
        std::erase(things, nullptr);
        ASSERT_EQ(SaveObject::hashClassesInOrder(), hashOfAWalkOverTheList()) << "round " << round << ", thinned";
    }
    // Takes one from each end per pass, so it needs two to go on; the 1560 left go down to none.
    while (things.size() > 1) {
        things.pop_back();
        things.erase(things.begin());
    }
    EXPECT_EQ(SaveObject::hashClassesInOrder(), hashOfAWalkOverTheList());
}

namespace {

// 128 KiB of plain bytes.
struct Slab {
    std::uint8_t bytes[1 << 17];
};

/// Its elements are large in memory, while a count of them is judged by the fewest bytes that each can take in a file.
struct Heap : Saveable {
    static const SaveTable s_fields;
    const SaveTable& saveTable() const override { return s_fields; }

    struct Bulk {
        Slab slab;
        std::string label;
        // The string makes this an element that is read member by member instead of as one block.
        auto savedMembers() { return std::tie(slab, label); }
    };
    std::vector<Slab> slabs;
    std::vector<Bulk> bulks;
};
const SaveTable Heap::s_fields{
    "Heap", {saveField<&Heap::bulks>("bulks", Deterministic), saveField<&Heap::slabs>("slabs", Deterministic)}};

// The address sanitizer's allocator stops the program on a request that it cannot meet, rather than fail it.
#if __has_feature(address_sanitizer)
constexpr bool kFailedAllocationsThrow = false;
#else
constexpr bool kFailedAllocationsThrow = true;
#endif

}  // namespace

TEST(SaveCounts, ACountThatWouldNeedMoreMemoryThanThereIsRefusesTheFile) {
    // Four million elements of 128 KiB each would need 512 GiB.
    constexpr std::uint32_t kCount = 1u << 22;  // fits the bytes that follow it, at one byte an element
    Heap heap;
    // 40 slabs are 5 MiB, more than the 4194304 bytes that the false count claims at one byte
    // each. The table saves them after the bulks, so they follow both counts.
    heap.slabs.resize(40);
    heap.bulks.resize(1);
    SaveGameData out(SaveStreamKind::Memory, SaveEncoding::Binary);
    out.beginSave(SaveMode::Full);
    heap.save(out, SaveMode::Full);
    out.finishSave();
    const Bytes whole(out.stream().bytes().begin(), out.stream().bytes().end());

    for (const std::string_view member : {"slabs:", "bulks:"}) {
        if (member == "bulks:" && !kFailedAllocationsThrow)
            continue;  // only the slabs are refused before anything is allocated
        Bytes edited = whole;
        const auto found = std::ranges::search(edited, member);
        ASSERT_FALSE(found.empty()) << member;
        // In the binary encoding the count is the four bytes straight after the tag's colon.
        std::memcpy(&*found.end(), &kCount, sizeof kCount);
        const Bytes crafted = resealed(edited, SaveEncoding::Binary);
        const auto load = [&] {
            SaveGameData in(crafted, SaveEncoding::Binary);
            Heap().load(in);
        };
        EXPECT_THAT(load, testing::ThrowsMessage<SaveError>(HasSubstr("element count"))) << member;
    }
}
