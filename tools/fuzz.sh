#!/usr/bin/env bash
# Builds one fuzzing target of tests/Fuzz and runs it for a while over seeds from the game's data.
#
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer options]
#
# TARGET is archive, cursor, datafiles, definition, discovery, download, font, handshake, image, ini, join, keybindings, layout,
# leaving, locale, lobby, lobbyoptions, lockstep, lua, model, nis, ogg, order, persistent, playedinput, profile,
# production, recording, refusal, save, scarrecord, script, session, shaderscript, soundpatch, staging, state, stylesheet
# or webm;
# SECONDS defaults to 300.
# The seeds, from the game's data or made from it, go into a temporary corpus that is removed afterwards; what the run
# finds is kept in build/fuzz/findings/TARGET/.
# A finding is replayed with: build/fuzz/bin/fuzz-TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?"Usage: tools/fuzz.sh TARGET [SECONDS] [libFuzzer options]"}
seconds=${2:-300}
shift $(($# < 2 ? $# : 2))

[[ -f build/fuzz/build.ninja ]] || cmake --preset fuzz >/dev/null
programs=(fuzz-"$target")
[[ $target =~ ^(order|recording|save|scarrecord)$ ]] && programs+=(vkr-match)
# Runs started together take turns at building; FUZZ_BUILD=0 runs what is built, while a build of its own goes on.
[[ ${FUZZ_BUILD:-1} == 0 ]] ||
    flock build/fuzz/.build-lock cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-3}" --target "${programs[@]}"

bin=build/fuzz/bin
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
findings=$PWD/build/fuzz/findings/$target  # the game changes the working folder
mkdir -p "$findings"
options=()

# A short game between computer players, on the smallest starter level unless another is given.
match() { ASAN_OPTIONS=detect_leaks=0 "$bin/vkr-match" --level duel --seed 3 "$@" >/dev/null; }

copy() {  # the files under a folder whose names match, up to a size in kilobytes
    find "$1" -name "$2" -size -"$3"k -print0 | xargs -0 -r cp --backup=numbered -t "$corpus"
}

case $target in
    archive) zip -q "$corpus/seed.big" data/leveldata/multiplayer/deathmatch/*.level data/locale/english/*.lua ;;
    font) VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-font" ;;
    image)
        copy build/fuzz/data '*.tga' 20
        # The same few small pictures in each kind of file and pixel format that the readers take, as single levels and
        # as whole mip chains: DDS, the chunked ROT, and Targa with 24 bits or run-length coded.
        python3 - "$corpus" $(find build/fuzz/data -name '*.tga' -size -20k) <<'PY'
import struct, sys
folder, paths = sys.argv[1], sorted(sys.argv[2:])

def read_targa(path):  # the starter data's pictures are plain, of 32 bits: as RGBA, when small
    data = open(path, "rb").read()
    (width, height), bits = struct.unpack_from("<HH", data, 12), data[16]
    if data[2] != 2 or bits != 32 or width * height > 256:
        return None
    body = data[18 + data[0]:]
    return width, height, [tuple(body[at:at + 4][2::-1]) + (body[at + 3],) for at in range(0, width * height * 4, 4)]

def chain(width, height, pixels):  # down to one pixel, each level taking every other pixel
    levels = [(width, height, pixels)]
    while width > 1 or height > 1:
        w, h = max(width // 2, 1), max(height // 2, 1)
        pixels = [pixels[(y * height // h) * width + x * width // w] for y in range(h) for x in range(w)]
        levels.append((w, h, pixels))
        width, height = w, h
    return levels

to565 = lambda r, g, b, a: (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
to4444 = lambda r, g, b, a: (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4
words = lambda convert: lambda w, h, pixels: b"".join(struct.pack("<H", convert(*p)) for p in pixels)
bgr = lambda channels: lambda w, h, pixels: b"".join(bytes((p[2], p[1], p[0], p[3])[:channels]) for p in pixels)

def blocks(alpha):  # squares of 4 by 4, each pixel nearer the darkest or the lightest of its square
    def encode(width, height, pixels):
        out = b""
        for top in range(0, height, 4):
            for left in range(0, width, 4):
                block = [pixels[min(top + y, height - 1) * width + min(left + x, width - 1)]
                         for y in range(4) for x in range(4)]
                dark, light = min(block, key=sum), max(block, key=sum)
                codes = sum((sum(p) * 2 < sum(dark) + sum(light)) << 2 * i for i, p in enumerate(block))
                out += alpha(block) + struct.pack("<HHI", to565(*light), to565(*dark), codes)
        return out
    return encode

def ramp(block):
    high, low = max(p[3] for p in block), min(p[3] for p in block)
    return bytes((high, low)) + sum((p[3] * 2 < high + low) << 3 * i for i, p in enumerate(block)).to_bytes(6, "little")

explicit = lambda block: struct.pack("<Q", sum((p[3] >> 4) << 4 * i for i, p in enumerate(block)))
none = b"\0\0\0\0"
dds_formats = {  # pixel flags, code, bits, channel masks, whether coded, the bytes of a level
    "rgba8888": (0x41, none, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000), False, bgr(4)),
    "rgb888": (0x40, none, 24, (0xFF0000, 0xFF00, 0xFF, 0), False, bgr(3)),
    "rgba4444": (0x41, none, 16, (0xF00, 0xF0, 0xF, 0xF000), False, words(to4444)),
    "rgb565": (0x40, none, 16, (0xF800, 0x7E0, 0x1F, 0), False, words(to565)),
    "dxt1": (0x4, b"DXT1", 0, (0, 0, 0, 0), True, blocks(lambda block: b"")),
    "dxt3": (0x4, b"DXT3", 0, (0, 0, 0, 0), True, blocks(explicit)),
    "dxt5": (0x4, b"DXT5", 0, (0, 0, 0, 0), True, blocks(ramp)),
}

def dds(levels, pixel_flags, code, bits, masks, coded, encode):
    width, height = levels[0][:2]
    body = [encode(*level) for level in levels]
    many = len(levels) > 1
    flags = 0x1007 | (0x80000 if coded else 0x8) | (0x20000 if many else 0)
    header = struct.pack("<4sIIiiIIi44xII4sI4I5I", b"DDS ", 124, flags, height, width,
                         len(body[0]) if coded else width * bits // 8, 0, len(levels) if many else 0,
                         32, pixel_flags, code, bits, *masks, 0x1000 | (0x400008 if many else 0), 0, 0, 0, 0)
    return header + b"".join(body)

def chunk(name, body):  # a form of version 0 without a name
    return b"FORM" + name + struct.pack("<III", 0, 0, len(body)) + body

def rot(levels, format, encode):
    mips = b"".join(chunk(b"MLVL", struct.pack("<IIII", index, w, h, len(data)) + data)
                    for index, (w, h, data) in enumerate((w, h, encode(w, h, p)) for w, h, p in levels))
    rest = chunk(b"HEAD", struct.pack("<iiiI", *levels[0][:2], format, len(levels))) + chunk(b"MIPS", mips)
    return b"VIFF" + struct.pack("<I", len(rest)) + rest

def targa(width, height, bits, coded, body):
    return struct.pack("<BBB5xHHHHBB", 0, 0, 10 if coded else 2, 0, 0, width, height, bits, 0) + body

def runs(pixels):  # a repeat packet for each run of equal pixels, and a packet of one for each other pixel
    out, at = b"", 0
    while at < len(pixels):
        length = 1
        while at + length < len(pixels) and length < 128 and pixels[at + length] == pixels[at]:
            length += 1
        out += bytes((0x80 | length - 1 if length > 1 else 0,)) + bgr(4)(0, 0, pixels[at:at + 1])
        at += length
    return out

def write(name, data):
    open("%s/%s" % (folder, name), "wb").write(data)

shapes = {}  # one picture of each shape
for picture in filter(None, map(read_targa, paths)):
    shapes.setdefault(picture[:2], picture)
for number, (width, height, pixels) in enumerate(shapes.values()):
    levels = chain(width, height, pixels)
    for turn, (name, layout) in enumerate(dds_formats.items()):  # chains and single levels by turns
        write("made%d-%s.dds" % (number, name), dds(levels if (number + turn) % 2 else levels[:1], *layout))
    write("made%d-rgba8888.rot" % number, rot(levels, 0x400, lambda w, h, p: bytes(sum(p, ()))))
    write("made%d-dxt1.rot" % number, rot(levels[:1], 0x404, dds_formats["dxt1"][5]))
    write("made%d-luminance.rot" % number, rot(levels, 0x407, lambda w, h, p: bytes(c[1] for c in p)))
    write("made%d-24.tga" % number, targa(width, height, 24, False, bgr(3)(width, height, pixels)))
    write("made%d-runs.tga" % number, targa(width, height, 32, True, runs(pixels)))
PY
        ;;
    definition)  # the first byte picks the file: 0 a level, 1 a ship, 2 a weapon
        python3 - "$corpus" data/leveldata/multiplayer/deathmatch/*.level data/ship/*/*.ship data/weapon/*/*.wepn <<'PY'
import os, sys
folder, kinds = sys.argv[1], {".level": 0, ".ship": 1, ".wepn": 2}
for number, path in enumerate(sys.argv[2:]):
    kind = kinds[os.path.splitext(path)[1]]
    open("%s/seed%03d" % (folder, number), "wb").write(bytes((kind,)) + open(path, "rb").read())
PY
        ;;
    datafiles)  # the first byte picks the reader, in the order of the target's table; the starter game's files of each
        python3 - "$corpus" <<'PY'
import glob, os, sys
folder = sys.argv[1]
kinds = ["data/subsystem/*/*.subs", "data/missile/*/*.miss", "data/resource/asteroid/*/*.resource",
         "data/resource/salvage/*/*.resource", "data/dustcloud/*/*.dustcloud", "data/cloud/*/*.cloud",
         "data/pebble/*/*.pebble", "data/nebula/*/*.nebula", "data/scripts/weaponfire/*/*.wf",
         "data/scripts/navlightstyles/*.navs", "data/effect/lensflare/*.flare", "data/ui/tacticalicons/*.ti",
         "data/leveldata/campaign/*.campaign", "data/scripts/tuning.lua", "data/ui/camera.lua", "data/ui/subtitle.lua",
         "data/scripts/unitcaps/*.lua", "data/ui/sensorsmanager/sensorsmanager.lua", "data/ui/pings/pings.lua",
         "data/sound/speech/chatter.lua", "data/ui/newui/uisound.lua", "data/ui/newui/uistringtable.lua",
         "data/ui/commandicons/commandicons.lua", "data/ui/tacticsicons/tacticsicons.lua", "data/locale/*/fontmap.lua",
         "data/scripts/attack/*.lua", "data/art/battlescar/*.lua",
         "data/ui/sensorsmanager/blobs.lua"]
for kind, pattern in enumerate(kinds):
    for number, path in enumerate(sorted(glob.glob(pattern))):
        if os.path.getsize(path) < 64 * 1024:
            open("%s/seed%02d-%03d" % (folder, kind, number), "wb").write(bytes((kind,)) + open(path, "rb").read())
PY
        ;;
    production)  # the first byte picks the list: 0 build, 1 research; each race's own, and the same with the common
        # list that it runs written out in its place, where the fuzzer can change it
        python3 - "$corpus" <<'PY'
import glob, os, re, sys
folder, root = sys.argv[1], "data/scripts/building and research"
for kind, name in enumerate(["build", "research"]):
    common = open("%s/common%s.lua" % (root, name)).read()
    for path in sorted(glob.glob("%s/*/%s.lua" % (root, name))):
        race, text = os.path.basename(os.path.dirname(path)), open(path).read()
        whole = re.sub(r'^dofilepath\(.*\)$', lambda _: common, text, flags=re.M)
        for label, body in (("own", text), ("whole", whole)):
            open("%s/%s-%s-%s" % (folder, name, race, label), "w").write(chr(kind) + body)
PY
        ;;
    lua) copy data '*.lua' 64 ;;
    script) copy data '*.lua' 64 && copy tests/Scriptory/Programs '*.lua' 64 ;;  # run, under the budget
    session) VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-session" ;;
    refusal)  # the names of a host's content as it sends them back, each in UTF-16 and ended by a zero character; the
        # fuzzer is slow to reach long replies by growing short ones
        python3 -c 'import sys; sys.stdout.buffer.write("Velkaris2 v0.9\0Sable Reach\0".encode("utf-16-le"))' \
            >"$corpus/names"
        python3 -c 'import sys; sys.stdout.buffer.write("".join("Archive %d\0" % n for n in range(400)).encode("utf-16-le"))' \
            >"$corpus/many"
        options+=(-len_control=0 -max_len=16384) ;;
    lobby | lobbyoptions) VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-$target" ;;
    lockstep)  # two machines' first frames, the second with an order, a notice that the third has left, and one of
        # its frames handed on
        printf '\x01\x04\x00\x80\x00\x00\x00\x02\x04\x00\x80\x00\x00\x00' >"$corpus/frames"
        printf '\x02\x07\x00\x82\x00\x5A\x20\x00\x01\x00\x01\x0A\x00\x6A\x00\x03\x00\x00\x00\x00\x00\x00\x00' \
            >"$corpus/orders"
        printf '\x02\x0A\x00\x6A\x00\x03\x00\x00\x00\x02\x00\x00\x00\x02\x0A\x00\x6B\x00\x03\x00\x00\x00\x80\x00\x00\x00' \
            >"$corpus/handed" ;;
    leaving)  # a frame and the word that the machine leaves after it; what another holds of the machine that was gone
        # before the game, and one of its frames handed on; the session telling that the host has left
        printf '\x00\x04\x00\x80\x00\x00\x00\x00\x06\x00\x6C\x00\x01\x00\x00\x00' >"$corpus/goes"
        printf '\x00\x0A\x00\x6A\x00\x5A\x5A\x00\x00\x02\x00\x00\x00' >"$corpus/handed"
        printf '\x00\x0A\x00\x6B\x00\x5A\x5A\x00\x00\x80\x00\x00\x00' >>"$corpus/handed"
        printf '\x00\x04\x00\x80\x00\x00\x00\x10\x00\x00\x00\x0A\x00\x6A\x00\x5A\x5A\x00\x00\x00\x00\x00\x00' >"$corpus/left" ;;
    model) copy build/fuzz/data '*.vkm' 100 && options+=(-max_len=131072) ;;
    nis) copy build/fuzz/data '*.nis' 64 ;;  # the campaign's cinematics
    state) copy data '*.st' 64 ;;
    ogg) copy build/fuzz/data/sound '*.ogg' 64 && options+=(-max_len=65536) ;;
    soundpatch) copy data/sound '*.patch' 4 ;;
    webm)  # the campaign's opening, and cuts of it: the whole file is larger than the fuzzer likes
        cp build/fuzz/data/movies/opening.webm "$corpus/"
        head -c 8192 build/fuzz/data/movies/opening.webm >"$corpus/head.webm"
        head -c 24000 build/fuzz/data/movies/opening.webm >"$corpus/cut.webm"
        options+=(-max_len=131072)
        ;;
    shaderscript)  # the game's own, and a few that use every keyword between them
        copy data/shaders '*.shader' 20
        printf '%s\n' 'glow ( float strength, texture skin, long width )' '{' '  {' '    map skin' '    blendFunc add' \
            '    vertexCol 1 0.8 0.5 strength' '    tcMod scroll 0.1 0' '    tcMod stretch sin 1 0.2 0 0.5' \
            '    lineWidth width' '    depthWrite' '  }' '  {' '    animMap 8 0 0 { a.tga b.tga }' '    alphaFunc ge128' \
            '    cull none' '    fill wireframe' '    lit true' '    ambient 0.2 0.2 0.2' '    shininess 16' '  }' '}' \
            >"$corpus/glow.shader"
        printf '%s\n' 'combine' '{' '{' 'enableCombiner TRUE' 'combinerParam numCombiners 1' \
            'combinerParam constColor0 1 0 0 1' 'combinerInput combiner0 rgb A texture0 unsignedId rgb' \
            'combinerOutput combiner0 rgb spare0 discard discard scaleOne biasNone FALSE FALSE FALSE' \
            'finalCombinerInput A spare0 unsignedId rgb' 'tcGen environment' 'tcMod turb 0 0.1 0 1' \
            'tcMod rotate 30' 'tcMod scale 2 2' 'clampmap $lightmap' 'map1 detail.tga' 'rgbGen identity' \
            'depthFunc equal' '}' '}' >"$corpus/combine.shader" ;;
    save)
        match --steps 30 --save "$corpus/seed.sav.gz"
        gzip -d "$corpus/seed.sav.gz"
        ;;
    scarrecord)
        # A battle, drawn by the renderer that draws nothing, so that the ships are scarred when it is saved: a game that
        # is not drawn makes no scars, and its section is empty. The target reads that section alone: the rest is cut.
        match --level battle200 --steps 300 --render-null --save "$corpus/battle.sav.gz"
        gzip -d "$corpus/battle.sav.gz"
        python3 - "$corpus/battle.sav" <<'PY'
import sys
path, tag = sys.argv[1], b"BattleScarManager:"
data = open(path, "rb").read()
end = data.index(tag, data.index(tag) + 1) + len(tag)  # the section's closing tag
open(path, "wb").write(data[:end])
PY
        ;;
    recording)
        match --steps 300 --record "$corpus/seed.rec"
        match --steps 30 --save "$corpus/loaded.sav"
        # A longer game of four, whose later orders are of kinds that the first steps lack; and the same game with its
        # orders moved, in their order, into the first 40 frames, which are all that the target plays of a recording.
        match --level crossroads --players 4 --steps 3000 --record "$corpus/four.rec"
        python3 - "$corpus" <<'PY'
import struct, sys
folder = sys.argv[1]
data = bytearray(open(folder + "/four.rec", "rb").read())
end, at = struct.unpack_from("<I", data, 12)[0], 1440  # the end frame; where the entries begin, after the settings
while at + 8 <= len(data):
    frame, length = struct.unpack_from("<II", data, at)
    struct.pack_into("<I", data, at, 10 + frame * 29 // end)
    at += 8 + length
open(folder + "/four-early.rec", "wb").write(data)

# The first game as recorded had it been saved at step 30 and loaded: the saved game, then the orders from there on.
data, save = open(folder + "/seed.rec", "rb").read(), open(folder + "/loaded.sav", "rb").read()
entries, at = b"", 1440
while at + 8 <= len(data):
    frame, length = struct.unpack_from("<II", data, at)
    entries += data[at:at + 8 + length] if frame >= 30 else b""
    at += 8 + length
header = bytearray(data[:1440])
struct.pack_into("<I", header, 4, len(save) + len(entries))
struct.pack_into("<I", header, 16, len(save))
open(folder + "/loaded.rec", "wb").write(bytes(header) + save + entries)
PY
        rm "$corpus/loaded.sav"
        ;;
    order)
        # Each frame of a recorded game's orders, as a peer would send it: the sync word, then the orders.
        match --steps 600 --record "$corpus/game.rec"
        python3 - "$corpus" <<'PY'
import struct, sys, collections
folder = sys.argv[1]
data = open(folder + "/game.rec", "rb").read()
frames, at = collections.defaultdict(bytes), 1440
while at + 8 <= len(data):
    frame, length = struct.unpack_from("<II", data, at)
    frames[frame] += data[at + 8:at + 8 + length]
    at += 8 + length
for frame, orders in frames.items():
    open("%s/frame%05d" % (folder, frame), "wb").write(b"\x80\x00" + orders)
PY
        rm "$corpus/game.rec"
        ;;
    stylesheet) copy data/ui/newui/styles '*.lua' 64 ;;
    layout) copy data/ui/newui '*.lua' 64 ;;  # the screens, and the files beside them that are not screens
    keybindings) copy data/locale 'keybindings.lua' 64 ;;
    cursor) copy build/fuzz/data/ui/cursors '*.cur' 64 ;;
    profile)  # the files of a profile that the game saved, and the default profile that new ones start from
        VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-profile"
        { printf '\0' && cat data/defprofile/playercfg.lua; } >"$corpus/default" ;;
    playedinput) find tests -path '*/Played/*.txt' -size -16k -print0 | xargs -0 -r cp --backup=numbered -t "$corpus" ;;
    staging | discovery | handshake) VKR_FUZZ_SEEDS=$corpus "$bin/fuzz-$target" ;;
    join)  # a name, player data and connect data, each after its length, then a first message: admitted, refused
        { printf '\x07Brannoc\x03\x01\x02\x03\x10' && head -c 16 /dev/zero && printf '\x5E\x04g\0l\0'; } >"$corpus/admitted"
        printf '\x06Ysolde\x00\x04\x01\x02\x03\x04' >"$corpus/refused" ;;
    download)  # records of a byte for the sender (1 the host), two for the length, then the message
        python3 - "$corpus" <<'PY'
import glob, struct, sys, zlib
folder = sys.argv[1]
record = lambda sender, message: struct.pack("<BH", sender, len(message)) + message
head = lambda subtype: bytes((0x60, subtype, 0, 0))
def offer(index, name, level_id, contents):  # a header, then the chunks of 256 bytes
    packed = zlib.compress(contents, 9)
    out = record(1, head(2) + struct.pack("<II", len(packed), index & 0xFFFFFFFF) + name.ljust(64, b"\0") + level_id)
    for at in range(0, len(packed), 256):
        out += record(1, head(3) + struct.pack("<I", index & 0xFFFFFFFF) + packed[at:at + 256].ljust(256, b"\0"))
    return out
level_id = (b"\1" + b"\x5A" * 16).ljust(108, b"\0")  # the level that the settings name
badges = sorted(glob.glob("build/fuzz/data/badges/*.tga"))  # a badge of the game's, as a player's own would be
badge = open(badges[0], "rb").read() if badges else bytes(range(256)) * 8
open(folder + "/level", "wb").write(offer(-1, b"crossroads.level", level_id, b"Level = {name = 'Far Shoal'}\n" * 40))
open(folder + "/badge", "wb").write(offer(0, b"fuzzhost.tga", bytes(108), badge))
open(folder + "/asked", "wb").write(record(0, head(1) + struct.pack("<iI", -1, 0)) + record(0, head(1) + struct.pack("<iI", 1, 1))
                                    + record(0, head(4) + struct.pack("<II", 3, 9)) + record(0, bytes((0x60, 0))))
PY
        ;;
    locale)  # the game's dictionaries, each as the first kind (0) and as the second, in UTF-16 (1)
        for file in data/locale/*/*.dat; do
            name=$(basename "$file" .dat)
            { printf '\0' && cat "$file"; } >"$corpus/$name.dat"
            { printf '\1' && iconv -f UTF-8 -t UTF-16LE "$file"; } >"$corpus/$name.ucs"
        done ;;
    ini)  # the settings as the game leaves them, and with the comments, headings and spacing that a person adds
        printf 'CurrentProfile = Profile1\n' >"$corpus/local.ini"
        printf '; chosen at start\r\n[Player]\r\n# the last one\r\n  currentprofile=Tessaly Vorne  \r\nWindowed = 1\r\n' \
            >"$corpus/edited.ini" ;;
    persistent)  # the starting fleets, and a carried fleet with groups, modules, docked ships, jobs and research
        copy data/scripts/startingfleets '*.lua' 16
        printf '%s\n' 'PersistantData = {' '  RUs = 500,' '  Research = {paused = false, {name = "DefenseFields", progress = 0.5}},' \
            '  StrikeGroups = {{name = "Screen", Squadrons = {{type = "Kor_Fighter", name = "Left"}, {type = "Kor_Fighter"}}}},' \
            '  Squadrons = {' '    {type = "Kor_Mothership", name = "Home", size = 1, tactic = 1, hotkey = 8, teamColourHandle = 0,' \
            '     subsystems = {{index = 0, name = "Sub_Research"}}, shiphold = {{index = 0, type = "Kor_Scout", size = 1}},' \
            '     buildjobs = {{{name = "Kor_Collector", rusSpent = 100}}}},' \
            '    {type = "Kor_Scout", name = "Eyes", number = 3, tactic = 2},' '  },' '}' >"$corpus/carried.lua" ;;
    *) echo "No such target: $target" >&2 && exit 2 ;;
esac

# The targets that talk over the loopback network run in a network of their own, where nothing of theirs can reach
# another program or machine, when this user may make one.
private=()
if [[ $target =~ ^(staging|discovery|download|join|leaving)$ ]] && unshare -n true 2>/dev/null; then
    private=(unshare -n sh -c 'ip link set lo up && exec "$@"' sh)
fi

echo "Fuzzing $target for $seconds s over $(ls "$corpus" | wc -l) seeds"
"${private[@]}" "$bin/fuzz-$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${options[@]}" "$@"
