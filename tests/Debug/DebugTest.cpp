/*
 * Checks the reports, the log file and the debug console. The report tests send fatal, warning and
 * trace texts through the printf-like calls and look at what a ReportCapture or an output handler
 * received. The console tests type into a pipe and read the answer from a memory stream, so no
 * terminal is needed.
 */
#include "Debug/Debug.h"

#include "Debug/Console.h"
#include "Debug/ReportCapture.h"

#include <gmock/gmock.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Handlers are plain functions with no context of their own, so what they receive is collected
// here. A test clears it before adding its handler.
std::vector<std::string> s_handled;

// Reports from inside the handler. If that trace came back to the handler, it would call itself
// without end.
void handleAndComplain(const char* line) {
    s_handled.push_back(line);
    dbTracef("the handler's own trouble");
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// The console on a pipe, writing to memory.
class Console : public testing::Test {
protected:
    void SetUp() override {
        // A pipe stands in for the keyboard. The memory stream brings m_shown and m_shownSize up
        // to date when it is flushed or closed, so shown() sees what has been flushed so far.
        ASSERT_EQ(pipe(m_pipe), 0);
        m_output = open_memstream(&m_shown, &m_shownSize);
        dbgConsoleAttach(m_pipe[0], m_output);
        dbgConsoleInputSet([this](const std::string& line) {
            lines.push_back(line);
            return true;
        });
    }

    void TearDown() override {
        // The console lets go of the stream before it is closed. The buffer belongs to the caller
        // and may be freed only after fclose, which can still write to it.
        dbgConsoleDisable();
        std::fclose(m_output);
        std::free(m_shown);
        close(m_pipe[0]);
        close(m_pipe[1]);
    }

    // Writes first and then lets the console read on the same thread, so the text must fit in the
    // pipe or the write would block.
    void type(std::string_view text) {
        ASSERT_EQ(write(m_pipe[1], text.data(), text.size()), std::ssize(text));
        dbgConsoleUpdate();
    }

    std::string shown() const { return {m_shown, m_shownSize}; }

    std::vector<std::string> lines;

private:
    int m_pipe[2] = {};
    std::FILE* m_output = nullptr;
    char* m_shown = nullptr;
    std::size_t m_shownSize = 0;
};

}  // namespace

TEST(Reports, AFatalReportThrowsItsTextAndPlace) {
    ReportCapture reports;
    try {
        dbFatalf("GAME -- no ship '%s'\n", "ghost");
    } catch (const FatalError& error) {
        // The newline that ends the format is taken off, both in the exception and in the captured
        // report.
        EXPECT_STREQ(error.what(), "GAME -- no ship 'ghost'");
        EXPECT_THAT(error.file(), HasSubstr("DebugTest.cpp"));
    }
    EXPECT_THAT(reports.fatals, ElementsAre("GAME -- no ship 'ghost'"));
}

TEST(Reports, WarningsCanBeDemotedAndNoTextIsCut) {
    ReportCapture reports;
    // Far longer than a usual fixed formatting buffer, so that any cut would show.
    const std::string longText(100000, 'x');
    dbWarningf("%s", longText.c_str());
    dbSetWarningToTracefAux(true);
    dbWarningf("quiet");
    dbSetWarningToTracefAux(false);
    EXPECT_THAT(reports.warnings, ElementsAre(longText));
    EXPECT_THAT(reports.traces, ElementsAre("quiet"));
}

TEST(Reports, AHandlerGetsWholeLinesButNotItsOwnReports) {
    ReportCapture reports;
    s_handled.clear();
    dbOutputHandlerAdd(handleAndComplain);
    dbTracef("one\n");
    dbWarningf("two");
    dbOutputHandlerRmv(handleAndComplain);
    dbTracef("three");
    // A text that has its newline is passed on as it is, while the warning gains a prefix and the
    // newline it lacked.
    EXPECT_THAT(s_handled, ElementsAre("one\n", "WARNING: two\n"));
}

TEST(Log, KeepsTheLinesThatCameBeforeItsFile) {
    // The process number keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder = testing::TempDir() + "vkr-log-" + std::to_string(getpid());
    consoleWriteFile("early\n");
    ASSERT_TRUE(consoleSetLogFile(folder / "game.log"));
    consoleWriteFile("late\n");
    EXPECT_EQ(contentsOf(folder / "game.log"), "early\nlate\n");
    // game.log is a plain file, so no folder can be made under that name and the call has to fail.
    EXPECT_FALSE(consoleSetLogFile(folder / "game.log" / "under-a-file"));
    std::filesystem::remove_all(folder);
}

TEST_F(Console, TakesWholeLinesAndShowsTracesOnlyWhileOpen) {
    // The key does nothing until the console has been enabled. After that it opens and closes it
    // in turn.
    dbgConsoleKeypress();
    EXPECT_FALSE(dbgConsoleIsOpen());

    dbgConsoleEnable("test");
    dbgConsoleKeypress();
    dbgConsoleUpdate();  // must not wait for input
    // Only "first" is complete. "sec" is held back until the next call brings "ond" and the
    // newline, and then arrives as "second".
    type("first\nsec");
    EXPECT_THAT(lines, ElementsAre("first"));
    type("ond\n");
    dbTracef("while open");

    dbgConsoleKeypress();
    type("third\n");
    dbTracef("while closed");
    EXPECT_THAT(lines, ElementsAre("first", "second"));
    EXPECT_THAT(shown(), HasSubstr("while open"));
    EXPECT_THAT(shown(), Not(HasSubstr("while closed")));
}

TEST_F(Console, ATabListsTheMatchingKeywords) {
    dbgConsoleEnable("test");
    dbgConsoleKeypress();
    for (const char* keyword : {"dr_clear", "dr_clear", "dr_gone", "dr_text", "quit"})
        dbgKeywordAdd(keyword);
    // dr_clear was added twice and removed once, so it is still listed, and only once. dr_gone
    // loses its only entry, and quit does not begin with "dr_".
    dbgKeywordRmv("dr_clear");
    dbgKeywordRmv("dr_gone");
    type("dr_\t\n");
    EXPECT_THAT(shown(), testing::EndsWith("--\ndr_clear\ndr_text\n"));
    // The newline typed after the tab hands no line to the callback.
    EXPECT_THAT(lines, IsEmpty());
}
