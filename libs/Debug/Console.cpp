/*
 * Runs a line-based text console over a file descriptor and an output stream, and keeps a log file
 * beside it. While the console is open, an update takes the input that is waiting, cuts it into
 * lines and passes them to the installed handler, or lists matching keywords for a line ending in
 * a tab; reports are echoed through a registered output handler. Updates do nothing until a
 * keypress call has opened the console, which must be enabled first. The mutex guards the log
 * alone; the console's state has no lock.
 */
#include "Debug/Console.h"

#include "Debug/Debug.h"

#include <array>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace {

constexpr std::size_t kLargestRead = 4096;
constexpr std::size_t kLargestLogBacklog = 64 * 1024;

struct Console {
    std::string name;
    bool enabled = false;
    bool open = false;
    int input = STDIN_FILENO;
    std::FILE* output = stdout;
    std::string unfinishedLine;
    ConsoleInputHandler handler;
    // A multiset, so a keyword added twice stays listed until it has been withdrawn twice.
    std::multiset<std::string> keywords;
};

struct Log {
    std::mutex mutex;
    std::ofstream file;
    std::string backlog;
};

// Never destroyed: destructors of statics may still report, or withdraw their keywords.
Console& console() {
    static Console* instance = new Console;
    return *instance;
}

Log& logFile() {
    static Log* instance = new Log;
    return *instance;
}

void show(const char* text) {
    std::fputs(text, console().output);
    std::fflush(console().output);
}

void showReport(const char* line) {
    const std::string_view text = line;
    const bool alreadyOnTerminal = text.starts_with(kWarningPrefix) || text.starts_with(kFatalPrefix);
    if (!alreadyOnTerminal || console().output != stdout)
        show(line);
}

void listKeywords(const std::string& prefix) {
    const std::multiset<std::string>& all = console().keywords;
    // Stepping by upper_bound skips duplicates: with "fog", "fog", "fov" and "sky", the prefix
    // "fo" shows fog and fov once each and stops at sky.
    for (auto word = all.lower_bound(prefix); word != all.end() && word->starts_with(prefix);
         word = all.upper_bound(*word))
        show((*word + '\n').c_str());
}

void runLine(const std::string& line) {
    if (line.ends_with('\t'))
        listKeywords(line.substr(0, line.size() - 1));
    else if (const ConsoleInputHandler handler = console().handler)  // a copy: the line may replace the handler
        handler(line);
}

/// Reading the terminal from the background would stop the whole program.
bool mayRead(int descriptor) {
    return !isatty(descriptor) || tcgetpgrp(descriptor) == getpgrp();
}

// Polls with a zero timeout, so the caller doesn't wait for typing. Input beyond 4096 bytes is
// left for the next update; end of input and errors give empty text.
std::string readWaitingText(int descriptor) {
    pollfd request{descriptor, POLLIN, 0};
    if (!mayRead(descriptor) || poll(&request, 1, 0) <= 0)
        return {};
    std::array<char, kLargestRead> buffer;
    const ssize_t count = read(descriptor, buffer.data(), buffer.size());
    return count > 0 ? std::string(buffer.data(), count) : std::string();
}

}  // namespace

void dbgConsoleEnable(std::string_view name) {
    console().name = name;
    console().enabled = true;
}

void dbgConsoleDisable() {
    dbOutputHandlerRmv(showReport);
    // Drops the handler, the keywords and the attached streams too, so input is stdin and output
    // stdout again.
    console() = {};
}

void dbgConsoleKeypress() {
    Console& state = console();
    if (!state.enabled)
        return;
    state.open = !state.open;
    if (state.open)
        dbOutputHandlerAdd(showReport);
    else
        dbOutputHandlerRmv(showReport);
    show(strFormat("-- %s %s --\n", state.name.c_str(), state.open ? "open" : "closed").c_str());
}

bool dbgConsoleIsOpen() {
    return console().open;
}

void dbgConsoleInputSet(ConsoleInputHandler handler) {
    console().handler = std::move(handler);
}

void dbgConsoleUpdate() {
    Console& state = console();
    if (!state.open)
        return;
    state.unfinishedLine += readWaitingText(state.input);
    for (std::size_t end; (end = state.unfinishedLine.find('\n')) != std::string::npos;) {
        const std::string line = state.unfinishedLine.substr(0, end);
        // Taken out before it runs, as the handler may change this state: if it disables the
        // console, the text is empty and the loop ends.
        state.unfinishedLine.erase(0, end + 1);
        runLine(line);
    }
}

void dbgConsoleAttach(int inputDescriptor, std::FILE* output) {
    console().input = inputDescriptor;
    console().output = output;
}

void dbgKeywordAdd(const char* keyword) {
    console().keywords.insert(keyword);
}

void dbgKeywordRmv(const char* keyword) {
    // Takes out a single copy, where erasing by key would take them all.
    console().keywords.extract(keyword);
}

bool consoleSetLogFile(const std::filesystem::path& path) {
    Log& log = logFile();
    const std::scoped_lock lock(log.mutex);
    const std::string backlog = std::exchange(log.backlog, {});
    log.file = std::ofstream();
    // An empty path ends logging to the file and discards the backlog; later lines gather in
    // memory again.
    if (path.empty())
        return true;

    std::error_code ignored;  // opening the file fails too
    std::filesystem::create_directories(path.parent_path(), ignored);
    log.file.open(path);
    log.file << backlog << std::flush;
    return log.file.good();
}

void consoleWriteFile(const char* line) {
    Log& log = logFile();
    const std::scoped_lock lock(log.mutex);
    if (log.file.is_open())
        log.file << line << std::flush;
    else if (log.backlog.size() < kLargestLogBacklog)
        log.backlog += line;
}
