/*
 * Loads a cinematic, runs its clock and hands its objects back when it ends. Loading fills the
 * lists of curves, paths, leaders, followers and cameras, then turns the event script into a list
 * sorted by time. From play() on, each advance() moves the clock, places the nodes and runs the
 * events that have come due, which act back on this object through the script. updateView() and
 * computeCamera() only serve drawing. The clock stands still while paused or while the transition
 * holds it, and finish() settles what becomes of the followers' objects.
 */
#include "NIS/NIS.h"

#include "Command/Hyperspace/HyperSpaceBaseCommand.h"
#include "Debug/Debug.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/Motion/MotionCamera.h"
#include "NIS/Motion/MotionNode.h"
#include "NIS/Motion/MotionPath.h"
#include "NIS/NISFile.h"
#include "NIS/NISScript.h"
#include "NIS/NISView.h"
#include "Objects/StateBlock/Shader/Parser.h"
#include "Orvask/FilePath.h"
#include "Ship/Ship.h"
#include "Sim/SOBGroup.h"
#include "Sim/SOBGroupManager.h"
#include "Sim/TimecodeText.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/Formation.h"
#include "Squadron/Squadron.h"
#include "Squadron/Tactics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSpeechFolder = "data:sound/speech/nis/";

// Tells which objects vanish when the universe is hidden. Scenery stays, and so does an object
// with a quiet death; handOver() clears that mark, after which the object counts as part of the
// game's world.
bool hiddenWithTheUniverse(const Sob& sob) {
    switch (sob.getSobType()) {
    case SobType::Asteroid:
    case SobType::Salvage:
    case SobType::DustCloud:
    case SobType::Pebble:
    case SobType::Cloud: return false;
    default: return !sob.hasQuietDeath();
    }
}

template <class Node>
Node* findNamed(const std::vector<std::unique_ptr<Node>>& nodes, std::string_view name) {
    // The later of two of one name is the one that counts.
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if ((*node)->name() == name)
            return node->get();
    }
    return nullptr;
}

}  // namespace

// The script keeps working on this very object, which is one reason why a cinematic cannot be
// copied. m_transition is declared after m_script and so does not exist yet while the script is
// being constructed.
NIS::NIS() : m_script(std::make_unique<NISScript>(*this)) {}

// Defined here because the header only forward-declares the types that the unique pointers must
// delete.
NIS::~NIS() = default;

// Loading

bool NIS::load(std::string_view name) {
    m_name = name;
    const std::string base = "data:" + std::string(name);
    // The .nis file comes first because the script needs what it sets: the frame rate for "at
    // frame" and the followers for "with". Both reads run before either result is tested, so one
    // call can report both files missing.
    const bool file = loadFile(base + ".nis");
    const bool script = loadScript(base + ".script");
    // A mod that ships only its description, or forgets the event script, is told which file the cinematic lacks.
    const auto tellMissing = [this](const std::string& path, const char* hint) {
        // A file that exists but cannot be read gets no message here.
        if (!FilePath::FileExists(path))
            dbTracef("Cinematic '%s' cannot be played: there is no file %s%s\n", m_name.c_str(), path.c_str(), hint);
    };
    if (!file)  // a misspelt name has no description either, and is not sent to build one
        tellMissing(base + ".nis", FilePath::FileExists(base + ".cinematic")
                                       ? " (vkr-assets makes it from the .cinematic description)"
                                       : "");
    if (!script)
        tellMissing(base + ".script", "");
    return file && script;
}

bool NIS::loadFile(std::string_view path) {
    return NisFile::read(*this, path);
}

bool NIS::loadScript(std::string_view path) {
    Parser parser;
    if (!parser.loadFile(path))
        return false;
    readScript(parser);
    return true;
}

void NIS::readScript(std::string text) {
    Parser parser(std::move(text));
    readScript(parser);
}

// Reads the script in one pass with two running values, the time and the follower, which are
// attached to each event line. A time set inside a block stays in force after the block closes.
void NIS::readScript(Parser& parser) {
    float time = 0.0f;
    MotionFollower* follower = nullptr;
    const auto readTime = [&] {
        if (parser.matchString("frame")) {
            if (const auto frame =
                    parser.returnLookahead() ? Parser::leadingInt(*parser.returnLookahead()) : std::nullopt) {
                parser.matchAny();
                // At 30 frames a second, "at frame 45" becomes 1.5 seconds. Where no number
                // follows, the earlier time stays.
                time = static_cast<float>(*frame) / m_frameRate;
            }
        } else if (const auto seconds =
                       parser.returnLookahead() ? Parser::leadingFloat(*parser.returnLookahead()) : std::nullopt) {
            parser.matchAny();
            time = *seconds;
        }
    };
    const auto readLine = [&] {
        std::string line = parser.returnLine();
        if (line.size() > kLongestEventLine)
            line.resize(kLongestEventLine);
        parser.matchLine();
        // A brace on a line of its own is structure, not an event.
        if (line != "{" && line != "}")
            addEvent(time, follower, std::move(line));
    };
    while (!parser.atEnd()) {
        if (parser.matchString("at")) {
            readTime();
        } else if (parser.matchString("with")) {
            const std::string block = parser.returnLookahead().value_or("");
            parser.matchAny();
            // An unknown name leaves the follower as it was, so after a closed block the lines of
            // such a block belong to no follower.
            if (MotionFollower* found = findFollowerNoCase(block))
                follower = found;
            if (!parser.matchString("{"))
                continue;
            while (!parser.atEnd() && !parser.matchString("}")) {
                // Blocks do not nest: a "with" line inside one is passed over whole, and the lines
                // after it stay with the outer follower.
                if (parser.matchString("at"))
                    readTime();
                else if (equalsIgnoringCase(*parser.returnLookahead(), "with"))
                    parser.matchLine();
                else
                    readLine();
            }
            follower = nullptr;
        } else {
            readLine();
        }
    }
}

void NIS::addEvent(float time, MotionFollower* node, std::string line) {
    // upper_bound puts a new event behind those of the same time, so events of one time run in the
    // order of the script. Both runDueEvents() and seek() rely on the list being sorted.
    const auto later = std::upper_bound(m_events.begin(), m_events.end(), time,
                                        [](float t, const NISEvent& event) { return t < event.time; });
    m_events.insert(later, {time, std::move(line), node});
}

void NIS::setInfo(float frameRate, int startFrame, int endFrame) {
    m_frameRate = frameRate;
    m_startFrame = startFrame;
    m_endFrame = endFrame;
    // The end frame counts too: frames 0 to 89 at 30 a second last 3 seconds. Working in double
    // keeps the subtraction from overflowing an int.
    m_duration = static_cast<float>(static_cast<double>(endFrame) - startFrame + 1) / frameRate;
}

void NIS::addCurve(std::string name, std::unique_ptr<NURBSCurve> curve) {
    // The map takes the raw pointer before the move gives the curve to the list. A repeated name
    // redirects the look-up only, so pointers to the earlier curve stay good.
    m_curveNames[name] = curve.get();
    m_curves.push_back(std::move(curve));
}

void NIS::addPath(std::string name, std::unique_ptr<MotionPath> path) {
    m_pathNames[name] = path.get();
    m_paths.push_back(std::move(path));
}

void NIS::addLeader(std::unique_ptr<MotionLeader> leader) {
    m_leaders.push_back(std::move(leader));
}

void NIS::addFollower(std::unique_ptr<MotionFollower> follower) {
    m_followers.push_back(std::move(follower));
}

void NIS::addCamera(std::unique_ptr<MotionCamera> camera) {
    m_cameras.push_back(std::move(camera));
}

MotionFollower* NIS::findFollower(std::string_view name) const {
    return findNamed(m_followers, name);
}

MotionFollower* NIS::findFollowerNoCase(std::string_view name) const {
    for (auto node = m_followers.rbegin(); node != m_followers.rend(); ++node) {
        if (equalsIgnoringCase((*node)->name(), name))
            return node->get();
    }
    return nullptr;
}

MotionLeader* NIS::findLeader(std::string_view name) const {
    return findNamed(m_leaders, name);
}

MotionCamera* NIS::findCamera(std::string_view name) const {
    return findNamed(m_cameras, name);
}

MotionPath* NIS::findPath(std::string_view name) const {
    const auto found = m_pathNames.find(name);
    return found != m_pathNames.end() ? found->second : nullptr;
}

NURBSCurve* NIS::findCurve(std::string_view name) const {
    const auto found = m_curveNames.find(name);
    return found != m_curveNames.end() ? found->second : nullptr;
}

// Playing

void NIS::play(const vector3& origin, const matrix3& orientation, float gameFov) {
    // Everything that an earlier play left in the clock, the outro and the event position is reset
    // before any node or event can read it.
    m_script->resetEnding();
    m_time = 0.0f;
    m_renderTime = 0.0f;
    m_gameFov = gameFov;
    m_nextEvent = 0;
    m_origin = origin;
    m_orientation = orientation;
    m_outroFovFrom = 0.0f;
    m_outroFov = 0.0f;
    m_universeHidden = false;
    m_keepCinematicAtEnd = false;
    // With the outro at the largest float, advance() goes on returning true until an event starts
    // the outro.
    m_outroStart = kFloatMax;
    m_outroEnd = kFloatMax;
    for (const auto& leader : m_leaders)
        leader->createSob();
    for (const auto& follower : m_followers)
        follower->createSob(m_view);
    // The first camera of the file opens the cinematic, unless an event at its start says otherwise.
    m_currentCamera = m_cameras.empty() ? nullptr : m_cameras.front().get();
    m_transition = NISTransition{};
    // A fade of no length on the opening camera is the default. The events at time zero run before
    // the transition starts, so a cut, blend or fade among them can still replace it.
    m_transition.setFade(m_currentCamera, 0.0f, 0.0f, 0.0f);
    evaluateNodes(0.0f);
    runDueEvents(0.0f);
    m_transition.start(m_view);
}

bool NIS::advance(float dt) {
    if (m_paused)
        return true;
    // While the transition reports that it is busy, the clock, the nodes and the events all wait.
    if (m_transition.update(dt, m_view))
        return true;
    m_time += dt;
    // Nodes move before the events run, so that an event finds the objects where they belong at
    // this time.
    evaluateNodes(m_time);
    runDueEvents(m_time);
    return m_time <= m_outroEnd;
}

void NIS::updateView() {
    if (m_paused)
        return;
    m_renderTime = m_time + (m_view ? m_view->renderOffset() : 0.0f);
    if (m_transition.isActive())
        return;
    for (const auto& leader : m_leaders)
        leader->refreshInterpolation(m_view);
    for (const auto& follower : m_followers)
        follower->refreshInterpolation(m_view);
    for (const auto& camera : m_cameras)
        camera->update(m_renderTime);
    if (m_renderTime > m_outroStart) {
        const float span = m_outroEnd - m_outroStart;
        // The field of view slides from the camera's to the game's: with an outro from 10 to 12
        // seconds, 0.5 to 1.0 gives 0.75 at 11. An outro of no length jumps straight to the end
        // value.
        const float e = span > 0.0f ? std::clamp((m_renderTime - m_outroStart) / span, 0.0f, 1.0f) : 1.0f;
        m_outroFov = m_outroFovFrom + (m_gameFov - m_outroFovFrom) * e;
    }
}

void NIS::evaluateNodes(float time) {
    // Leaders go first because followers are placed in their leader's frame.
    for (const auto& leader : m_leaders)
        leader->place(time, m_origin, m_orientation);
    for (const auto& follower : m_followers)
        follower->place(time, m_origin, m_orientation, m_view);
}

void NIS::runDueEvents(float time) {
    while (m_nextEvent < m_events.size() && time >= m_events[m_nextEvent].time)
        runEvent(m_events[m_nextEvent++]);
}

void NIS::runEvent(const NISEvent& event) {
    // The object is looked up at the moment of the event, and the script gets null when there is
    // no follower or no live object.
    m_script->runEvent(event.node, event.node ? event.node->getSob() : nullptr, event.line, event.time);
}

// Jumps the clock without replaying what is passed over: from 2 to 8 seconds, an event at 5 does
// not run, while one at exactly 8 does. Jumping back makes later events due again. A time that is
// not finite counts as zero.
void NIS::seek(float time) {
    const float t = std::clamp(std::isfinite(time) ? time : 0.0f, 0.0f, std::max(m_duration, 0.0f));
    // What is due at the new time has not run yet; what lies before it stays as it was.
    m_nextEvent = static_cast<std::size_t>(
        std::lower_bound(m_events.begin(), m_events.end(), t, [](const NISEvent& e, float at) { return e.time < at; }) -
        m_events.begin());
    // Starting over takes in events with a time below zero as well, which the search would leave
    // out.
    if (t == 0.0f)
        m_nextEvent = 0;
    m_time = t;
    evaluateNodes(t);
    runDueEvents(t);
}

bool NIS::isEnding() const {
    return m_script->isEnding();
}

// Plays the rest of the event list at once, so the game ends up with the effects of the remaining
// events. While m_skipping is set, speech and new visual effects are suppressed.
bool NIS::skip() {
    if (m_script->isEnding())
        return false;
    m_skipping = true;
    for (const auto& follower : m_followers) {
        // Running effects are removed and a hyperspace jump under way is completed first, since no
        // time will pass for them to finish.
        follower->destroyEffects(m_view);
        if (const Ship* ship = follower->getSob() ? follower->getSob()->asShip() : nullptr) {
            const Squadron* squadron = ship->getSquadron();
            if (auto* jump = squadron ? dynamic_cast<HyperSpaceBaseCommand*>(squadron->getActiveCommand()) : nullptr)
                jump->completeEffect();
        }
    }
    while (m_nextEvent < m_events.size()) {
        const NISEvent& event = m_events[m_nextEvent++];
        // The nodes are placed again only when the time moves forward; events that share a time
        // share one placement.
        if (event.time > m_time) {
            m_time = event.time;
            evaluateNodes(m_time);
        }
        runEvent(event);
        // Events behind the one that begins the ending are left to the normal clock.
        if (m_script->isEnding())
            break;
    }
    m_skipping = false;
    return true;
}

bool NIS::computeCamera(float& fov, matrix4& view) {
    if (!m_currentCamera || !m_currentCamera->eye())
        return false;
    if (m_transition.isActive())
        return m_transition.cameraView(fov, view);
    const vector3 eye = m_currentCamera->eyePosition(m_view);
    vector3 target;
    if (m_currentCamera->targetPosition(m_view, target)) {
        // The heading runs from the target to the eye, because the camera looks along its negative
        // z axis. When both coincide there is no direction, and the z axis stands in.
        const vector3 back = eye - target;
        const matrix3 rotation = orientationFromHeading(back.lengthSq() > 0.0f ? back : vector3{0, 0, 1}).transposed();
        view = viewMatrix(rotation, eye);
    } else {
        view = matrix4::fromMatrix3(m_currentCamera->lookOrientation(m_view), eye).inverted();
    }
    // Zero means that the outro has not yet set a field of view, so the camera's own applies.
    fov = m_outroFov > 0.0f ? m_outroFov : m_currentCamera->fieldOfView();
    return true;
}

void NIS::finish() {
    for (const auto& follower : m_followers) {
        if (follower->hasFlag(FollowerFlags::RemainAtEnd))
            handOver(*follower);
        else
            follower->releaseSob();
    }
    for (const auto& leader : m_leaders)
        leader->releaseSob();
    // Undone only if this cinematic hid the universe and no event has shown it since.
    if (m_universeHidden)
        hideUniverse(false);
    Universe::instance().setNISHold(false);
}

// Makes a cinematic object an ordinary one of the game. The pointer is fetched before the follower
// forgets the object, and from then on releaseSob() can no longer take it away. An object that is
// not a ship in a squadron is done once its cinematic marks are cleared.
void NIS::handOver(MotionFollower& follower) {
    Sob* sob = follower.getSob();
    follower.forgetSob();
    if (!sob)
        return;
    sob->setQuietDeath(false);
    sob->setAlwaysInRenderList(false);
    sob->setLocalFlags(SobLocalFlag::InCinematic, false);
    Ship* ship = sob->asShip();
    Squadron* squadron = ship ? ship->getSquadron() : nullptr;
    if (!squadron)
        return;
    SOBGroupManager& groups = Universe::instance().getSOBGroupManager();
    if (!follower.remainTarget().empty()) {
        if (SOBGroup* group = groups.findOrCreate(follower.remainTarget()))
            group->addSquadron(squadron);
    }
    for (const auto& formation : squadron->getFormations()) {
        formation->snapToLeadShip(true);
        formation->stopAtCurrentPosition();
    }
    ship->setControllerFlag(true);
    ship->setAbilityActive(AB_Steering, true);
    if (m_view)
        m_view->setEngineGlowManual(*ship, true);
    squadron->setTactics(TacticsType::Defensive);
    std::optional<vector3> destination;
    if (follower.hasFlag(FollowerFlags::KeepMovingAtEnd)) {
        // A group of the target name wins over a volume of that name. If neither exists, the
        // squadron idles where it is.
        if (const SOBGroup* group = groups.find(follower.keepMovingTarget()))
            destination = group->getAveragePosition();
        else if (const Volume* volume = Universe::instance().findVolumeByName(follower.keepMovingTarget()))
            destination = volume->getPosition();
    }
    if (destination)
        squadron->move(*destination, false, CommandOrigin::Script);
    else
        squadron->idle(CommandOrigin::Script);
}

// What the events call

void NIS::startOutro(float seconds) {
    // A negative or non-finite length becomes zero. Even then the step that starts the outro still
    // returns true from advance(), because the clock has not passed the end; the next step that
    // moves it returns false.
    const float duration = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    m_outroStart = m_time;
    m_outroEnd = m_time + duration;
    m_outroFovFrom = m_currentCamera ? m_currentCamera->fieldOfView() : m_gameFov;
}

void NIS::nisOut(float seconds) {
    startOutro(seconds);
    m_keepCinematicAtEnd = true;
}

void NIS::wideScreenOut(float seconds) {
    startOutro(seconds);
    m_keepCinematicAtEnd = false;
    if (m_view)
        m_view->letterboxOff(seconds);
}

void NIS::hideUniverse(bool on) {
    // Remembered so that finish() can bring the universe back.
    m_universeHidden = on;
    Universe::instance().setHiddenWhere(hiddenWithTheUniverse, on);
}

void NIS::focus() {
    Selection sobs;
    for (const auto& follower : m_followers) {
        if (Sob* sob = follower->getSob(); sob && follower->hasFlag(FollowerFlags::FocusAtEnd))
            sobs.add(sob);
    }
    // With no marked object alive, a focus set earlier stays in place.
    if (!sobs.empty())
        m_transition.setFocusSelection(sobs);
}

void NIS::cameraCut(std::string_view camera) {
    // An unknown name keeps the camera that is running.
    if (MotionCamera* found = findCamera(camera))
        m_currentCamera = found;
}

void NIS::cameraBlendIn(std::string_view camera, float seconds) {
    MotionCamera* found = findCamera(camera);
    if (found)
        m_currentCamera = found;
    m_transition.setBlend(found, std::isfinite(seconds) ? seconds : 0.0f);
}

void NIS::cameraFadeIn(std::string_view camera, float fadeOut, float hold, float fadeIn) {
    MotionCamera* found = findCamera(camera);
    if (found)
        m_currentCamera = found;
    const auto time = [](float t) { return std::isfinite(t) ? std::max(t, 0.0f) : 0.0f; };
    m_transition.setFade(found, time(fadeOut), time(hold), time(fadeIn));
}

void NIS::setSmpteDisplay(std::unique_ptr<TimecodeText> display) {
    m_smpteDisplay = std::move(display);
}

void NIS::speechSetDir(std::string_view folder) {
    // The folder "intro" gives "data:sound/speech/nis/intro/"; later speech events look there.
    m_speechFolder = kSpeechFolder + std::string(folder) + "/";
}

void NIS::speechEvent(std::string_view name, float seconds) {
    if (!m_skipping && m_view && !name.empty())
        m_view->speak(m_speechFolder, name, seconds);
}

void NIS::triggerEffect(MotionFollower* node, float scale) {
    if (m_skipping || !node || !m_view)
        return;
    const Sob* sob = node->getSob();
    // Without a live object the effect starts at the world's origin, unrotated.
    const matrix4 placement =
        sob ? matrix4::fromMatrix3(node->sobOrientation(m_view), node->sobPosition(m_view)) : matrix4::identity();
    // Zero from the view means that no effect started, so there is nothing for the follower to
    // keep and stop later.
    if (const std::uint32_t effect = m_view->startEffect(node->sobTypeName(), placement, scale))
        node->addEffect(effect, m_view);
}
