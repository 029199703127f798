/*
 * Builds a command line and environment, spawns the program without a shell, and collects how it
 * ended. ProgramRun only gathers settings until start() turns them into a child process, which
 * RunningProgram then owns through its process id. Standard output and error go to two files in
 * the working folder, and wait() reads them back once the child has ended. An id of 0 means that
 * there is no child left to signal or to wait for.
 */
#include "Support/ProgramRun.h"

#include "Support/BuildPaths.h"
#include "Support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <ostream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error; a missing picture thus becomes
// an empty Screenshot.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

/// The test's environment with the run's changes, as "NAME=VALUE" words.
std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view word(*entry);
        // Compares only the part before the first '=', so "PATH=/bin" is looked up as PATH. Every
        // changed name is dropped here, and those with a value are added again below, so the old
        // value never stands beside the new one.
        if (!changes.contains(std::string(word.substr(0, word.find('=')))))
            words.emplace_back(word);
    }
    for (const auto& [name, value] : changes)
        if (value)
            words.push_back(name + "=" + *value);
    return words;
}

// The pointers lead into the strings of `words`, which must outlive the result and stay unchanged
// while it is used. The closing null is how posix_spawn finds the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Screenshot::Screenshot(const std::string& file) {
    std::istringstream in(file);
    std::string magic;
    int largest = 0;
    int w = 0;
    int h = 0;
    in >> magic >> w >> h >> largest;
    // Width and height are set only after all the checks, so a rejected file leaves the picture at
    // 0 by 0 and empty() true.
    if (magic != "P6" || !in || w <= 0 || h <= 0 || largest != 255)
        return;
    in.get();  // the one blank before the pixels
    const auto start = static_cast<std::size_t>(in.tellg());
    // A picture of 2 by 1 whose header takes 11 bytes has its pixels from offset 11 and needs 2 *
    // 1 * 3 = 6 bytes there. Bytes after those are dropped.
    if (file.size() - start < static_cast<std::size_t>(w) * h * 3)
        return;
    width = w;
    height = h;
    pixels = file.substr(start, static_cast<std::size_t>(w) * h * 3);
}

int Screenshot::count(int left, int top, int right, int bottom,
                      const std::function<bool(int r, int g, int b)>& test) const {
    int found = 0;
    // The box is clipped to the picture, so it may reach past the edges; a box wholly outside
    // counts 0.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x)
            found += test(channel(x, y, 0), channel(x, y, 1), channel(x, y, 2)) ? 1 : 0;
    return found;
}

Screenshot ProgramResult::screenshot(const std::string& name) const {
    return Screenshot(readFile(folder / name));
}

std::ostream& operator<<(std::ostream& out, const ProgramResult& result) {
    // The time limit is asked first, because wait() leaves `signal` at 0 for a program that it
    // killed itself.
    if (result.timedOut)
        out << "the program ran out of time and was killed\n";
    else if (result.signal != 0)
        out << "the program was ended by signal " << result.signal << " (" << strsignal(result.signal) << ")\n";
    else
        out << "the program exited with " << result.exitCode << "\n";
    return out << result.errors;
}

ProgramRun::ProgramRun(std::string_view program) : m_program(programFolder() / program) {}

ProgramRun ProgramRun::game(const fs::path& folder) {
    ProgramRun run("Velkaris2");
    run.workIn(folder)
        .environment("SDL_VIDEODRIVER", "offscreen")
        .environment("ALSOFT_DRIVERS", "null")
        .argument("-datapath")
        .argument(builtDataFolder().string());
    return run;
}

int runWindowedGame(const TempFolder& files, std::string_view options) {
    return ProgramRun::game(files / "run")
        .arguments("-windowed -w 1280 -h 720 -noWarnings")
        .arguments(options)
        .run()
        .exitCode;
}

ProgramRun& ProgramRun::workIn(const fs::path& folder) {
    fs::create_directories(folder);
    // Made absolute now, so that a later change of the test's own working folder does not move the
    // run.
    m_folder = fs::absolute(folder);
    return *this;
}

ProgramRun& ProgramRun::arguments(std::string_view words) {
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : words) {
        // A quote also begins a word, so '' adds an empty argument. Quotes may stand inside a
        // word: a'b c'd becomes the single word "ab cd".
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
            if (inWord)
                m_arguments.push_back(std::move(word));
            // A moved-from string has no promised contents, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        throw std::invalid_argument("an unclosed quote in the arguments: " + std::string(words));
    if (inWord)
        m_arguments.push_back(std::move(word));
    return *this;
}

ProgramRun& ProgramRun::argument(std::string word) {
    m_arguments.push_back(std::move(word));
    return *this;
}

ProgramRun& ProgramRun::played(const std::string& file, int framesASecond) {
    return argument("-playInput").argument(file).argument("-fixedFrame").argument(std::to_string(framesASecond));
}

ProgramRun& ProgramRun::environment(const std::string& name, const std::string& value) {
    m_environment[name] = value;
    return *this;
}

ProgramRun& ProgramRun::withoutEnvironment(const std::string& name) {
    // The empty value stays in the map as a mark: environmentWith() then drops the inherited
    // variable and adds none.
    m_environment[name] = std::nullopt;
    return *this;
}

ProgramRun& ProgramRun::input(const std::string& file) {
    m_input = file;
    return *this;
}

ProgramRun& ProgramRun::timeLimit(std::chrono::seconds limit) {
    m_timeLimit = limit;
    return *this;
}

ProgramResult ProgramRun::run() const {
    return start().wait();
}

RunningProgram ProgramRun::start() const {
    const fs::path folder = m_folder.empty() ? fs::current_path() : m_folder;
    const fs::path input = m_input.empty() ? fs::path("/dev/null") : folder / m_input;
    // Both files are truncated at each start, so a second run in the same folder replaces the
    // output of the first.
    const fs::path output = folder / "output.txt";
    const fs::path errors = folder / "errors.txt";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added: it changes folder, then
    // opens its three standard streams.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argumentWords{m_program.string()};
    argumentWords.insert(argumentWords.end(), m_arguments.begin(), m_arguments.end());
    std::unique_ptr<TempFolder> temporary;
    std::map<std::string, std::optional<std::string>> environment = m_environment;
    // A run that leaves TMPDIR out with withoutEnvironment() also has an entry here, so it gets no
    // temporary folder either.
    if (!environment.contains("TMPDIR")) {
        temporary = std::make_unique<TempFolder>();
        environment["TMPDIR"] = temporary->path().string();
    }
    // These words and argumentWords must stay in place until posix_spawn returns, since argv and
    // envp point into them.
    std::vector<std::string> environmentWords = environmentWith(environment);
    const std::vector<char*> argv = pointersTo(argumentWords);
    const std::vector<char*> envp = pointersTo(environmentWords);

    pid_t id = 0;
    // posix_spawn returns the error number itself, which is why strerror is given `failure` and
    // not errno.
    const int failure = posix_spawn(&id, m_program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw std::runtime_error("cannot start " + m_program.string() + ": " + std::strerror(failure));
    // The time limit runs from the start of the program, not from the call of wait().
    return RunningProgram(id, folder, output, errors, std::chrono::steady_clock::now() + m_timeLimit,
                          std::move(temporary));
}

RunningProgram::RunningProgram(pid_t id, fs::path folder, fs::path output, fs::path errors,
                               std::chrono::steady_clock::time_point deadline, std::unique_ptr<TempFolder> temporary)
    : m_id(id), m_folder(std::move(folder)), m_output(std::move(output)), m_errors(std::move(errors)),
      m_deadline(deadline), m_temporary(std::move(temporary)) {}

// The source is left with id 0, so that its destructor neither kills nor waits for the child that
// has moved here.
RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : m_id(std::exchange(other.m_id, 0)), m_folder(std::move(other.m_folder)), m_output(std::move(other.m_output)),
      m_errors(std::move(other.m_errors)), m_deadline(other.m_deadline), m_temporary(std::move(other.m_temporary)) {}

// The child is killed and reaped in the body, before the members are destroyed, so its temporary
// folder is removed only after it has ended.
RunningProgram::~RunningProgram() {
    if (m_id > 0) {
        kill(m_id, SIGKILL);
        waitpid(m_id, nullptr, 0);
    }
}

void RunningProgram::send(int signal) const {
    // The check matters after wait(): kill with an id of 0 would signal the test's whole process
    // group.
    if (m_id > 0)
        kill(m_id, signal);
}

ProgramResult RunningProgram::wait() {
    ProgramResult result;
    result.folder = m_folder;
    int status = 0;
    for (;;) {
        // With WNOHANG, waitpid returns 0 while the child still runs. It is asked before the
        // deadline is checked, so a program that has already ended is not reported as timed out.
        const pid_t ended = waitpid(m_id, &status, WNOHANG);
        if (ended == m_id)
            break;
        if (ended < 0) {
            // Marks that no status could be had; exitCode then keeps its -1 and signal its 0.
            status = -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= m_deadline) {
            result.timedOut = true;
            kill(m_id, SIGKILL);
            // Blocks until the killed child is reaped, so that it writes nothing more when its
            // files are read below.
            waitpid(m_id, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child is reaped and the system may give its id to another process, so send() and the
    // destructor must not use it again.
    m_id = 0;
    if (!result.timedOut && status != -1) {
        // An exit with status 3 gives exitCode 3 and signal 0; an end by SIGKILL from elsewhere
        // gives signal 9 and leaves exitCode at -1.
        if (WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result.signal = WTERMSIG(status);
    }
    result.output = readFile(m_output);
    result.errors = readFile(m_errors);
    return result;
}
