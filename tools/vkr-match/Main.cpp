// vkr-match: plays a game between computer players, a saved game or a recording as fast as the machine allows.

#include "App/Match.h"
#include "Debug/Debug.h"
#include "Net/Orders/Order.h"
#include "Net/Orders/OrderLog.h"
#include "Options.h"
#include "Orvask/FilePath.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/CameraCommand.h"
#include "Tally.h"
#include "Util/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

/// When main() was entered: the launch, for the time to the first step.
const Clock::time_point g_launch = Clock::now();

/// The largest resident size of the process so far, in megabytes.
double maxResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in kilobytes
}

/// The processor time that this thread has had: unlike the clock on the wall, it does not count the time in which
/// other work on the machine held the core.
Milliseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Where the time of a match goes, for --timings.
struct Timings {
    Milliseconds begin{};      ///< starting the level, loading the save or the recording
    Milliseconds firstStep{};  ///< from the launch to the end of the first step
    Milliseconds meanStep{};
    Milliseconds slowestStep{};
    std::optional<Milliseconds> save;
    // The same two of the stepping thread's processor time; none between machines, where steps wait for the others.
    Milliseconds meanStepRun{};
    Milliseconds slowestStepRun{};

    std::string report() const {
        return strFormat("timings: begin_ms=%.1f first_step_ms=%.1f step_mean_ms=%.3f step_max_ms=%.3f save_ms=%s "
                         "max_rss_mb=%.1f step_run_mean_ms=%.3f step_run_max_ms=%.3f\n",
                         begin.count(), firstStep.count(), meanStep.count(), slowestStep.count(),
                         save ? strFormat("%.1f", save->count()).c_str() : "-", maxResidentMegabytes(),
                         meanStepRun.count(), slowestStepRun.count());
    }
};

/// The match's profile and logs, which nobody wants afterwards but the game's log: what the game tells only there (a
/// modder's slip in a build list, say) is kept at `keptLog`, if that is given, however the match ends.
class UserFolder {
public:
    explicit UserFolder(std::filesystem::path keptLog)
        : m_path((std::filesystem::temp_directory_path() / "vkr-match-XXXXXX").string()),
          m_keptLog(std::move(keptLog)) {
        if (!mkdtemp(m_path.data()))
            throw std::runtime_error("The folder '" + m_path + "' could not be created.");
    }
    UserFolder(const UserFolder&) = delete;
    ~UserFolder() {
        if (!m_keptLog.empty())
            keepLog();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string& path() const { return m_path; }

private:
    /// A log that cannot be kept is told, as a vkr-match.log left there by an earlier match would be taken for it.
    void keepLog() const {
        // Whole or not at all: another match started in the same folder may be keeping its own.
        const std::filesystem::path partial = m_keptLog.string() + "." + std::to_string(getpid());
        std::error_code error;
        std::filesystem::copy_file(std::filesystem::path(m_path) / "bin" / "LogFiles" / "Velkaris2.log", partial,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (!error)
            std::filesystem::rename(partial, m_keptLog, error);
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            std::fprintf(stderr, "vkr-match: the game's log could not be kept as '%s': %s\n", m_keptLog.c_str(),
                         error.message().c_str());
        }
    }

    std::string m_path;
    std::filesystem::path m_keptLog;
};

/// One line on the terminal, if there is one, that is rewritten a few times a second.
class Progress {
public:
    ~Progress() { print(""); }

    void update(const Match& match) {
        if (Clock::now() < m_next)
            return;
        m_next = Clock::now() + std::chrono::milliseconds(250);
        print(strFormat("frame %d, %d ships", match.getFrame(), match.countShips()));
    }

private:
    void print(const std::string& text) const {
        if (m_onTerminal)
            std::fprintf(stderr, "\r\x1b[K%s", text.c_str());
    }

    bool m_onTerminal = isatty(STDERR_FILENO) != 0;
    Clock::time_point m_next;
};

/// The line of --orders for one order.
std::string describeOrder(int frame, const Order& order) {
    const std::string_view name = OrderTypeName(order.getType());
    std::string squadrons;
    for (const std::uint32_t id : order.getSquadronIds())
        squadrons += (squadrons.empty() ? "" : ",") + std::to_string(id);
    return strFormat("order frame=%d player=%d type=%s squadrons=%s\n", frame, order.getPlayer(),
                     name.empty() ? std::to_string(static_cast<int>(order.getType())).c_str()
                                  : std::string(name).c_str(),
                     squadrons.empty() ? "-" : squadrons.c_str());
}

/// Prints every order as it runs from start() on, until it ends.
class OrderListing {
public:
    explicit OrderListing(bool on) : m_on(on) {}
    OrderListing(const OrderListing&) = delete;
    ~OrderListing() { OrderLog::setExecutedWatcher({}); }

    void start() const {
        if (m_on)
            OrderLog::setExecutedWatcher(
                [](int frame, const Order& order) { std::fputs(describeOrder(frame, order).c_str(), stdout); });
    }

private:
    bool m_on;
};

struct Outcome {
    int steps = 0;
    Milliseconds time{};
    std::string checksums;
    Timings timings;
    std::string pace;  ///< With --pace, the line of the game speed.
};

void begin(Match& match, const Options& options, const OrderListing& listing) {
    if (!options.warmUpLevel.empty()) {
        match.start(options.warmUpLevel);
        for (int step = 0; step < options.warmUpSteps && match.step(); ++step) {
        }
    }
    listing.start();
    if (options.network.active())
        startNetworkMatch(match, options.network, options.level);
    else if (!options.replay.empty())
        match.replay(options.replay, options.syncLevelGiven ? std::optional(options.setup.syncLevel) : std::nullopt);
    else if (!options.load.empty())
        match.load(options.load);
    else
        match.start(options.level);
}

/// Puts the camera back where the options want it, wherever a script or a flight has taken it since.
void holdCamera(const Options& options) {
    if (CameraCommand* camera = CameraCommand::instance(); camera && options.cameraEye)
        camera->useCameraPoint({{0, 0, 0}, *options.cameraEye});
}

/// Between machines a step runs a frame only when every machine's orders for it are there: --steps and the checksums
/// count frames, and the loop waits for the others in between.
Outcome playBetweenMachines(Match& match, const Options& options) {
    Outcome outcome;
    Progress progress;
    const Clock::time_point start = Clock::now();
    Clock::time_point firstStep = start;
    Clock::time_point lastStep = start;
    Clock::duration longestWait{};  // between two frames, after the first
    int lastFrame = match.getFrame();
    WallClockPace pace;
    const auto tick = [&] {
        if (options.network.pace)
            pace.beforeTick();
        return match.step();
    };
    while ((!options.steps || outcome.steps < *options.steps) && tick()) {
        if (match.getFrame() == lastFrame) {
            if (!options.network.pace)  // paced, the tick waits for its time itself
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        lastFrame = match.getFrame();
        const Clock::time_point now = Clock::now();
        if (++outcome.steps == 1) {
            firstStep = now;
            outcome.timings.firstStep = firstStep - g_launch;
        } else {
            longestWait = std::max(longestWait, Clock::duration(now - lastStep));
        }
        lastStep = now;
        if (!options.checksums.empty())
            outcome.checksums += strFormat("%d %08x\n", match.getFrame(), match.getSyncValue());
        progress.update(match);
    }
    outcome.time = Clock::now() - start;
    outcome.timings.meanStep = outcome.time / std::max(1, outcome.steps);
    if (options.network.pace) {
        // From the first step to the last: the start, which waits for every machine, is not the game's speed.
        const std::chrono::duration<double> played = Clock::now() - firstStep;
        outcome.pace = strFormat(
            "pace: steps=%d seconds=%.2f steps_per_second=%.3f set_rate=%.3f longest_wait_ms=%.0f\n", outcome.steps - 1,
            played.count(), played.count() > 0.0 ? (outcome.steps - 1) / played.count() : 0.0,
            double(Universe::getUpdateRate()), std::chrono::duration<double, std::milli>(longestWait).count());
    }
    return outcome;
}

Outcome play(Match& match, const Options& options, const UserFolder& folder) {
    const std::string alongTheWay = folder.path() + "/along-the-way.sav";
    Outcome outcome;
    Progress progress;
    const Clock::time_point start = Clock::now();
    Milliseconds stepping{};
    Milliseconds running{};
    holdCamera(options);
    if (options.network.active())
        return playBetweenMachines(match, options);
    Milliseconds ranBefore = threadTime();
    for (Clock::time_point before = start; (!options.steps || outcome.steps < *options.steps) && match.step();
         before = Clock::now(), ranBefore = threadTime()) {
        const Clock::time_point after = Clock::now();
        const Milliseconds ran = threadTime() - ranBefore;
        holdCamera(options);
        stepping += after - before;
        running += ran;
        outcome.timings.slowestStep = std::max<Milliseconds>(outcome.timings.slowestStep, after - before);
        outcome.timings.slowestStepRun = std::max(outcome.timings.slowestStepRun, ran);
        if (++outcome.steps == 1)
            outcome.timings.firstStep = after - g_launch;
        if (options.saveEvery && outcome.steps % options.saveEvery == 0)
            match.save(alongTheWay);
        if (!options.checksums.empty())
            outcome.checksums += strFormat("%d %08x\n", match.getFrame(), match.getSyncValue());
        progress.update(match);
    }
    outcome.time = Clock::now() - start;
    outcome.timings.meanStep = stepping / std::max(1, outcome.steps);
    outcome.timings.meanStepRun = running / std::max(1, outcome.steps);
    return outcome;
}

/// The game starts in the folder "bin/run" of its user folder and looks for a mod's relative name from there.
void makeModLinks(const UserFolder& folder, const std::vector<ModLink>& links) {
    const std::filesystem::path working = std::filesystem::path(folder.path()) / "bin" / "run";
    std::filesystem::create_directories(working);
    for (const ModLink& link : links) {
        if (!link.contents)
            std::filesystem::create_symlink(link.target, working / link.name);
        else if (!(std::ofstream(working / link.name, std::ios::binary) << *link.contents))
            throw std::runtime_error("The file '" + (working / link.name).string() + "' could not be written.");
    }
}

void run(const Options& options) {
    const UserFolder folder(options.keptLog);
    makeModLinks(folder, options.modLinks);
    const OrderListing listing(options.orders);
    Match match(folder.path(), options.setup);
    const Clock::time_point beginning = Clock::now();
    begin(match, options, listing);
    const Milliseconds begun = Clock::now() - beginning;
    std::optional<Tally> tally;
    if (options.tally)
        tally.emplace();
    Outcome outcome = play(match, options, folder);
    outcome.timings.begin = begun;
    const std::string tallied = tally ? tally->report() : std::string();
    tally.reset();
    const std::string summary =
        strFormat("steps=%d winner=%d ships=%d checksum=%08x ms_per_step=%.3f", outcome.steps, match.getWinner(),
                  match.countShips(), match.getSyncValue(), outcome.time.count() / std::max(1, outcome.steps));

    if (!options.checksums.empty() && !FilePath::WriteFile(options.checksums, outcome.checksums))
        throw std::runtime_error("The file '" + options.checksums + "' could not be written.");
    if (!options.save.empty()) {
        const Clock::time_point saving = Clock::now();
        match.save(options.save);
        outcome.timings.save = Clock::now() - saving;
    }
    holdCamera(options);
    if (!options.screenshot.empty())
        match.saveScreenshot(options.screenshot);
    match.end();
    if (!options.record.empty())
        match.saveRecording(options.record);
    std::fputs(tallied.c_str(), stdout);
    std::fputs(outcome.pace.c_str(), stdout);
    if (options.timings)
        std::fputs(outcome.timings.report().c_str(), stdout);
    std::puts(summary.c_str());
}

/// The warnings and fatal reports that have reached the standard error stream, so that the reason for which the match
/// fails is not printed a second time.
std::vector<std::string>& shownReports() {
    static std::vector<std::string> reports;
    return reports;
}

void keepShownReport(const char* line) {
    const std::string_view text(line);
    if (text.starts_with("WARNING: ") || text.starts_with("FATAL: "))
        shownReports().emplace_back(text);
}

bool wasShown(std::string_view reason) {
    return std::ranges::any_of(shownReports(), [&](const std::string& line) { return line.find(reason) != line.npos; });
}

/// The lines of the reason that no report has shown yet: a module that failed adds its name to the report of why.
std::string unshownPart(std::string_view reason) {
    std::string unshown;
    for (const std::string& line : splitText(reason, "\n")) {
        if (const std::string text(trim(line)); !text.empty() && !wasShown(text))
            unshown += (unshown.empty() ? "" : "\n") + text;
    }
    return unshown;
}

}  // namespace

int main(int argc, char** argv) {
    dbOutputHandlerAdd(&keepShownReport);
    try {
        const Options options = Options::parse({argv + 1, argv + argc});
        if (options.help)
            std::fputs(Options::Usage, stdout);
        else
            run(options);
        stopRelay();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        stopRelay();
        if (const std::string unshown = unshownPart(error.what()); !unshown.empty())
            std::fprintf(stderr, "vkr-match: %s\n", unshown.c_str());
        return EXIT_FAILURE;
    }
}
