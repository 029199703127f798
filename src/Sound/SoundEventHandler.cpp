#include "Sound/SoundEventHandler.h"

#include "Command/Command.h"
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/Player.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Missile.h"
#include "Ship/Ship.h"
#include "Ship/WeaponFire/WeaponFireStatic.h"
#include "Sim/GameEvents.h"
#include "Sim/SoundPatchID.h"
#include "Sim/Universe.h"
#include "Sim/ViewEvents.h"
#include "Sob/SobFlags.h"
#include "Sob/Visibility.h"
#include "Sound/PatchHandle.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view kChatterFile = "data:sound/speech/chatter.lua";
/// Ships whose bounding radius reaches this break up with the capital ships' explosion.
constexpr float kCapitalRadius = 120.0f;
/// What a missile or a mine sounds like as it sets off, unless its type's "fire_sfx" names another sound.
constexpr std::string_view kMissileLaunch = "sfx/etg/missile_launch";
constexpr std::string_view kMineLaunch = "sfx/etg/mine_drop";
constexpr std::string_view kDock = "sfx/dock";
constexpr std::string_view kLaunch = "sfx/launch";
constexpr std::string_view kHarvest = "sfx/harvest";
constexpr std::string_view kHyperspaceIn = "sfx/hyperspace_in";
constexpr std::string_view kHyperspaceOut = "sfx/hyperspace_out";
constexpr std::string_view kCapitalExplosion = "sfx/explosion_capital";
constexpr std::string_view kSmallExplosion = "sfx/explosion_small";
constexpr std::string_view kObjectiveAlert = "sfx/ui_alert";
/// Loaded as a game starts, so that the level's samples are decoded with theirs.
constexpr std::string_view kEventPatches[] = {kMissileLaunch,  kMineLaunch,    kDock,          kLaunch,
                                              kHarvest,        kHyperspaceIn,  kHyperspaceOut, kCapitalExplosion,
                                              kSmallExplosion, kObjectiveAlert};

std::unique_ptr<SoundEventHandler> s_instance;

Player* localPlayer() {
    return Universe::exists() ? Universe::instance().getLocalPlayer() : nullptr;
}

bool isSeen(const Sob* sob) {
    const Player* local = localPlayer();
    return sob && (!local || sob->getVisibility().isSeenBy(local->getIndex()));
}

void playAt(const PatchHandle& patch, const Sob* where, SoundManager::Fight fight = SoundManager::Fight::Yes) {
    if (SoundManager* sound = SoundManager::instance(); sound && isSeen(where))
        sound->play3D(patch, where->getPosition(), false, fight);
}

/// The patches that events play by name, loaded once, a miss traced once.
const PatchHandle& eventPatch(std::string_view patch) {
    static std::map<std::string, PatchHandle, std::less<>> patches;
    auto found = patches.find(patch);
    if (found == patches.end())
        found = patches.emplace(std::string(patch), PatchHandle(patch)).first;
    return found->second;
}

void playAt(std::string_view patch, const Sob* where, SoundManager::Fight fight = SoundManager::Fight::Yes) {
    playAt(eventPatch(patch), where, fight);
}

const Sob* leadShip(const Squadron* squadron) {
    if (!squadron || squadron->getShips().empty())
        return nullptr;
    return squadron->getShips()[0];
}

const Squadron* squadronOf(const SobID& ship) {
    const Ship* found = ship.getShip();
    return found ? found->getSquadron() : nullptr;
}

/// Whether the fleet may speak of an event: of a command, a dock or a launch only when the player ordered it, by an
/// order or from the launch window. The game docks a starting fleet into its mothership and lets it out again, a hold
/// lets out what it built or repaired, a collector goes home to unload, a script moves its ships: none of that was
/// ordered, and the fleet keeps quiet about it. Every other event may be spoken of.
bool answersAnOrder(const GameEventSys::Event& event) {
    using enum GameEventKind;
    const Squadron* squadron = nullptr;
    switch (event.kind) {
    case CommandGiven: squadron = event.as<GameEvent_CommandGiven>()->squadron; break;
    case ShipDocked: squadron = squadronOf(event.as<GameEvent_ShipDocked>()->ship); break;
    case ShipLaunched: squadron = squadronOf(event.as<GameEvent_ShipLaunched>()->ship); break;
    default: return true;
    }
    const Command* command = squadron ? squadron->getActiveCommand() : nullptr;
    return command && command->getOrigin() == CommandOrigin::Player;
}

/// Whether a ship's docking was there to be seen. The fleet that the game places as it begins, and the ships that a
/// level puts into their carriers then, are docked before the first step, when nothing has been shown yet: no ship
/// flew in, and no clank is heard for it. A ship that flies into a hold docks in a later step, and one that a hold
/// builds comes out of a build that took time. A squadron that a script or a carried fleet takes into a hold at once
/// vanishes from where it was without flying in, whenever that happens, and is not heard either.
bool dockWasSeen(const GameEvent_ShipDocked& docked) {
    return docked.arrival != DockArrival::PutInside &&
           (!Universe::exists() || Universe::instance().getFrameCount() > 0);
}

/// The line kind that an event of the local player's may speak; empty for none.
std::string_view chatterKind(const GameEventSys::Event& event) {
    using enum GameEventKind;
    switch (event.kind) {
    case Combat:
        switch (event.as<GameEvent_Combat>()->combatKind) {
        case GameEvent_Combat::UnderFire:
        case GameEvent_Combat::FirstAttacked: return "UnderAttack";
        case GameEvent_Combat::AttackedFromBehind:
        case GameEvent_Combat::AttackedFromSide: return "Flanked";
        case GameEvent_Combat::Damaged:
        case GameEvent_Combat::HeavilyDamaged:
        case GameEvent_Combat::HealthLow: return "Damaged";
        case GameEvent_Combat::HealthCritical: return "Critical";
        case GameEvent_Combat::NoTargetsLeft: return "TargetsDestroyed";
        case GameEvent_Combat::HitByMine: return "MineHit";
        case GameEvent_Combat::LastShipLeft: return "LastShip";
        default: return {};
        }
    // A launch is answered with its own line as it is ordered: an acknowledgement there would take the gap between
    // two lines and leave "Launching." unsaid as the first ships come out. Those do not say it again within its
    // interval.
    case CommandGiven:
        return event.as<GameEvent_CommandGiven>()->commandType == CommandType::Launch ? "Launched" : "Acknowledged";
    case ShipDocked: return "Docked";
    case ShipLaunched: return "Launched";
    case ResourceCollection: {
        const auto state = event.as<GameEvent_ResourceCollection>()->state;
        return state == GameEvent_ResourceCollection::NothingLeft ||
                       state == GameEvent_ResourceCollection::ExhaustedNoOther
                   ? "ResourcesDepleted"
                   : std::string_view{};
    }
    case HyperspaceStatus:
        switch (event.as<GameEvent_HyperspaceStatus>()->status) {
        case GameEvent_HyperspaceStatus::Entering: return "HyperspaceEntering";
        case GameEvent_HyperspaceStatus::Arrived: return "HyperspaceArrived";
        case GameEvent_HyperspaceStatus::Inhibited: return "HyperspaceInhibited";
        default: return {};
        }
    case BuildUnitComplete: return "ConstructionComplete";
    case Research:
        return event.as<GameEvent_Research>()->state == GameEvent_Research::Completed ? "ResearchComplete"
                                                                                      : std::string_view{};
    case ShipRemoved:
        return event.as<GameEvent_ShipRemoved>()->reason == KillReason::Weapon ? "ShipLost" : std::string_view{};
    case ShipCaptured: return "ShipCaptured";
    case SpecialSpeech:
        return event.as<GameEvent_SpecialSpeech>()->speech == GameEvent_SpecialSpeech::MissileIncoming
                   ? "MissileIncoming"
                   : std::string_view{};
    default: return {};
    }
}

}  // namespace

SoundEventHandler::SoundEventHandler() {
    m_random.seed(static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
}

SoundEventHandler::~SoundEventHandler() {
    if (m_listening && GameEventSys::instance())
        GameEventSys::instance()->removeListener(this);
}

bool SoundEventHandler::startup() {
    s_instance = std::make_unique<SoundEventHandler>();
    if (const SoundManager* sound = SoundManager::instance(); sound && sound->hasDevice())
        for (const std::string_view patch : kEventPatches)
            eventPatch(patch);
    if (const std::optional<std::string> text = FilePath::ReadTextFile(std::string(kChatterFile)))
        s_instance->loadChatter(kChatterFile, *text);
    else
        dbTracef("No battle chatter: %s is missing", std::string(kChatterFile).c_str());
    if (GameEventSys* events = GameEventSys::instance()) {
        // The simulation's news and the launches of missiles: all that effectsFor() and chatterFor() act on. Not the
        // shots, hits and animation states that a battle raises by the thousand: the view plays their sounds with the
        // shots' effects and the models' animations.
        events->addListener(s_instance.get(), GameEventSys::Interest::range(GameEventKind::BuildUnitStart,
                                                                            GameEventKind::PlayerNameChanged) |
                                                  GameEventSys::Interest::of({GameEventKind::MissileLaunched}));
        s_instance->m_listening = true;
    }
    return true;
}

bool SoundEventHandler::shutdown() {
    s_instance.reset();
    return true;
}

SoundEventHandler* SoundEventHandler::instance() {
    return s_instance.get();
}

bool SoundEventHandler::loadChatter(std::string_view name, std::string_view text) {
    m_chatter.clear();
    Scriptory lua{"Chatter", Scriptory::kDataBudget};
    if (!lua.RunBuffer(text, name))
        return false;
    const auto table = lua.Enter("chatter");
    if (!table) {
        dbTracef("%.*s sets no table 'chatter'", static_cast<int>(name.size()), name.data());
        return false;
    }
    lua.ForEachTable([&](const std::string& kind) {
        Chatter entry;
        entry.chance = std::clamp(lua.GetOr("chance", entry.chance), 0.0f, 1.0f);
        entry.interval = std::max(lua.GetOr("interval", entry.interval), 0.0f);
        std::vector<std::string> lines;
        lua.Get("lines", lines);
        for (std::string& line : lines) {
            if (FilePath::IsPlainFileName(line))
                entry.lines.push_back(std::move(line));
            else
                dbTracef("%.*s: chatter line %s is no plain file name", static_cast<int>(name.size()), name.data(),
                         line.c_str());
        }
        if (!entry.lines.empty())
            m_chatter[kind] = std::move(entry);
    });
    return true;
}

double SoundEventHandler::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

std::string SoundEventHandler::speak(std::string_view kind, double now) {
    const auto found = m_chatter.find(kind);
    if (found == m_chatter.end() || now - m_lastLine < kChatterGap)
        return {};
    const Chatter& entry = found->second;
    if (const auto last = m_lastSpoken.find(kind); last != m_lastSpoken.end() && now - last->second < entry.interval)
        return {};
    const float chance = entry.chance * static_cast<float>(std::max(m_chatterFrequency, 0)) / kNormalChatterFrequency;
    if (m_random.randFloat() >= chance)
        return {};
    const std::string& line = entry.lines[m_random.randRange(0, static_cast<std::uint32_t>(entry.lines.size() - 1))];
    SoundManager* sound = SoundManager::instance();
    if (!sound || sound->playActorSpeech(line, kFleetFolder) == kNoSoundChannel)
        return {};
    m_lastLine = now;
    m_lastSpoken.insert_or_assign(std::string(kind), now);
    return line;
}

void SoundEventHandler::onEvent(const GameEventSys::Event& event) {
    effectsFor(event);
    chatterFor(event);
}

void SoundEventHandler::chatterFor(const GameEventSys::Event& event) {
    const Player* local = localPlayer();
    if (!local || event.player != local)
        return;
    if (const std::string_view kind = chatterKind(event); !kind.empty() && answersAnOrder(event))
        speak(kind, now());
}

void SoundEventHandler::effectsFor(const GameEventSys::Event& event) {
    using enum GameEventKind;
    switch (event.kind) {
    case MissileLaunched: {
        const auto* launched = event.as<GameEvent_MissileLaunched>();
        const WeaponFireEffect* fire = launched->look ? &launched->look->getEffect(WeaponFireMoment::Fire) : nullptr;
        if (fire && fire->sound != SoundPatchID::None)
            return playAt(soundPatch(fire->sound), launched->missile);
        return playAt(launched->missile->isMine() ? kMineLaunch : kMissileLaunch, launched->missile);
    }
    case ShipDocked:
        if (const auto* docked = event.as<GameEvent_ShipDocked>(); dockWasSeen(*docked))
            playAt(kDock, docked->carrier.get(), SoundManager::Fight::No);
        return;
    case ShipLaunched:
        return playAt(kLaunch, event.as<GameEvent_ShipLaunched>()->carrier.get(), SoundManager::Fight::No);
    case ResourceCollection:
        if (const auto* harvest = event.as<GameEvent_ResourceCollection>();
            harvest->state == GameEvent_ResourceCollection::DroppedOff ||
            harvest->state == GameEvent_ResourceCollection::Full)
            playAt(kHarvest, harvest->ship, SoundManager::Fight::No);
        return;
    case HyperspaceStatus: {
        const auto* jump = event.as<GameEvent_HyperspaceStatus>();
        if (jump->status == GameEvent_HyperspaceStatus::Entering ||
            jump->status == GameEvent_HyperspaceStatus::EnteringGate)
            playAt(kHyperspaceIn, leadShip(jump->squadron), SoundManager::Fight::No);
        else if (jump->status == GameEvent_HyperspaceStatus::Arrived)
            playAt(kHyperspaceOut, leadShip(jump->squadron), SoundManager::Fight::No);
        return;
    }
    case ShipRemoved:
        if (const auto* removed = event.as<GameEvent_ShipRemoved>(); removed->reason == KillReason::Weapon)
            playAt(removed->ship->getBoundingRadius() >= kCapitalRadius ? kCapitalExplosion : kSmallExplosion,
                   removed->ship);
        return;
    case Objectives:
        if (SoundManager* sound = SoundManager::instance())
            sound->play2D(eventPatch(kObjectiveAlert));
        return;
    default: return;
    }
}
