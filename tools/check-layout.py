#!/usr/bin/env python3
"""Refuses code that breaks the layout or the simulation's sameness; run from anywhere, exits 1 on a fault.

1. Floors. libs/ < src/Objects/ < src/ (the game) < tools/. Inside the game the folders form groups,
   simulation < control < presentation < shell. A file includes only from its own floor or group and those below.
   Inside the simulation the folders have an order too (SIMULATION_ORDER). The includes that run against it are
   counted, and the count may not exceed AGAINST_ORDER_CEILING; "--against" lists them.
2. The simulation computes the same bits on every machine, so its folders call no random-number or transcendental
   function of the C library, in any spelling (sin, sinf, std::sin, ::sin), and use those of namespace Math instead.
   Square root, absolute value, floor, ceil, round, fmod and fma are exact under IEEE 754 and allowed.

3. A system library that one folder wraps is included by that folder only (SYSTEM_OWNERS).

Each fault is printed as "file:line: what", in the form compilers and editors understand. No list excuses an include
that runs up a floor: a declaration that a lower floor needs moves down, or is passed in through one of the two ports
(src/Sim/ViewEvents.h, src/Sim/GameHost.h).
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# The order of the floors, from the bottom. The game is split further into GROUPS.
FLOORS = ["libs", "src/Objects", "src", "tools"]

# Every folder of src/ but Objects belongs to one group. A new folder must be entered here.
GROUPS = {
    "simulation": ["Sim", "Script", "Sob", "Ship", "Squadron", "Command", "Rules"],
    "control": ["Net", "CPUPlayer", "ScriptAPI", "NIS"],
    "presentation": ["SimVis", "FX", "BattleScar", "UI", "MainUI", "Menus", "Sound"],
    "shell": ["App", "ScriptView"],
}
GROUP_ORDER = list(GROUPS)

# The simulation's folders from the bottom: a folder includes from its own entry and those before it. An entry is a
# folder or a sub-folder; a file belongs to the longest entry that holds it, so a sub-folder that is not named stands
# with its folder. What the lower folders ask of the universe (Sim/Universe.h, ids, selections, events, random streams,
# saving, tuning) is declared in Sim itself, at the bottom; its own sources, which reach every kind, are Sim/World.
SIMULATION_ORDER = [
    "Sim",  # the step, saving, tasks and the game's setup: what everything else stands on
    "Script",  # reading the game's data from script
    "Rules/Players",  # the players' records (index, race, alliances, resources) and families: every object asks
    "Sob",  # the objects in space
    "Rules/Modifiers",  # the multipliers put on the values of objects, which they find by id
    "Rules/Subsystems",  # the parts a ship is built of, each an object that the ship holds
    "Ship",  # ships: their weapons, motion, holds and abilities
    "Squadron",  # the squadrons that ships fly in, their formations and the points they follow
    "Command",  # what squadrons are told to do, hyperspace jumps among it
    "Rules",  # the rules that run a game: production, research, unit caps, campaign, objectives
    "Script/ObjectDefinitions",  # fill the statics of every kind of object, so they stand above all kinds
    "Sim/World",  # the universe's own step, saving, factory and groups: it holds and steps every object, so it is last
]

# The most includes that may run against SIMULATION_ORDER. It may only fall: when the count is below it, lower it.
AGAINST_ORDER_CEILING = 100
GROUP_OF = {folder: group for group, folders in GROUPS.items() for folder in folders}

# Folders that run in lockstep: the simulation, and the computer players, which think within the step.
LOCKSTEP = GROUPS["simulation"] + ["CPUPlayer"]

# Where an include is looked for after the including file's own folder, as the build's include paths give them.
INCLUDE_ROOTS = ["libs", "src", "tools/vkr-assets", "tests"]

SOURCE_SUFFIXES = (".h", ".cpp")

# System headers, by the start of their include name, and the one folder that may include them.
SYSTEM_OWNERS = {"enet/": "libs/Tessarel"}

THIS = "tools/check-layout.py"

TRANSCENDENTAL = [
    "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh", "tanh", "asinh", "acosh", "atanh",
    "exp", "exp2", "expm1", "log", "log2", "log10", "log1p", "pow", "cbrt", "hypot", "erf", "erfc", "tgamma", "lgamma",
]  # fmt: skip
RANDOM = ["rand", "srand", "random", "srandom", "rand_r", "drand48", "erand48", "lrand48", "mrand48", "srand48"]
REFUSED = {name + suffix for name in TRANSCENDENTAL for suffix in ("", "f", "l")} | set(RANDOM)

# Words that may stand before a call without making it a declaration.
NOT_TYPES = {"return", "else", "do", "case", "throw", "co_return", "co_yield", "and", "or", "not", "new", "delete"}


def source_files(folder):
    for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(base, name), ROOT)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as file:
        return file.read()


STRIP = re.compile(
    r"""//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""", re.DOTALL
)


def strip(text, keep_strings):
    """Blanks comments (and, unless keep_strings, literals), keeping every line where it was."""

    def blank(match):
        token = match.group(0)
        if keep_strings and token[0] in "R\"'":
            return token
        return re.sub(r"[^\n]", " ", token)

    return STRIP.sub(blank, text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def layer(path):
    """(floor index, group index) of a file; the group is 0 outside the game. None for a folder with no group."""
    parts = path.split("/")
    if parts[0] == "src":
        if len(parts) < 3:
            return (FLOORS.index("src"), 0)
        if parts[1] == "Objects":
            return (FLOORS.index("src/Objects"), 0)
        group = GROUP_OF.get(parts[1])
        return None if group is None else (FLOORS.index("src"), GROUP_ORDER.index(group))
    if parts[0] in FLOORS:
        return (FLOORS.index(parts[0]), 0)
    return None


def describe(path):
    parts = path.split("/")
    if parts[0] == "src" and len(parts) > 2 and parts[1] in GROUP_OF:
        return f"{parts[1]} ({GROUP_OF[parts[1]]})"
    return "src/Objects" if parts[:2] == ["src", "Objects"] else parts[0]


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.MULTILINE)


def resolve(includer, quote, name):
    """The project file an include names, or None for a file of the system."""
    roots = ([os.path.dirname(includer)] if quote == '"' else []) + INCLUDE_ROOTS
    for root in roots:
        candidate = os.path.normpath(os.path.join(root, name))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def includes(path, text):
    for match in INCLUDE.finditer(strip(text, keep_strings=True)):
        target = resolve(path, match.group(1), match.group(2))
        if target is not None:
            yield line_of(text, match.start()), match.group(2), target


def check_floors(files, texts, faults):
    seen_folders = set()
    for path in files:
        own = layer(path)
        if own is None:
            folder = path.split("/")[1]
            if folder not in seen_folders:
                seen_folders.add(folder)
                faults.append((path, 1, f"src/{folder} belongs to no group; enter it in GROUPS of {THIS}"))
            continue
        for line, name, target in includes(path, texts[path]):
            other = layer(target)
            if other is not None and other > own:
                faults.append((path, line, f'{describe(path)} includes "{name}" of {describe(target)}, which is above it'))


def check_system_owners(files, texts, faults):
    for path in files:
        for match in INCLUDE.finditer(strip(texts[path], keep_strings=True)):
            for prefix, owner in SYSTEM_OWNERS.items():
                if match.group(2).startswith(prefix) and not path.startswith(owner + "/"):
                    what = f'includes "{match.group(2)}", which only {owner} may include'
                    faults.append((path, line_of(texts[path], match.start()), what))


def simulation_entry(path):
    """The index in SIMULATION_ORDER of a file of the simulation, or None for any other file."""
    parts = path.split("/")
    if parts[0] != "src" or len(parts) < 3 or GROUP_OF.get(parts[1]) != "simulation":
        return None
    folders = parts[1:-1]
    for length in range(len(folders), 0, -1):
        entry = "/".join(folders[:length])
        if entry in SIMULATION_ORDER:
            return SIMULATION_ORDER.index(entry)
    return None


def against_order(files, texts):
    """(file, line, include as written, target) for every include that runs against SIMULATION_ORDER."""
    found = []
    for path in files:
        own = simulation_entry(path)
        if own is None:
            continue
        for line, name, target in includes(path, texts[path]):
            other = simulation_entry(target)
            if other is not None and other > own:
                found.append((path, line, name, target))
    return found


def line_in_this(start):
    """The line of this file that begins with `start`, so that a fault points at what to change."""
    lines = read(THIS).splitlines()
    return next((number for number, line in enumerate(lines, 1) if line.startswith(start)), 1)


def check_order(files, texts, faults):
    """Returns the count of includes against the order."""
    for folder in GROUPS["simulation"]:
        if folder not in SIMULATION_ORDER:
            what = f"src/{folder} is in no place of SIMULATION_ORDER; enter it"
            faults.append((THIS, line_in_this("SIMULATION_ORDER ="), what))
    count = len(against_order(files, texts))
    if count > AGAINST_ORDER_CEILING:
        what = f"{count} includes run against SIMULATION_ORDER, more than the {AGAINST_ORDER_CEILING} allowed"
        faults.append((THIS, line_in_this("AGAINST_ORDER_CEILING ="), what + '; "--against" lists them'))
    elif count < AGAINST_ORDER_CEILING:
        what = f"only {count} includes run against SIMULATION_ORDER; lower AGAINST_ORDER_CEILING to {count}"
        faults.append((THIS, line_in_this("AGAINST_ORDER_CEILING ="), what))
    return count


def declares(before):
    """Whether a name that follows this text is being declared: a type stands before it, such as "float", "Stream&" or
    "std::optional<Stream>". clang-format spaces operators, so "a * sin(x)" and "a > sin(x)" are calls."""
    word = re.search(r"(\w+)[>&*]*$", before.rstrip())
    return word is not None and word.group(1) not in NOT_TYPES


def own_functions(text):
    """Names of functions and members that a file declares or defines itself."""
    names = set()
    for match in re.finditer(r"(?:\w+::)*\b(\w+)[ \t]*\(", text):
        if match.group(1) in REFUSED and declares(text[: match.start()]):
            names.add(match.group(1))
    return names


CALL = re.compile(r"(\.|->|\b\w+::|::)?[ \t]*\b(\w+)[ \t]*\(")
USING = re.compile(r"\busing[ \t]+(?:std)?::(\w+)[ \t]*;|\busing[ \t]+namespace[ \t]+std[ \t]*;")


def check_lockstep(files, texts, faults):
    code = {path: strip(texts[path], keep_strings=False) for path in files}
    declared = {path: own_functions(code[path]) for path in files}
    includes_of = {path: [target for _, _, target in includes(path, texts[path])] for path in files}

    def reachable_declarations(path):
        """What a file and the game's headers it includes, however deeply, declare: a call to one of them is ours."""
        names, todo, done = set(), [path], set()
        while todo:
            current = todo.pop()
            if current in done or not current.startswith("src/"):
                continue
            done.add(current)
            if current not in declared:
                declared[current] = own_functions(strip(read(current), keep_strings=False))
                includes_of[current] = [target for _, _, target in includes(current, read(current))]
            names |= declared[current]
            todo += includes_of[current]
        return names

    for path in files:
        if path.split("/")[1] not in LOCKSTEP:
            continue
        text = code[path]
        ours = None
        for match in USING.finditer(text):
            if match.group(1) is None or match.group(1) in REFUSED:
                faults.append((path, line_of(text, match.start()), "brings the C library's functions into scope"))
        for match in CALL.finditer(text):
            qualifier, name = match.group(1), match.group(2)
            if name not in REFUSED or qualifier in (".", "->"):
                continue
            if qualifier is None:
                if declares(text[: match.start(2)]):
                    continue
                if ours is None:
                    ours = reachable_declarations(path)
                if name in ours:
                    continue
            elif qualifier not in ("std::", "::"):
                continue  # Math::sin and members of our own classes
            spelled = (qualifier or "") + name
            instead = "a named random stream" if name in RANDOM else "those of namespace Math"
            what = f"calls {spelled}, which differs between machines; use {instead}"
            faults.append((path, line_of(text, match.start(2)), what))


def main():
    os.chdir(ROOT)
    files = [path for folder in FLOORS if folder != "src/Objects" for path in source_files(folder)]
    texts = {path: read(path) for path in files}
    if sys.argv[1:] == ["--against"]:
        for path, line, name, target in against_order(files, texts):
            print(f'{path}:{line}: includes "{name}", which is later in SIMULATION_ORDER')
        return 0
    faults = []
    check_floors(files, texts, faults)
    tests = list(source_files("tests"))
    check_system_owners(files + tests, {**texts, **{path: read(path) for path in tests}}, faults)
    against = check_order(files, texts, faults)
    check_lockstep([path for path in files if path.startswith("src/")], texts, faults)
    for path, line, what in sorted(faults):
        print(f"{path}:{line}: {what}")
    if faults:
        print(f"Refused: {len(faults)}. The head of {THIS} gives the rules.", file=sys.stderr)
        return 1
    print("Floors, groups and the simulation's calls are sound.")
    print(f"{against} includes run against the order of the simulation's folders (at most {AGAINST_ORDER_CEILING}).")
    return 0


if __name__ == "__main__":
    sys.exit(main())
