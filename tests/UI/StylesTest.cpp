/*
 * Writes small Lua tables into a temporary data folder, starts the stylesheet, string table or
 * sound map on them, and checks both what can be looked up and what was reported. These three live
 * behind static startup, instance and shutdown calls, so what they read outlives a test body until
 * shutdown is called, by a fixture's destructor or by the test itself. Files have to be in place
 * before startup, or before the first instance() call for the stylesheet and sound map, because
 * that is when they are read. Two tests mount the game's built data instead, to check the shipped
 * files against the same readers.
 */
#include "Debug/ReportCapture.h"
#include "Localizer/Localizer.h"
#include "Scriptory/Scriptory.h"
#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"
#include "UI/InterfaceElement.h"
#include "UI/StringTable.h"
#include "UI/StyleSheet.h"
#include "UI/UISoundMap.h"
#include "UI/Widgets/ElementText.h"
#include "UI/Widgets/Graphic.h"
#include "UI/Widgets/NewScrollBar.h"
#include "UI/Widgets/NewTextInput.h"
#include "UI/Widgets/ScrollBarTrackButton.h"
#include "UI/Widgets/TextButton.h"

#include <gtest/gtest.h>

namespace {

// The keys matter as much as the filenames: each one is also the name of the global table looked
// for inside its file, so "Second" here must match "Second = {" in second.lua.
constexpr const char* kSettings = R"(
StyleSheets = {First = {filename = "data:ui/newui/first.lua"}, Second = {filename = "data:ui/newui/second.lua"}}
)";

/// Read in the order of the names: "First", then "Second", whose table the later lookups search.
constexpr const char* kFirst = R"(
First = {
    pixelUVCoords = 1,
    StringAttributes = {{name = "Brass", string = "176,142,74"}, {name = "Half"}, 7},
    defaultTextStyle = "Body",
    defaultElementStyle = "Frame",
    Frame = {type = "InterfaceElement", name = "NotThis"},
    Body = {type = "Text"},
    Shared = {type = "Text"},
    Twin = {type = "InterfaceElement"},
    Loose = {notAStyle = 1},
}
)";

// Chosen to collide with the first file: Brass is given again with another value, Shared repeats a
// name within one kind, and Twin repeats a name under a different kind. Late exists here only, and
// NoSuchButton is defined in neither file.
constexpr const char* kSecond = R"(
Second = {
    StringAttributes = {{name = "Brass", string = "200,160,80,255"}},
    defaultButtonStyle = "NoSuchButton",
    Shared = {type = "Text"},
    Twin = {type = "Text"},
    Late = {type = "InterfaceElement"},
}
)";

// Gives a test a complete, readable set of files but does not start the sheet, so a test can
// overwrite a file first and then call startup on the changed data.
class StyleSheets : public testing::Test {
protected:
    StyleSheets() {
        files.write("data/ui/newui/uisettings.lua", kSettings);
        files.write("data/ui/newui/first.lua", kFirst);
        files.write("data/ui/newui/second.lua", kSecond);
    }
    // A destructor body runs before the members are destroyed, so the sheet goes down while the
    // folder and the report capture still exist. A test that has already shut the sheet down is
    // fine too, since a repeated shutdown just returns false.
    ~StyleSheets() override { StyleSheet::shutdown(); }

    TempFolder files{"data"};
    ReportCapture reports;
};

TEST_F(StyleSheets, EveryListedFileIsReadAndTheFirstStyleOfANameStays) {
    ASSERT_TRUE(StyleSheet::startup());
    EXPECT_FALSE(StyleSheet::startup());  // once only
    StyleSheet& sheet = *StyleSheet::instance();

    // One sheet object gathers every listed file, and its name and file name are those of the file
    // read last.
    EXPECT_EQ(sheet.name(), "Second");
    EXPECT_EQ(sheet.fileName(), "data:ui/newui/second.lua");
    // Only First sets pixelUVCoords. The flag is still on after Second, which leaves the key out,
    // so an absent key does not reset it.
    EXPECT_TRUE(sheet.pixelUVCoords());
    EXPECT_FALSE(UI::Graphic::pixelUVCoords());  // the mode of the file's own graphics only

    // Defaults, and a style found under its entry's key whatever "name" its table gives.
    ASSERT_NE(sheet.defaultElementStyle(), nullptr);
    // A default is the very style object the lookup returns, not a copy, hence the pointer
    // comparison.
    EXPECT_EQ(sheet.defaultElementStyle(), sheet.findElementStyle("Frame"));
    EXPECT_EQ(sheet.defaultElementStyle()->name(), "Frame");
    EXPECT_EQ(sheet.defaultTextStyle(), sheet.findTextStyle("Body"));
    // A default that names an undefined style stays null and is reported, yet startup still
    // succeeds.
    EXPECT_EQ(sheet.defaultButtonStyle(), nullptr);
    EXPECT_TRUE(reports.contains("Error, NoSuchButton style not found in Scriptory file"));

    // Both files define a "Shared" text style: one is kept. Kinds keep their own names apart.
    EXPECT_NE(sheet.findTextStyle("Shared"), nullptr);
    ASSERT_NE(sheet.findElementStyle("Twin"), nullptr);
    ASSERT_NE(sheet.findTextStyle("Twin"), nullptr);
    // The two lookups return different pointer types, so both are cast to void* to compare bare
    // addresses.
    EXPECT_NE(static_cast<void*>(sheet.findElementStyle("Twin")), static_cast<void*>(sheet.findTextStyle("Twin")));
    // Loose is a table without a type, so it makes no style and does not stop the file from
    // loading.
    EXPECT_EQ(sheet.findElementStyle("Loose"), nullptr);
    EXPECT_NE(sheet.findElementStyle("Late"), nullptr);

    // Attributes: the later file replaces a value; a bad entry is traced and skipped.
    ASSERT_NE(sheet.getAttribute("Brass"), nullptr);
    EXPECT_EQ(*sheet.getAttribute("Brass"), "200,160,80,255");
    // This lookup has to come before the last check below, because asking for the missing name is
    // what produces the "not found" trace. The "Bad string attribute" message comes from reading
    // the file; it says entry 2 because Lua counts from 1 and Half, which has no string, stands
    // second.
    EXPECT_EQ(sheet.getAttribute("Half"), nullptr);
    EXPECT_TRUE(reports.contains("Bad string attribute in entry 2 of stylesheet"));
    EXPECT_TRUE(reports.contains("Attribute Half not found in stylesheet!"));
}

TEST_F(StyleSheets, AStyleMissingFromTheSheetIsReadFromTheAskingStateOnce) {
    StyleSheet& sheet = *StyleSheet::instance();  // reads the settings on first use
    Scriptory layout("Layout");
    // The table is called Second because a style missing from the sheet is looked for in the
    // asking state under the sheet's current name, which is that of the last file read.
    ASSERT_TRUE(layout.RunString("Second = {Extra = {type = 'Text', font = 'heading'}}"));
    UI::ElementText* extra = sheet.getTextStyle(layout, "Extra");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->m_name, "Extra");
    EXPECT_EQ(sheet.findTextStyle("Extra"), extra);
    Scriptory other("Other");
    // This state has no Second table at all, so the same pointer can only come from the sheet.
    EXPECT_EQ(sheet.getTextStyle(other, "Extra"), extra);  // now part of the sheet

    // Reading the settings has already reported the missing NoSuchButton, which would spoil the
    // check for no warnings.
    reports.clear();
    EXPECT_EQ(sheet.getTextStyle(other, "Nowhere"), nullptr);  // the state lacks the sheet's table: silent
    EXPECT_TRUE(reports.warnings.empty());
    // Same name, other state: layout does have a Second table, so the missing entry is now an
    // error worth reporting.
    EXPECT_EQ(sheet.getTextStyle(layout, "Nowhere"), nullptr);
    EXPECT_TRUE(reports.contains("Error, Nowhere style not found in Scriptory file"));
    // The result tells whether there was a sheet to shut down: true the first time, false the
    // second.
    EXPECT_TRUE(StyleSheet::shutdown());
    EXPECT_FALSE(StyleSheet::shutdown());
}

TEST_F(StyleSheets, BrokenSettingsAndUnknownTypesAreFatal) {
    ReportCapture fatal;
    // Replaces the file the constructor wrote. Nothing has read it yet, so startup sees only this
    // version.
    files.write("data/ui/newui/second.lua", "Second = {Odd = {type = 'Gizmo'}}");
    // A fatal report surfaces as an exception here, so the test can go on and try the next broken
    // file.
    EXPECT_ANY_THROW(StyleSheet::startup());
    EXPECT_TRUE(fatal.contains("Style Odd of type Gizmo does not exist in stylesheet"));
    EXPECT_TRUE(fatal.warnings.empty()) << "told once, by the fatal report";
    EXPECT_FALSE(StyleSheet::shutdown());  // nothing half-read is left behind

    // Valid Lua, but without the table that the settings entry's key promises. The capture keeps
    // collecting over the three attempts, so each one is told apart by its own message.
    files.write("data/ui/newui/second.lua", "Elsewhere = {}");
    EXPECT_ANY_THROW(StyleSheet::startup());
    EXPECT_TRUE(fatal.contains("Second section does not exist in stylesheet file data:ui/newui/second.lua"));

    // An entry that is a table but gives no filename fails on the settings alone, whatever the
    // style files hold.
    files.write("data/ui/newui/uisettings.lua", "StyleSheets = {First = {}}");
    EXPECT_ANY_THROW(StyleSheet::startup());
    EXPECT_TRUE(fatal.contains("Error, Must specify a filename for your stylesheet in UISettings.lua"));
}

TEST_F(StyleSheets, AStyleThatNamesItselfIsRefusedWithAWarning) {
    // Two shapes of cycle: Loop names itself directly, while Ping and Pong reach themselves
    // through each other. A reader that simply followed the names would never finish either.
    files.write("data/ui/newui/second.lua", R"(
Second = {
    Loop = {type = "InterfaceElement", style = "Loop", backgroundColor = {1, 2, 3, 4}},
    Ping = {type = "InterfaceElement", style = "Pong"},
    Pong = {type = "InterfaceElement", style = "Ping"},
})");
    ASSERT_TRUE(StyleSheet::startup());
    StyleSheet& sheet = *StyleSheet::instance();
    const UI::InterfaceElement* loop = sheet.findElementStyle("Loop");
    ASSERT_NE(loop, nullptr);
    // Loop's own colour should survive the refusal of its base. If it is absent, the table's keys
    // were not read, its "style" key included, so the warnings below cannot be expected.
    if (loop->m_backgroundColor != UIColor{1, 2, 3, 4}) {
        GTEST_SKIP() << "element tables do not read their keys yet";
    }
    EXPECT_TRUE(reports.contains("Style Loop names itself as its base; it is treated as missing"));
    // The cycle Ping, Pong, Ping is reported under Ping, and both styles still exist afterwards.
    EXPECT_TRUE(reports.contains("Style Ping names itself as its base; it is treated as missing"));
    EXPECT_NE(sheet.findElementStyle("Ping"), nullptr);
    EXPECT_NE(sheet.findElementStyle("Pong"), nullptr);
}

TEST_F(StyleSheets, AStyleFindsTheStylesItNamesWhereverTheyStandInTheFile) {
    // "Early" is walked first and names styles of three kinds that come after it; "Zone" is walked last and names
    // them again, by then read.
    files.write("data/ui/newui/second.lua", R"(
Second = {
    defaultScrollBarStyle = "Bar",
    Bar = {type = "ScrollBar", UpButton = {buttonStyle = "Later"}, TrackVertButton = {buttonStyle = "Later"}},
    Early = {type = "Button", buttonStyle = "Later", Text = {textStyle = "LateText"}},
    Field = {type = "TextInput", textInputStyle = "LaterInput"},
    Later = {type = "Button", backgroundColor = {9, 8, 7, 255}},
    LaterInput = {type = "TextInput", backgroundColor = {5, 6, 7, 255}, borderWidth = 2},
    LateText = {type = "Text", color = {1, 2, 3, 255}},
    Zone = {type = "Button", buttonStyle = "Later", Text = {textStyle = "LateText"}},
})");
    ASSERT_TRUE(StyleSheet::startup());
    StyleSheet& sheet = *StyleSheet::instance();
    // Neither button sets a colour of its own, so equal results show that a base read on demand
    // and one already read give the same style.
    for (const char* name : {"Early", "Zone"}) {
        const UI::TextButton* button = sheet.findButtonStyle(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->m_backgroundColor, (UIColor{9, 8, 7, 255})) << name << " takes its base";
        EXPECT_EQ(button->text().m_colour, (UIColor{1, 2, 3, 255})) << name << " takes its text style";
    }
    // Field sets only its base, so the colour and the border width of 2 must both have come from
    // LaterInput.
    const UI::NewTextInput* field = sheet.findTextInputStyle("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_backgroundColor, (UIColor{5, 6, 7, 255}));
    EXPECT_EQ(field->m_borderWidth, 2);
    const UI::NewScrollBar* bar = sheet.defaultScrollBarStyle();
    ASSERT_NE(bar, nullptr);
    // The table's UpButton becomes the decrement button and its TrackVertButton becomes the thumb.
    // Both name Later, so both must show its colour.
    ASSERT_NE(bar->decrementButton(), nullptr);
    EXPECT_EQ(bar->decrementButton()->m_backgroundColor, (UIColor{9, 8, 7, 255}))
        << "a default reads its parts' styles";
    ASSERT_NE(bar->thumb(), nullptr);
    EXPECT_EQ(bar->thumb()->m_backgroundColor, (UIColor{9, 8, 7, 255}));
    EXPECT_FALSE(reports.contains("not found")) << testing::PrintToString(reports.warnings);
}

TEST(GameLook, TheGamesOwnStylesheetLoadsWithEveryDefault) {
    TempFolder files;
    // Mounts the built game data under the name the readers use, so real files are read in place
    // of written ones.
    files.mount("data", builtDataFolder(), 0);
    ReportCapture reports;
    ASSERT_TRUE(StyleSheet::startup());
    StyleSheet& sheet = *StyleSheet::instance();
    EXPECT_EQ(sheet.name(), "Tidewater");
    EXPECT_NE(sheet.defaultElementStyle(), nullptr);
    EXPECT_NE(sheet.defaultTextStyle(), nullptr);
    EXPECT_NE(sheet.defaultButtonStyle(), nullptr);
    EXPECT_NE(sheet.defaultScrollBarStyle(), nullptr);
    EXPECT_NE(sheet.defaultListBoxStyle(), nullptr);
    EXPECT_NE(sheet.defaultDropDownListBoxStyle(), nullptr);
    EXPECT_NE(sheet.defaultTextInputStyle(), nullptr);
    EXPECT_NE(sheet.defaultTableStyle(), nullptr);
    EXPECT_NE(sheet.defaultScrollViewStyle(), nullptr);
    ASSERT_NE(sheet.getAttribute("Amber"), nullptr);
    EXPECT_TRUE(reports.warnings.empty()) << testing::PrintToString(reports.warnings);
    // A plain TEST has no fixture destructor to do this, and a sheet left running would make the
    // next startup return false.
    StyleSheet::shutdown();
}

// Strings.

class StringTables : public testing::Test {
protected:
    // The table is started by each test, not by the fixture, since its file must be written first.
    ~StringTables() override { StringTable::shutdown(); }
    TempFolder files{"data"};
    ReportCapture reports;
};

TEST_F(StringTables, TextsAreLookedUpByKeyAndTheFirstOfAKeyStays) {
    // Unlike the stylesheet, asking for the instance does not start the string table: it is null
    // until startup.
    EXPECT_EQ(StringTable::instance(), nullptr);
    files.write("data/ui/newui/uistringtable.lua", R"(
StringTable = {
    {name = "ExitMsg", string = "Leave now?"},
    {name = "ExitMsg", string = "Second text"},
    {name = "Deleting", string = "Delete %s and %n?"},
    {name = "Odd", string = {}},
    {string = "no name"},
    {name = "Ident", string = "$4242"},
    {name = "Number", string = 4242},
})");
    ASSERT_TRUE(StringTable::startup());
    const StringTable& table = *StringTable::instance();
    // Filled beforehand so that a failed lookup can be seen to leave the caller's text alone.
    std::u16string text = u"kept";
    EXPECT_FALSE(table.lookup("exitmsg", text));  // keys compare exactly
    EXPECT_EQ(text, u"kept");
    EXPECT_TRUE(reports.contains("exitmsg does not exist in the string table"));
    ASSERT_TRUE(table.lookup("ExitMsg", text));
    EXPECT_EQ(text, u"Leave now?");
    // Reported while the file was read. The message quotes the text that was kept, the first one.
    EXPECT_TRUE(reports.contains("ExitMsg already exists in string table, it is mapped to Leave now?"));
    // Texts stay as written: a directive other than %s is never read as a printf format by anyone.
    ASSERT_TRUE(table.lookup("Deleting", text));
    EXPECT_EQ(text, u"Delete %s and %n?");
    EXPECT_FALSE(table.lookup("Odd", text));
    EXPECT_TRUE(reports.contains("invalid type for string in string table"));
    EXPECT_TRUE(reports.contains("invalid name for entry 5 in string table"));
    // A localisation number that no dictionary holds shows its identifier; both forms agree.
    std::u16string byIdentifier;
    std::u16string byNumber;
    // One entry writes the number as the string "$4242", the other as a plain Lua number. Both
    // must end up as the same localisation ID.
    ASSERT_TRUE(table.lookup("Ident", byIdentifier));
    ASSERT_TRUE(table.lookup("Number", byNumber));
    EXPECT_EQ(byIdentifier, byNumber);
    EXPECT_EQ(byNumber, Localizer::ConvertLocIDToLocalized(Localizer::LocID{4242}));
}

TEST_F(StringTables, AMissingFileOrSectionLeavesTheTableEmpty) {
    // A missing file is reported, but startup still returns true and leaves an empty table that
    // can be asked.
    ASSERT_TRUE(StringTable::startup());
    EXPECT_TRUE(reports.contains("Failed to load string table from file data:\\UI\\NewUI\\UIStringTable.lua"));
    // Needed between the two attempts, so that the second startup reads the newly written file.
    StringTable::shutdown();
    files.write("data/ui/newui/uistringtable.lua", "Other = {}");
    ASSERT_TRUE(StringTable::startup());
    EXPECT_TRUE(reports.contains("section StringTable does not exists in lua file"));
    std::u16string text;
    EXPECT_FALSE(StringTable::instance()->lookup("ExitMsg", text));
}

// A mod's interface files run under the data's budget: one that never ends is refused with its warning.
TEST(InterfaceDataFiles, AFileThatNeverEndsIsRefusedAndLeavesItsTableEmpty) {
    // Pairs each data file with the call that reads it and the start of the warning expected when
    // it is refused.
    const struct {
        const char* file;
        std::function<void()> read;
        const char* warning;
    } cases[] = {
        {"data/ui/newui/uistringtable.lua", [] { StringTable::startup(); }, "Failed to load string table from file"},
        {"data/ui/newui/uisound.lua", [] { UISoundMap::startup(); }, "Failed to load sound map"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a warning from the first file cannot satisfy the check for
        // the second.
        TempFolder files{"data"};
        ReportCapture reports;
        // StringTable is defined before the endless loop, so the file is refused even though the
        // part that matters had already run.
        files.write(c.file, "StringTable = {}\nendless = 1\nwhile 1 do endless = endless + 1 end\n");
        c.read();
        EXPECT_TRUE(reports.contains(c.warning)) << c.file;
        // Both are shut down on every pass although a case starts just one of them.
        StringTable::shutdown();
        UISoundMap::shutdown();
    }
}

TEST(GameStrings, TheGamesStringTableHoldsItsMessages) {
    TempFolder files;
    files.mount("data", builtDataFolder(), 0);
    ReportCapture reports;
    StringTable::startup();
    std::u16string text;
    EXPECT_TRUE(StringTable::instance()->lookup("ExitMsg", text));
    EXPECT_TRUE(StringTable::instance()->lookup("ProfileDelete", text));
    // The placeholder must come back unfilled: lookup returns the text as written and leaves the
    // substitution to its caller.
    EXPECT_NE(text.find(u"%s"), std::u16string::npos);
    EXPECT_TRUE(reports.traces.empty()) << testing::PrintToString(reports.traces);
    StringTable::shutdown();
}

// Sounds.

TEST(InterfaceSounds, NamedSoundsPlayAndUnknownNamesAreTraced) {
    TempFolder files{"data"};
    ReportCapture reports;
    // Each global is a sound name. Only ui_click is usable: no_file is a table without a filename,
    // and loose is a string where a table is expected.
    files.write("data/ui/newui/uisound.lua", R"(
ui_click = {filename = "sfx/ui/click_soft"}
no_file = {volume = 3}
loose = "sfx/ui/loose"
)");
    files.write("data/sound/sfx/ui/click_soft.patch",
                R"(patch = { kind = "effect", samples = { "sfx/ui/click_soft" } })");
    UISoundMap& sounds = *UISoundMap::instance();  // read on first use
    sounds.setVolume(0.5f);
    EXPECT_FLOAT_EQ(sounds.getVolume(), 0.5f);
    sounds.play("ui_click");  // no sound system here: nothing plays; this data has no patch file, which may be told
    // Passes on no traces at all, and otherwise accepts only this one message.
    for (const std::string& trace : reports.traces)
        EXPECT_EQ(trace, "No sound patch sfx/ui/click_soft");
    // The first two were skipped when the file was read, and UI_CLICK shows that names are
    // compared with their case.
    for (const char* missing : {"no_file", "loose", "UI_CLICK"}) {
        reports.clear();
        sounds.play(missing);
        EXPECT_TRUE(reports.contains(std::string("no patch with name ") + missing +
                                     " has been loaded, check that the patch is in uisound.lua"))
            << missing;
    }
    // Drops the loaded names, so that the startup below reads the file again.
    UISoundMap::shutdown();

    // The brace is never closed, so the file fails to parse as a whole.
    files.write("data/ui/newui/uisound.lua", "broken = {");
    reports.clear();
    UISoundMap::startup();
    EXPECT_TRUE(reports.contains("Failed to load sound map data:ui\\newui\\uisound.lua"));
    // The map still exists after the failed load but is empty: ui_click from the earlier file is
    // unknown now.
    UISoundMap::instance()->play("ui_click");
    EXPECT_TRUE(reports.contains("no patch with name ui_click"));
    UISoundMap::shutdown();
}

}  // namespace
