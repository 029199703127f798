#include "Options.h"

#include "Lumenor/rndTable.h"
#include "Orvask/FilePath.h"
#include "Util/Text.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

namespace {

int toCount(const std::string& option, const std::string& text) {
    const std::optional<int> value = tryParseInt(text);
    if (!value || *value < 0)
        throw std::runtime_error(option + " needs a whole number that is not negative, not '" + text + "'.");
    return *value;
}

vector3 toPoint(const std::string& option, const std::string& text) {
    const std::vector<std::string> parts = splitText(text, ",");
    vector3 point;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<double> value = parts.size() == 3 ? tryParseDouble(parts[axis]) : std::nullopt;
        if (!value || !std::isfinite(*value))
            throw std::runtime_error(option + " needs a point as X,Y,Z, not '" + text + "'.");
        point[axis] = static_cast<float>(*value);
    }
    return point;
}

void parseWarmUp(Options& options, const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::runtime_error("--warm-up needs LEVEL:STEPS, not '" + text + "'.");
    options.warmUpLevel = text.substr(0, colon);
    options.warmUpSteps = toCount("--warm-up", text.substr(colon + 1));
}

/// The game splits a list of mods at these, so that a full path that holds one would reach it in pieces.
constexpr const char* kModSeparators = " ,;";

/// A mod found at `path` under a name that the game can take: the path itself, or a link in the game's working folder
/// where the path holds a separator (a folder of the player's with a space in its name).
std::string nameForGame(const std::filesystem::path& path, std::vector<ModLink>& links) {
    const std::string text = path.string();
    if (text.find_first_of(kModSeparators) == std::string::npos)
        return text;
    links.push_back({"vkr-match-mod" + std::to_string(links.size() + 1), path});
    return links.back().name;
}

/// An archive that the game would take from the data folder keeps its name; one that is here is named by its full path.
std::string archiveFromHere(const std::string& name, const std::filesystem::path& data, std::vector<ModLink>& links) {
    std::error_code error;
    if (FilePath::FileExists((data / name).string()) || !FilePath::FileExists(name))
        return name;
    return nameForGame(std::filesystem::absolute(name, error), links);
}

/// A mod list whose lines name archives here is handed to the game as a copy that names them as it can find them.
std::string modListFromHere(const std::string& path, const std::filesystem::path& data, std::vector<ModLink>& links) {
    const std::string text = FilePath::ReadTextFile(path).value_or("");  // whatever the case of its name, as the game
    std::string copy;
    bool changed = false;
    for (const std::string& line : splitText(text, "\r\n")) {
        const std::string name = archiveFromHere(line, data, links);
        changed |= name != line;
        copy += name + '\n';
    }
    std::error_code error;
    if (!changed)
        return nameForGame(std::filesystem::absolute(path, error), links);
    links.push_back({"vkr-match-mods" + std::to_string(links.size() + 1) + ".txt", {}, copy});
    return links.back().name;
}

/// The game is played in a folder of its own, so the mods that the game options name from here are named to it by their
/// full paths, looked for as the game would look from here: a mod folder here or in a folder above, an archive in the
/// data folder first, and a mod list beside us, with the archives that it lists. A mod folder that is not found here is
/// named by the path that it would have here, so that the game does not take a folder of that name above its own
/// working folder in its place; other names that are not found here are passed on as they were given.
std::string modsFromHere(const std::string& option, const std::string& value, const std::filesystem::path& data,
                         std::vector<ModLink>& links) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    std::string resolved;
    for (std::string mod : splitText(value, kModSeparators)) {
        if (strEqualNoCase(option, "moddatapath")) {
            std::optional<fs::path> found;
            for (fs::path folder = here; !found && !folder.empty(); folder = folder.parent_path()) {
                if (FilePath::FileExists((folder / mod / "keeper.txt").string()))  // whatever the case, as the game
                    found = (folder / mod).lexically_normal();
                if (folder == folder.parent_path())
                    break;
            }
            if (found)
                mod = nameForGame(*found, links);
            else if (const std::string missing = (here / mod).lexically_normal().string();
                     missing.find_first_of(kModSeparators) == std::string::npos)
                mod = missing;
        } else if (mod.starts_with('@')) {
            if (FilePath::FileExists(mod.substr(1)))
                mod = '@' + modListFromHere(mod.substr(1), data, links);
        } else {
            mod = archiveFromHere(mod, data, links);
        }
        resolved += (resolved.empty() ? "" : ",") + mod;
    }
    return resolved;
}

/// Puts in place of the value of each game option that `named` takes, given as "-NAME VALUE" or "-NAME=VALUE" with any
/// number of '-', what `resolve` makes of the name and the value; an option without its value is left for the game to
/// tell.
template <class Named, class Resolve>
void resolveOptions(std::vector<std::string>& commandLine, Named named, Resolve resolve) {
    for (std::size_t word = 0; word < commandLine.size(); ++word) {
        std::string_view option = commandLine[word];
        if (!option.starts_with('-'))
            continue;
        while (option.starts_with('-'))
            option.remove_prefix(1);
        const std::size_t equals = option.find('=');
        const std::string name(option.substr(0, equals));
        if (!named(name))
            continue;
        if (equals != std::string_view::npos) {
            const std::size_t start = commandLine[word].size() - option.size() + equals + 1;
            commandLine[word] = commandLine[word].substr(0, start) + resolve(name, commandLine[word].substr(start));
        } else if (word + 1 < commandLine.size()) {
            commandLine[word + 1] = resolve(name, commandLine[word + 1]);
        }
    }
}

void resolveMods(std::vector<std::string>& commandLine, const std::filesystem::path& data,
                 std::vector<ModLink>& links) {
    resolveOptions(
        commandLine,
        [](const std::string& name) { return strEqualNoCase(name, "mod") || strEqualNoCase(name, "moddatapath"); },
        [&](const std::string& name, const std::string& value) { return modsFromHere(name, value, data, links); });
}

/// The game's log files go to a folder that -logfiles names from here, where they stay; without it, the game's log is
/// kept as vkr-match.log here when the match ends, as the rest of the game's folder goes.
std::filesystem::path resolveLogFolder(std::vector<std::string>& commandLine) {
    namespace fs = std::filesystem;
    std::error_code error;
    bool named = false;
    resolveOptions(
        commandLine, [](const std::string& name) { return strEqualNoCase(name, "logfiles"); },
        [&](const std::string&, const std::string& value) {
            named = true;
            return (fs::absolute(value, error) / "").string();
        });
    return named ? fs::path() : fs::absolute("vkr-match.log", error);
}

/// Both the build and an installation keep the data beside the folder of the programs.
std::string defaultDataFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "data").string();
}

void check(const Options& options) {
    if (!options.record.empty() + !options.replay.empty() + !options.load.empty() > 1)
        throw std::runtime_error("Only one of --record, --replay and --load can be given.");
    const NetworkSetup& network = options.network;
    if (network.hostPort && !network.joinAddress.empty())
        throw std::runtime_error("Only one of --host and --join can be given.");
    if (network.active() && (!options.replay.empty() || !options.load.empty() || !options.warmUpLevel.empty()))
        throw std::runtime_error("A game between machines starts anew: no --replay, --load or --warm-up.");
    if (network.hostPort && options.level.empty())
        throw std::runtime_error("--host needs the --level to play.");
    if (network.pace && !network.active())
        throw std::runtime_error("--pace goes with --host or --join.");
    if (network.relay && network.joinAddress.empty())
        throw std::runtime_error("--relay goes with --join.");
    if (options.setup.threads < 1 || options.setup.threads > 64)
        throw std::runtime_error("--threads needs a number from 1 to 64.");
    if (!options.help && options.level.empty() && options.replay.empty() && options.load.empty() &&
        network.joinAddress.empty())
        throw std::runtime_error("There is nothing to play; --help lists the options.");
}

}  // namespace

const char* const Options::Usage = R"(Usage: vkr-match --level NAME [options] [-- game options]

Plays a game between computer players as fast as it can, until it is decided. The game options are the game's
own; the mods that -moddatapath and -mod name are looked for from the folder that vkr-match is started in, as the
game would look from there, whatever the case of their names. The game's log is kept as vkr-match.log in that
folder, written anew by each match however it ends, and a log that cannot be written there is told; the game
option -logfiles FOLDER keeps all of the game's log files in that folder instead, looked for from there too.

  --level NAME       the skirmish level
  --players N        how many of its slots are used (default: all)
  --seed N           stands in for the clock: one seed is one match (default: 1)
  --steps N          stop after this many steps of the simulation
  --sync-level L     what a checksum covers: 0 nothing, 1 the ships (default), 2 to 4 everything; for
                     --replay, in place of the recorded level
  --threads N        how many threads the step's heavy loops share, from 1 (default: everything on the
                     stepping thread) to 64; the checksums are the same whatever the number
  --record FILE      record the match
  --replay FILE      play a recording, in place of --level
  --load FILE        go on with a saved game, in place of --level
  --save FILE        save the game when it stops
  --checksums FILE   write "frame value" for every step
  --save-every N     save the game every N steps along the way, which must change nothing in it
  --warm-up LEVEL:N  first play N steps of another game of LEVEL in the same process, which must change
                     nothing in the match
  --tally            before the last line, one line for each player: what it harvested, the ship types and
                     counts it built, and what it researched, in that order
  --timings          before the last line, one line of times in milliseconds and memory:
                       timings: begin_ms=X first_step_ms=X step_mean_ms=X step_max_ms=X save_ms=X max_rss_mb=X
                                step_run_mean_ms=X step_run_max_ms=X
                     begin: starting the level, or loading the save or the recording given;
                     first_step: from the launch of the program to the end of the first step;
                     step_mean, step_max: of the steps played; save: of --save, or "-" without it;
                     max_rss: the most memory the program has held, in megabytes;
                     step_run_mean, step_run_max: the same of the processor time the stepping thread had, which
                     other work on the machine does not lengthen (0 between machines)
  --orders           one line for every order as it runs, in the order they run: of the recording with
                     --replay, else those the players give:
                       order frame=N player=N type=NAME squadrons=ID,ID,...
                     type is the order type's name (its number where it has none), squadrons the ids of those it
                     names as given, whether they still exist or not, or "-" for none
  --render           draw every step with OpenGL, off screen
  --render-null      draw every step with the renderer that draws nothing: what the game itself spends on drawing
  --screenshot FILE  write the last picture as a JPEG file; implies --render
  --camera X,Y,Z     keep the camera at this point, looking at the middle of the level, whatever the game would
                     do with it; implies --render
  --data DIR         the game's data folder
  --host PORT        host a game between machines on this port and play it once --clients machines have joined;
                     every slot is played by a computer player, and each machine that joins takes one slot and plays
                     it with a computer player of its own
  --join ADDR:PORT   join the game hosted there, in place of --level; --steps and --checksums count frames
  --clients N        how many machines the host waits for (default: 1)
  --relay D,J,L      join through the test relay on loopback, which holds every datagram back by D milliseconds
                     plus or minus J and loses L percent of them; the other machines reach this one through a
                     second such relay
  --pace             between machines, step at the game's set rate by the clock on the wall, as a player's game
                     does, so that the frame pacer sets the game speed; before the last line:
                       pace: steps=N seconds=X steps_per_second=X set_rate=X longest_wait_ms=X
                     the steps after the first and the seconds they took, against the set rate, and the
                     longest time between two of those frames

The last line is: steps=N winner=N ships=N checksum=HEX ms_per_step=X (winner -1 for none)
)";

Options Options::parse(const std::vector<std::string>& words) {
    Options options;
    MatchSetup& setup = options.setup;
    std::string data = defaultDataFolder();
    const std::map<std::string, int*> numbers{{"--players", &setup.players},
                                              {"--seed", &setup.seed},
                                              {"--sync-level", &setup.syncLevel},
                                              {"--threads", &setup.threads}};
    const std::map<std::string, std::string*> files{{"--record", &options.record},
                                                    {"--replay", &options.replay},
                                                    {"--load", &options.load},
                                                    {"--save", &options.save},
                                                    {"--checksums", &options.checksums},
                                                    {"--screenshot", &options.screenshot},
                                                    {"--data", &data}};

    for (auto word = words.begin(); word != words.end();) {
        const std::string& option = *word++;
        const auto value = [&] {
            if (word == words.end())
                throw std::runtime_error(option + " needs a value.");
            return *word++;
        };
        if (option == "--")
            setup.commandLine.assign(std::exchange(word, words.end()), words.end());
        else if (option == "--help")
            options.help = true;
        else if (option == "--tally")
            options.tally = true;
        else if (option == "--timings")
            options.timings = true;
        else if (option == "--orders")
            options.orders = true;
        else if (option == "--render")
            setup.renderDevice = kOpenGLDeviceName;
        else if (option == "--render-null")
            setup.renderDevice = kNullDeviceName;
        else if (option == "--level")
            options.level = value();
        else if (option == "--camera")
            options.cameraEye = toPoint(option, value());
        else if (option == "--steps")
            options.steps = toCount(option, value());
        else if (option == "--save-every")
            options.saveEvery = toCount(option, value());
        else if (option == "--warm-up")
            parseWarmUp(options, value());
        else if (option == "--host") {
            const int port = toCount(option, value());
            if (port == 0 || port > 65535)
                throw std::runtime_error("--host needs a port from 1 to 65535.");
            options.network.hostPort = static_cast<std::uint16_t>(port);
        } else if (option == "--join")
            options.network.joinAddress = value();
        else if (option == "--clients")
            options.network.clients = std::max(1, toCount(option, value()));
        else if (option == "--relay")
            options.network.relay = value();
        else if (option == "--pace")
            options.network.pace = true;
        else if (numbers.contains(option)) {
            *numbers.at(option) = toCount(option, value());
            options.syncLevelGiven |= option == "--sync-level";
        } else if (files.contains(option))
            *files.at(option) = std::filesystem::absolute(value()).string();
        else
            throw std::runtime_error("Unknown option '" + option + "'; --help lists the options.");
    }
    check(options);

    setup.record = !options.record.empty();
    if (!options.screenshot.empty() || options.cameraEye)
        setup.renderDevice = kOpenGLDeviceName;
    resolveMods(setup.commandLine, data, options.modLinks);
    options.keptLog = resolveLogFolder(setup.commandLine);
    setup.commandLine.insert(setup.commandLine.begin(), {"-datapath", data, "-noInt3"});
    if (options.network.hostPort)
        setup.commandLine.insert(setup.commandLine.end(), {"-port", std::to_string(*options.network.hostPort)});
    return options;
}
