#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

/// A picture that a played `screenshot` line wrote: a binary PPM, RGB rows from the top. Empty when the file is
/// missing or is not such a picture.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::string pixels;  // three bytes a pixel

    Screenshot() = default;
    /// From the bytes of the file.
    explicit Screenshot(const std::string& file);

    bool empty() const { return width == 0 || height == 0; }
    /// One channel (0 red, 1 green, 2 blue) of a pixel, from 0 to 255.
    int channel(int x, int y, int c) const {
        return static_cast<unsigned char>(pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c]);
    }
    /// The three bytes of a pixel, to compare pixels of two pictures.
    std::string_view rgb(int x, int y) const {
        return std::string_view(pixels).substr((static_cast<std::size_t>(y) * width + x) * 3, 3);
    }
    /// How many pixels of the box from (left, top) up to, not including, (right, bottom) pass the test.
    int count(int left, int top, int right, int bottom, const std::function<bool(int r, int g, int b)>& test) const;
    int count(const std::function<bool(int r, int g, int b)>& test) const { return count(0, 0, width, height, test); }
};

/// How a run of a program ended, and what it wrote.
struct ProgramResult {
    /// The exit status, or -1 when a signal ended the program or it ran out of time.
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, if one did
    bool timedOut = false;
    std::string output;            // its standard output
    std::string errors;            // its error output
    std::filesystem::path folder;  // where it worked

    bool succeeded() const { return exitCode == 0; }
    /// A picture that the run wrote, named as the played file names it (relative to the working folder).
    Screenshot screenshot(const std::string& name) const;
};

/// Tells how the run ended and what it wrote to its error output, for the message of a failed check.
std::ostream& operator<<(std::ostream& out, const ProgramResult& result);

class RunningProgram;
class TempFolder;

/// A program of the build, started as a person or a script would start it: its own working folder, arguments,
/// environment and input, and a time limit after which it is killed. Nothing goes through a shell, so an argument
/// is one word whatever it holds. Unless the run sets TMPDIR, the program has a temporary folder of its own, which
/// goes when it has ended, also when it was killed before it could remove what it made there.
///
///     const ProgramResult result = ProgramRun::game(files / "run")
///                                      .arguments("-windowed -w 1280 -h 720 -load duel")
///                                      .played("play.txt")
///                                      .run();
///     ASSERT_TRUE(result.succeeded()) << result;
///     const Screenshot shot = result.screenshot("shot.ppm");
class ProgramRun {
public:
    /// A program of the build's own folder, by name.
    explicit ProgramRun(std::string_view program);
    /// The game, as the played tests start it: no display, the sound device that discards what it hears, the data
    /// that the build made. It works in the folder, which it creates; the player's profiles and logs land beside it.
    static ProgramRun game(const std::filesystem::path& folder);

    /// The folder to work in; created if missing. Without one the program works in the test's working folder.
    ProgramRun& workIn(const std::filesystem::path& folder);
    /// Adds words separated by blanks; a word in single quotes may hold blanks, as a shell line writes it.
    ProgramRun& arguments(std::string_view words);
    /// Adds one word as it stands.
    ProgramRun& argument(std::string word);
    /// `-playInput FILE -fixedFrame N`: the timed input of a file relative to the working folder.
    ProgramRun& played(const std::string& file, int framesASecond = 30);
    /// Sets a variable of the program's environment, over the test's own.
    ProgramRun& environment(const std::string& name, const std::string& value);
    /// Leaves a variable of the test's environment out of the program's.
    ProgramRun& withoutEnvironment(const std::string& name);
    /// The program reads its standard input from the file (relative to the working folder); otherwise it reads none.
    ProgramRun& input(const std::string& file);
    /// After this the program is killed and the run counts as failed.
    ProgramRun& timeLimit(std::chrono::seconds limit);

    /// Starts the program and waits for its end.
    ProgramResult run() const;
    /// Starts the program and leaves it running.
    RunningProgram start() const;

private:
    friend class RunningProgram;

    std::filesystem::path m_program;
    std::vector<std::string> m_arguments;
    std::map<std::string, std::optional<std::string>> m_environment;  // no value: left out
    std::filesystem::path m_folder;
    std::string m_input;
    std::chrono::seconds m_timeLimit{600};
};

/// The exit code of the game in a window of 1280 by 720 that shows no warnings, with more options. It works one
/// folder down, in `files / "run"`: its profiles, logs and the recording it makes land in the test's own folder, so
/// that programs run at the same time never write each other's.
int runWindowedGame(const TempFolder& files, std::string_view options);

/// A program started by ProgramRun and not yet waited for. Killed and waited for when it goes out of scope.
class RunningProgram {
public:
    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&&) = delete;
    RunningProgram(const RunningProgram&) = delete;
    ~RunningProgram();

    pid_t id() const { return m_id; }
    /// Sends a signal, as a person's system would (SIGSTOP for a machine that hangs).
    void send(int signal) const;
    /// Waits for the end, up to the run's time limit; then kills it.
    ProgramResult wait();

private:
    friend class ProgramRun;
    RunningProgram(pid_t id, std::filesystem::path folder, std::filesystem::path output, std::filesystem::path errors,
                   std::chrono::steady_clock::time_point deadline, std::unique_ptr<TempFolder> temporary);

    pid_t m_id = 0;
    std::filesystem::path m_folder;
    std::filesystem::path m_output;
    std::filesystem::path m_errors;
    std::chrono::steady_clock::time_point m_deadline;
    std::unique_ptr<TempFolder> m_temporary;  // the program's TMPDIR, removed once it has ended
};
