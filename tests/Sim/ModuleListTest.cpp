/*
 * Checks that ModuleList starts modules in table order, stops them in reverse, undoes a partial
 * start and reports failures by module name. The fixture's modules write "+name" and "-name" to a
 * log, which gives the exact order of calls.
 */
#include "Sim/ModuleList.h"

#include "Debug/Debug.h"
#include "Sim/Save/SaveGameData.h"

#include <gtest/gtest.h>

namespace {

struct ModuleListTest : testing::Test {
    Module module(const char* name, bool starts = true, bool stops = true) {
        // The comma operator logs the call first and then returns the chosen result, so failed
        // calls show up too.
        return {name, [=, this] { return log += std::string("+") + name, starts; },
                [=, this] { return log += std::string("-") + name, stops; }};
    }

    std::string log;
};

}  // namespace

TEST_F(ModuleListTest, StartsInOrderWithProgressAndStopsInReverseOnce) {
    // A module without functions still counts as a progress step, hence "[1/3]" with nothing after
    // it.
    const Module table[] = {module("A"), {"Empty"}, module("B")};
    ModuleList list(table);
    EXPECT_FALSE(
        list.start([&](int index, int count, std::u16string_view) { log += strFormat("[%d/%d]", index, count); }));
    EXPECT_FALSE(list.stop());
    EXPECT_FALSE(list.stop());
    EXPECT_EQ(log, "[0/3]+A[1/3][2/3]+B-B-A");
}

TEST_F(ModuleListTest, AFailureRollsBackAndNamesEveryCulprit) {
    // A fails to start, so it is not stopped and Never is not reached. B's failed stop does not
    // keep C from being stopped.
    const Module table[] = {module("C", true, false), module("B", true, false), module("A", false), module("Never")};
    ModuleList list(table);
    EXPECT_EQ(list.start(), "Error starting up A. Error shutting down B, C");
    EXPECT_EQ(log, "+C+B+A-B-C");
    EXPECT_FALSE(list.isStarted());
}

TEST_F(ModuleListTest, ExceptionsRollBackToo) {
    const Module fatal[] = {module("A"), {"B", [] { throw FatalError("no"); }}};
    EXPECT_THROW((void)ModuleList(fatal).start(), FatalError);
    // Unlike FatalError, which reaches the caller, a SaveError comes back as the error text.
    const Module damaged[] = {module("A"), {"B", [] { throw SaveError("cut short"); }}};
    EXPECT_EQ(ModuleList(damaged).start(), "cut short");
    EXPECT_EQ(log, "+A-A+A-A");
}

namespace {

// Outlives each test, so a test must clear it first.
std::string s_saved;

template <char Name, bool Succeeds>
bool saveAs(SaveGameData&, SaveMode) {
    s_saved += Name;
    return Succeeds;
}

}  // namespace

TEST_F(ModuleListTest, AFailedSaveNamesItsModuleAndTheModulesAfterItAreNotAsked) {
    s_saved.clear();
    // Quiet has no save function and is passed over without an error.
    const Module table[] = {{"A", nullptr, nullptr, saveAs<'A', true>},
                            {"Quiet"},
                            {"B", nullptr, nullptr, saveAs<'B', false>},
                            {"C", nullptr, nullptr, saveAs<'C', true>}};
    SaveGameData data(SaveStreamKind::Memory, SaveEncoding::Binary);
    EXPECT_EQ(ModuleList(table).save(data, SaveMode::Full), "Problem Saving the game (module: B)");
    EXPECT_EQ(s_saved, "AB");
}
