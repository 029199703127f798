#!/usr/bin/env python3
"""Writes a played input file of a careless player, from a seed: the same seed gives the same file.

    tools/random-player.py --seed 7 --minutes 30 > random.txt
    SDL_VIDEODRIVER=offscreen build/asan/bin/Velkaris2 -windowed -w 800 -h 600 -datapath build/asan/data \\
        -playInput random.txt -fixedFrame 10

From an empty user folder the player names a profile, and then goes round and round: into a skirmish or the first
campaign mission from the main menu, a while of random clicks, right clicks, double clicks, drags, wheel turns and keys
over the game and every screen that they open, quick saves and loads and those of the in-game menu, now and then back
to the main menu by its menu and a while of random input over the front end's screens.

Every point is a place on the 800 by 600 canvas, never an element's name, so that no event can miss what it aims at
whatever the random input before it opened: a way into a game that finds another screen up is more random input. Three
places are left alone: the buttons that leave the program (the main menu's Quit asks first, the in-game menu's does
not) and the Yes of a question; and no key is the one that leaves it (Alt+F4) or opens the debug console, whose input
would be script.
"""

import argparse
import random
import sys

# Places of the front end and the game's menus, in canvas units, as their layouts put them.
MAIN_CAMPAIGN = (180, 208)
MAIN_SKIRMISH = (180, 256)
# The rows of the set-up's level list, 24 units apart from the top: the battles of 1000, 10000, 200, 4000 and 500
# ships, Crossroads, Duel, Maelstrom and Outpost. The three largest battles are left out unless asked for: they are
# measures of speed, and under a sanitizer a minute of one takes an hour.
LEVEL_ROW_X = (58, 180)
LEVEL_ROWS_Y = {"battle1000": 179, "battle10000": 203, "battle200": 227, "battle4000": 251, "battle500": 275,
                "crossroads": 299, "duel": 323, "maelstrom": 347, "outpost": 371}
HEAVY_LEVELS = {"battle1000", "battle4000", "battle10000"}
FIRST_MISSION = (150, 178)
START_BUTTON = (680, 522)  # the set-up's Start, and the campaign's Launch mission
INGAME_SAVE = (400, 218)
INGAME_LOAD = (400, 252)
INGAME_QUIT_TO_MENU = (400, 370)
# The ways back to the main menu, after an Escape, which answers a question as its No does, closes a notice, and leaves
# each screen of the front end as its Back button does (in a game it opens or closes the in-game menu): the Continue of
# the game's result (where a question has its No, and the in-game menu a gap between Surrender and Quit to main menu),
# the Done of the statistics (below the profiles' buttons), and the Back of the full screens at the bottom left, for a
# screen whose text field holds the keys. None lies on a button of the main menu or of the profiles.
WAYS_BACK = [(400, 355), (400, 476), (120, 522)]
WAYS_BACK_ROUNDS = 4  # the deepest: a question over the direct connection, over the choice of connection; and an
# even number leaves the in-game menu as it was

# Never clicked, dragged over or let go on: the main menu's Quit, the in-game menu's "Quit Velkaris" and the Yes of a
# question, with a margin for the frames' padding.
NO_GO = [(40, 320, 418, 480), (262, 540, 380, 440), (480, 592, 336, 374)]

KEYS = (
    [chr(c) + "KEY" for c in range(ord("A"), ord("Z") + 1)]
    + ["ZEROKEY", "ONEKEY", "TWOKEY", "THREEKEY", "FOURKEY", "FIVEKEY", "SIXKEY", "SEVENKEY", "EIGHTKEY", "NINEKEY"]
    + ["F%dKEY" % n for n in range(1, 13)]
    + ["ESCKEY", "ENTERKEY", "SPACEKEY", "TABKEY", "BACKSPACEKEY", "DELETEKEY", "HOMEKEY", "ENDKEY", "PAGEUPKEY",
       "PAGEDOWNKEY", "ARRLEFT", "ARRRIGHT", "ARRUP", "ARRDOWN", "LBRACK", "RBRACK", "COMMA", "MINUSKEY", "PLUSKEY",
       "NUMPAD0", "NUMPAD5", "NUMPAD8", "PAUSEKEY", "INSERTKEY"]
)
MODIFIERS = ["", "", "", "", "SHIFT+", "CTRL+", "ALT+", "CTRL+SHIFT+"]
FORBIDDEN_KEYS = {"ALT+F4KEY", "ALT+SHIFT+F4KEY", "CTRL+ALT+F4KEY"}


def allowed(x, y):
    return not any(x0 <= x <= x1 and y0 <= y <= y1 for x0, x1, y0, y1 in NO_GO)


class Player:
    def __init__(self, seed, heavy=False):
        self.rnd = random.Random(seed)
        self.levels = sorted(name for name in LEVEL_ROWS_Y if heavy or name not in HEAVY_LEVELS)
        self.time = 0.0
        self.lines = []

    def at(self, delay, event):
        self.time += delay
        self.lines.append("%.2f %s" % (self.time, event))

    def comment(self, text):
        self.lines.append("# " + text)

    def point(self):
        while True:
            x, y = self.rnd.randint(0, 799), self.rnd.randint(0, 599)
            if allowed(x, y):
                return x, y

    def key(self):
        while True:
            name = self.rnd.choice(MODIFIERS) + self.rnd.choice(KEYS)
            if name not in FORBIDDEN_KEYS:
                return name

    def random_event(self):
        kind = self.rnd.choices(["click", "rclick", "dblclick", "drag", "rdrag", "wheel", "key", "type"],
                                weights=[36, 12, 5, 10, 4, 10, 21, 2])[0]
        if kind in ("click", "rclick", "dblclick"):
            return "%s %d %d" % ((kind,) + self.point())
        if kind in ("drag", "rdrag"):
            # a drag lets go wherever it ends, so no point of it lies on a button that leaves
            while True:
                x0, y0 = self.point()
                x1, y1 = self.point()
                if all(allowed(x0 + (x1 - x0) * t / 8, y0 + (y1 - y0) * t / 8) for t in range(9)):
                    return "%s %d %d %d %d" % (kind, x0, y0, x1, y1)
        if kind == "wheel":
            return "wheel %d" % self.rnd.choice([-12, -6, -3, -1, 1, 3, 6, 12])
        if kind == "type":
            return "type " + "".join(self.rnd.choice("abcdefghijklmnopqrstuvwxyz ") for _ in range(6)).strip() + "x"
        return "key " + self.key()

    def fumble(self, seconds):
        end = self.time + seconds
        while self.time < end:
            self.at(self.rnd.uniform(0.05, 1.2), self.random_event())

    def save_and_load(self):
        if self.rnd.random() < 0.5:
            self.comment("a quick save, and later a quick load")
            self.at(0.5, "key CTRL+F5KEY")
            self.fumble(self.rnd.uniform(2, 20))
            self.at(0.5, "key CTRL+F9KEY")
        else:
            self.comment("saved and loaded from the in-game menu")
            self.at(0.5, "key F10KEY")
            self.at(0.8, "click %d %d" % INGAME_SAVE)
            self.at(1.0, "click %d %d" % INGAME_LOAD)
        self.at(6, "key ARRUP")  # loading takes frames; a harmless key after it

    def into_game(self):
        # Back to the main menu from wherever the front end was left, once for each screen deep; in a game these are
        # clicks on the view, and the menu's, which Escape may have opened, lie beside them.
        for _ in range(WAYS_BACK_ROUNDS):
            self.at(0.4, "key ESCKEY")
            for point in WAYS_BACK:
                self.at(0.4, "click %d %d" % point)
        level = self.rnd.choice(self.levels)
        if self.rnd.random() < 0.25:
            self.comment("into the first campaign mission")
            self.at(0.5, "click %d %d" % MAIN_CAMPAIGN)
            self.at(0.6, "click %d %d" % FIRST_MISSION)
        else:
            self.comment("into a skirmish of " + level)
            self.at(0.5, "click %d %d" % MAIN_SKIRMISH)
            self.at(0.6, "click %d %d" % (self.rnd.randint(*LEVEL_ROW_X), LEVEL_ROWS_Y[level]))
        self.at(0.6, "click %d %d" % START_BUTTON)
        self.at(12, "key ARRDOWN")  # the loading screen, or a movie that the key may cut short

    def back_to_menu(self):
        # A box that shuts the game's keys out (the value watcher's) goes with Escape first; where nothing was left to
        # cancel, Escape opens the in-game menu itself and the first click leaves by it, the key then does nothing and
        # the second click lands beside the main menu's panels. Otherwise the first click lands on the game, and F10
        # opens the menu for the second. The same 4.3 s as one press of F10 and its click took, so that the rest of
        # the file keeps its times.
        self.comment("back to the main menu by the in-game menu")
        self.at(0.2, "key ESCKEY")
        self.at(0.3, "click %d %d" % INGAME_QUIT_TO_MENU)
        self.at(0.4, "key F10KEY")
        self.at(0.8, "click %d %d" % INGAME_QUIT_TO_MENU)
        self.at(2.6, "key ARRUP")

    def play(self, minutes):
        self.in_game = 0.0
        letters = "abcdefghijklmnopqrstuvwxyz"
        self.comment("the first start asks for a name")
        self.at(0.5, "type " + self.rnd.choice(letters).upper() + "".join(self.rnd.choice(letters) for _ in range(5)))
        self.at(0.8, "key ENTERKEY")
        end = minutes * 60.0
        while self.time < end:
            self.into_game()
            entered = self.time
            for _ in range(self.rnd.randint(1, 4)):
                self.comment("random input over the game and its screens")
                self.fumble(self.rnd.uniform(30, 150))
                self.save_and_load()
            self.in_game += self.time - entered
            if self.rnd.random() < 0.6:
                self.back_to_menu()
                self.comment("random input over the front end")
                self.fumble(self.rnd.uniform(10, 40))
        self.at(1, "quit")
        self.comment("about %.0f minutes of it in games, if every way into one found its way" % (self.in_game / 60))
        return "\n".join(self.lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes a played input file of random input from a seed.")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=30, help="the file's length in minutes of its own time")
    parser.add_argument("--heavy", action="store_true", help="the largest battles among the levels too")
    args = parser.parse_args()
    sys.stdout.write("# a random player, seed %d, %g minutes\n" % (args.seed, args.minutes))
    sys.stdout.write(Player(args.seed, args.heavy).play(args.minutes))


if __name__ == "__main__":
    main()
