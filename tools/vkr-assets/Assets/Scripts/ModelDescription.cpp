// The functions of ".model" descriptions; docs/assets.md explains them.
#include "Assets/Modelling/Assembler.h"
#include "Assets/Modelling/Shapes.h"
#include "Assets/Scripts/Description.h"

#include <algorithm>
#include <bit>

namespace Assets {
namespace {

// Rock has no name here: scripts get it through the `rock` function.
constexpr std::pair<std::string_view, Surface> kSurfaceNames[] = {
    {"none", Surface::None},       {"hull", Surface::Hull},         {"trim", Surface::Trim},
    {"team", Surface::Team},       {"stripe", Surface::Stripe},     {"windows", Surface::Windows},
    {"machine", Surface::Machine}, {"glass", Surface::Glass},       {"light", Surface::Light},
    {"bay", Surface::Bay},         {"thruster", Surface::Thruster}, {"badge", Surface::Badge},
};

/// Fills a design from the tables that a description passes to its functions.
class DesignReader {
public:
    explicit DesignReader(Description& description) : m_description(description), m_lua(description.lua()) {
        using Reader = void (DesignReader::*)();
        // Binding from one table keeps each script name beside its reader. The bound functions
        // hold `this`, so the reader has to outlive the run.
        constexpr std::pair<std::string_view, Reader> kFunctions[] = {
            {"model", &DesignReader::readModel},         {"joint", &DesignReader::readJoint},
            {"marker", &DesignReader::readMarker},       {"loft", &DesignReader::readLoft},
            {"rock", &DesignReader::readRock},           {"plate", &DesignReader::readPlate},
            {"paint", &DesignReader::readMarking},       {"nozzle", &DesignReader::readNozzle},
            {"navLight", &DesignReader::readNavLight},   {"dockPath", &DesignReader::readDockPath},
            {"animation", &DesignReader::readAnimation},
        };
        for (const auto& function : kFunctions)
            description.bindReader(function.first, [this, read = function.second] { (this->*read)(); });
        // Asks the design as it stands at the moment of the call, so parts that the script adds
        // later cannot count.
        m_lua.bind("castRay", [this](vector3 from, vector3 direction) { return m_design.castRay(from, direction); });
        m_design.name = description.name();
    }

    Design& design() { return m_design; }

private:
    // A failed condition does not return, so the code that follows may rely on it.
    void require(bool condition, const std::string& reason) const {
        if (!condition)
            m_description.fail(reason);
    }

    float number(const LuaKey& key, float fallback = 0.0f) const { return m_lua.GetOr(key, fallback); }
    bool flag(const LuaKey& key) const { return m_lua.IsTrue(key); }
    vector3 position() const { return m_lua.GetOr("at", vector3()); }
    vector3 angles() const { return m_lua.GetOr("turn", vector3()) * degToRad(1.0f); }

    /// Visits the tables that the current one lists.
    void forEachListed(const std::function<void()>& visit) {
        // Stops at the first gap in the list. While `visit` runs, the entry is the current table,
        // so number, flag, position and the like read from the entry.
        for (int i = 1; m_lua.DoesExist(i); ++i) {
            const auto entry = m_lua.Enter(i);
            visit();
        }
    }

    // Falls back to the root joint when the key is missing. A joint has to be described before
    // anything that names it, which also puts parents ahead of their children in the design.
    std::string jointNamed(const LuaKey& key) const {
        const std::string name = m_lua.GetOr(key, Design::kRootJoint);
        require(m_design.findJoint(name), "there is no joint \"" + name + "\" yet");
        return name;
    }

    std::optional<Surface> surface(const LuaKey& key) const {
        std::string name;
        // A missing key gives nothing, which leaves the fallback to the caller, while an unknown
        // name is fatal.
        if (!m_lua.Get(key, name))
            return std::nullopt;
        for (const auto& [known, surface] : kSurfaceNames) {
            if (name == known)
                return surface;
        }
        m_description.fail("there is no surface \"" + name + '"');
    }

    void readModel() {
        constexpr unsigned kLargestSide = 4096;
        m_lua.Get("shader", m_design.shader);
        m_design.solid = flag("solid");
        // Takes what has been painted so far, so a script has to paint before it calls `model`.
        if (flag("picture"))
            m_design.picture = m_description.picture();
        if (const auto texture = m_lua.Enter("texture")) {
            // One number makes a square: {512} gives 512 by 512. A missing width reads as 0, which
            // is no power of two and fails the check.
            const unsigned width = m_lua.GetOr(1, 0u), height = m_lua.GetOr(2, width);
            require(std::has_single_bit(width) && std::has_single_bit(height) &&
                        std::max(width, height) <= kLargestSide,
                    "the sides of a texture are powers of two, up to 4096");
            m_design.textureWidth = static_cast<int>(width);
            m_design.textureHeight = static_cast<int>(height);
        }
        // The livery stays the current table until the function ends, so the model's own keys have
        // to be read above this line.
        const auto table = m_lua.Enter("livery");
        Livery& livery = m_design.livery;
        m_lua.Get("name", livery.name);
        m_lua.Get("hull", livery.hull);
        m_lua.Get("trim", livery.trim);
        m_lua.Get("machine", livery.machine);
        m_lua.Get("light", livery.light);
        m_lua.Get("windows", livery.windows);
        m_lua.Get("wear", livery.wear);
        m_lua.Get("patchwork", livery.patchwork);
    }

    void readJoint() {
        const std::string name = m_lua.GetOr("name", "");
        require(!name.empty() && !m_design.findJoint(name), "the joint name \"" + name + "\" is empty or taken");
        // The parent is looked up before the joint is added, so a joint cannot be its own parent.
        m_design.joints.push_back({name, jointNamed("parent"), position(), angles()});
    }

    void readMarker() {
        // Markers hang from the root joint, whatever joint the script may name.
        m_design.markers.push_back({m_lua.GetOr("name", ""), Design::kRootJoint, position(), angles()});
    }

    // Reads `at`, `turn`, `joint` and `detail` from the current table, so it has to be called
    // while the shape's own table is current. The patches are moved into the joint's space here; a
    // mirrored part stores one side and a flag.
    void addPart(std::vector<Patch> patches, bool mirrored) {
        for (Patch& patch : patches)
            patch.transform(placementOf(position(), angles()));
        m_design.parts.push_back({jointNamed("joint"), std::move(patches), mirrored, flag("detail")});
    }

    void readProfile(Loft& loft) {
        // Being a function of its own, this leaves the profile's table before the caller reads the
        // sections. `rounded` is therefore a key of the profile, not of the loft.
        const auto profile = m_lua.Enter("profile");
        loft.rounded = flag("rounded");
        forEachListed([&] { loft.profile.emplace_back(number(1), number(2)); });
    }

    void readLoft() {
        Loft loft{.curved = flag("curved"),
                  .surface = surface("surface").value_or(Surface::Hull),
                  .rear = surface("rear"),
                  .front = surface("front")};
        readProfile(loft);
        // A section lists z, half width, half height, centre y and centre x, in that order. The
        // height falls back to the width, so {2, 3} is 6 by 6 around the axis at z = 2, and {2, 3,
        // 1, 0.5} is 6 by 2 and raised by 0.5.
        forEachListed([&] {
            loft.sections.push_back(
                {number(1), {number(2), number(3, number(2))}, {number(5), number(4)}, surface("surface")});
        });
        // buildHalf relies on both minimums.
        require(loft.profile.size() >= 2 && loft.sections.size() >= 2, "a loft needs a profile and two sections");
        if (const auto sides = m_lua.Enter("sides")) {
            // A profile of n points has n - 1 edges. Entries are read by index and not as a list,
            // so a script may leave gaps, and those edges keep the loft's surface.
            for (std::size_t edge = 1; edge < loft.profile.size(); ++edge)
                loft.sides.push_back(surface(edge));
        }

        // A loft on the centre line is its own mirror image.
        const bool centred = position().x == 0.0f && angles().y == 0.0f && angles().z == 0.0f &&
                             std::all_of(loft.sections.begin(), loft.sections.end(),
                                         [](const Loft::Section& section) { return section.centre.x == 0.0f; });
        // For a centred loft one half is enough, since the mirrored flag stands for the other. Off
        // the centre line both halves are built, and `mirror` then asks for a second loft on the
        // far side.
        std::vector<Patch> patches = loft.buildHalf(1.0f);
        if (!centred) {
            const std::vector<Patch> otherHalf = loft.buildHalf(-1.0f);
            patches.insert(patches.end(), otherHalf.begin(), otherHalf.end());
        }
        addPart(std::move(patches), centred || flag("mirror"));
    }

    void readRock() {
        constexpr int kUsualCells = 8, kMostCells = 64;
        // At least 1, because buildRock divides by it. The points grow with the square: 8 cells
        // make 6 * 9 * 9 = 486, and 64 make 25350.
        const int cells = std::clamp(m_lua.GetOr("cells", kUsualCells), 1, kMostCells);
        addPart(buildRock(m_lua.GetOr("size", vector3::all(1.0f)), m_lua.GetOr("seed", 0u), cells), false);
    }

    void readPlate() {
        addPart({buildPlate(m_lua.GetOr("size", vector2(1.0f, 1.0f)), surface("surface").value_or(Surface::Hull))},
                flag("mirror"));
    }

    void readMarking() {
        Marking marking{.surface = surface(1).value_or(Surface::Team), .sweep = m_lua.GetOr("sweep", vector2())};
        int axis = 0;
        for (const char* key : {"x", "y", "z"}) {
            // An axis without a range reaches so far both ways that it does not limit the marking.
            // A script that gives just z = {0, 5} marks a slab across the whole model.
            const vector2 range = m_lua.GetOr(key, vector2(-Patch::kNoEdge, Patch::kNoEdge));
            marking.box.min[axis] = range.x;
            marking.box.max[axis++] = range.y;
        }
        m_design.markings.push_back(marking);
    }

    void readNozzle() { m_design.nozzles.push_back({jointNamed("joint"), number("radius", 1.0f)}); }

    void readNavLight() {
        m_design.navLights.push_back({.joint = jointNamed("joint"),
                                      .style = m_lua.GetOr("style", "default"),
                                      .colour = m_lua.GetOr("colour", vector4(1.0f, 1.0f, 1.0f, 1.0f)),
                                      .size = number("size", 1.0f),
                                      .phase = number("phase"),
                                      .rate = number("rate", 1.0f),
                                      .radius = number("radius")});
    }

    void readDockPath() {
        DockPathData path{.name = m_lua.GetOr("name", ""),
                          .families = m_lua.GetOr("families", ""),
                          .links = m_lua.GetOr("links", ""),
                          .launch = flag("launch"),
                          .latch = flag("latch"),
                          .door = flag("door")};
        // Each point is a table of its own, so position and angles read the point's `at` and
        // `turn` here, not those of the path.
        forEachListed([&] {
            path.points.push_back({.position = position(),
                                   .angles = angles(),
                                   .tolerance = number("tolerance", DockPointData().tolerance),
                                   .speed = number("speed"),
                                   .useOrientation = m_lua.DoesExist("turn"),
                                   .matchOrientation = flag("align"),
                                   .forceBehaviour = flag("force"),
                                   .interruptsLaunch = flag("free"),
                                   .queueOrigin = flag("queue"),
                                   .clipsShip = flag("clip"),
                                   .releasesPath = flag("release")});
        });
        m_design.dockPaths.push_back(path);
    }

    /// A track eases from key to key, and its values are added to the joint's rest pose.
    TrackData readTrack() {
        TrackData track{.joint = jointNamed("joint"), .channel = m_lua.GetOr("channel", "")};
        const AnimChannel channel = AnimCurve::channelFromName('_' + track.channel);
        require(channel != AnimChannel::None, "there is no channel \"" + track.channel + '"');
        // Relies on the order of the channels: the three translations, then the three rotations,
        // each as x, y, z. RotateY lies four places after TranslateX, and 4 % 3 = 1 picks the y
        // axis.
        const bool turns = channel >= AnimChannel::RotateX;
        const int axis = (static_cast<int>(channel) - static_cast<int>(AnimChannel::TranslateX)) % 3;
        // jointNamed has already failed on an unknown name, so there is a joint to point to.
        const JointData& joint = *m_design.findJoint(track.joint);
        forEachListed([&] {
            // Keys are offsets from the rest pose, with turns in degrees. A joint resting at x = 2
            // with a key of 0.5 on its x translation gets 2.5.
            const float value = turns ? joint.angles[axis] + degToRad(number(2)) : joint.position[axis] + number(2);
            track.keys.push_back({.time = number(1), .value = value, .inTanX = 1.0f, .outTanX = 1.0f});
        });
        return track;
    }

    void readAnimation() {
        AnimationData animation{.name = m_lua.GetOr("name", ""), .end = number("length")};
        // Without `loop` the whole length repeats, so `end` has to be set first.
        const vector2 loop = m_lua.GetOr("loop", vector2(0.0f, animation.end));
        animation.loopStart = loop.x;
        animation.loopEnd = loop.y;
        // An entry is a table with a joint and a channel that also lists its keys, so readTrack
        // can walk it in turn.
        forEachListed([&] { animation.tracks.push_back(readTrack()); });
        m_design.animations.push_back(animation);
    }

    Description& m_description;
    Scriptory& m_lua;
    Design m_design;
};

}  // namespace

void describeModel(Description& description, const std::vector<std::filesystem::path>& kit) {
    // Binds the functions that the run below calls, so it comes first.
    DesignReader reader(description);
    description.run(kit);
    const Design& design = reader.design();
    // The design is copied into the product, because the reader ends with this function.
    // Assembling happens when the file is made, not while the script runs.
    description.addProduct({design.name + ".vkm", [design] { return writeModel(assemble(design)); }});
    // A model without animations gets no second file.
    if (!design.animations.empty())
        description.addProduct({design.name + ".mad", [all = design.animations] { return writeAnimations(all); }});
}

}  // namespace Assets
