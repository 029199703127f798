/*
 * Moves a player's options between a Lua state, four plain structs and the running game. For each
 * struct a constant table pairs Lua keys with member pointers and drives both reading and writing,
 * so the two directions use the same names; antiAliasing alone is handled beside its table. Key
 * bindings bypass the structs and go straight between Lua and the application's own bindings.
 * read() therefore already changes the application's keys, while the stored values reach sound,
 * interface and graphics only through apply(), and the window settings through
 * applyScreenResolution().
 */
#include "App/Profile/ProfileOptions.h"

#include "App/AppObj.h"
#include "App/Render/Display.h"
#include "App/Session/GameObj.h"
#include "BattleScar/BattleScarManager.h"
#include "FX/FXManager.h"
#include "MainUI/KeyBindings.h"
#include "MainUI/MainUI.h"
#include "MainUI/OrderFeedbackManager.h"
#include "Math/Scalar.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Scriptory/Scriptory.h"
#include "SimVis/DetailOptions.h"
#include "SimVis/NavLightManager.h"
#include "Sound/SoundEventHandler.h"
#include "Sound/SoundManager.h"
#include "UI/UISoundMap.h"

#include <algorithm>
#include <variant>

namespace {

/// One table of the profile's `Options`, and the member that each of its keys fills.
template <class Options, std::size_t KeyCount>
struct OptionTable {
    // The variant lets float, int and bool members share one array; std::visit recovers the
    // member's real type, which picks the matching Lua getter on reading.
    struct Field {
        const char* key;
        std::variant<float Options::*, int Options::*, bool Options::*> member;
    };

    const char* name;
    Field fields[KeyCount];

    // Stops at the first key that cannot be read, so the members listed before it already hold new
    // values when this returns false. A caller that needs the old options must keep its own copy.
    bool read(Scriptory& lua, Options& options) const {
        const auto table = lua.Enter(name);
        return std::ranges::all_of(fields, [&](const Field& field) {
            return std::visit([&](auto member) { return lua.Get(field.key, options.*member); }, field.member);
        });
    }

    // Values of all three types go through SetNumber, so a bool is stored as a number too.
    void write(Scriptory& lua, const Options& options) const {
        const auto table = lua.EnterOrCreate(name);
        for (const Field& field : fields)
            std::visit([&](auto member) { lua.SetNumber(field.key, options.*member); }, field.member);
    }
};

// The count in the template argument must match the rows. One row too many does not compile, but a
// count that is too high compiles and leaves a last row with a null key, which read and write
// would then pass to Lua.
constexpr OptionTable<AudioOptions, 9> kAudioTable{"AudioOptions",
                                                   {
                                                       {"sfxVolume", &AudioOptions::sfxVolume},
                                                       {"speechVolume", &AudioOptions::speechVolume},
                                                       {"musicVolume", &AudioOptions::musicVolume},
                                                       {"uiVolume", &AudioOptions::uiVolume},
                                                       {"sfxChannels", &AudioOptions::sfxChannels},
                                                       {"soundQuality", &AudioOptions::soundQuality},
                                                       {"enableBattleChatter", &AudioOptions::enableBattleChatter},
                                                       {"enableSelectionSpeech", &AudioOptions::enableSelectionSpeech},
                                                       {"voiceFrequency", &AudioOptions::voiceFrequency},
                                                   }};

constexpr OptionTable<VideoOptions, 7> kVideoTable{"VideoOptions",
                                                   {
                                                       {"screenResolutionW", &VideoOptions::screenResolutionW},
                                                       {"screenResolutionH", &VideoOptions::screenResolutionH},
                                                       {"textureQuality", &VideoOptions::textureQuality},
                                                       {"anisotropicFiltering", &VideoOptions::anisotropicFiltering},
                                                       {"minLOD", &VideoOptions::minLOD},
                                                       {"maxLOD", &VideoOptions::maxLOD},
                                                       {"enableVsync", &VideoOptions::enableVsync},
                                                   }};

constexpr OptionTable<GameplayOptions, 6> kGameplayTable{
    "GameplayOptions",
    {
        {"enableNLIPS", &GameplayOptions::enableNLIPS},
        {"enablePan", &GameplayOptions::enablePan},
        {"enableMilitary", &GameplayOptions::enableMilitary},
        {"enableRightClickMenu", &GameplayOptions::enableRightClickMenu},
        {"orderFeedbackDelay", &GameplayOptions::orderFeedbackDelay},
        {"mouseSensitivity", &GameplayOptions::mouseSensitivity},
    }};

constexpr OptionTable<FXOptions, 8> kFXTable{"FXOptions",
                                             {
                                                 {"shadows", &FXOptions::shadows},
                                                 {"distanceFog", &FXOptions::distanceFog},
                                                 {"damageFX", &FXOptions::damageFX},
                                                 {"weaponFX", &FXOptions::weaponFX},
                                                 {"hyperspaceQuality", &FXOptions::hyperspaceQuality},
                                                 {"lightLOD", &FXOptions::lightLOD},
                                                 {"goblins", &FXOptions::goblins},
                                                 {"autoLOD", &FXOptions::autoLOD},
                                             }};

/// Newer than the profiles of earlier versions, so a profile may lack it without losing its other options.
constexpr const char* kAntiAliasingKey = "antiAliasing";

constexpr const char* kControlsTable = "ControlsOptions";
constexpr const char* kKeysTable = "keys";

/// The values of FXOptions::lightLOD.
enum LightDetail { MajorLights = 1, AllLights = 2, AllAndNavLights = 3 };

/// The effects manager's light level, where -1 allows no light effects.
int lightLevel(int lightLOD) {
    // 2 and 3 both give level 1, since the navigation lights that set them apart are switched
    // separately in applyGraphics; 1 gives 0, and 0 or an unknown value gives -1.
    if (lightLOD == AllLights || lightLOD == AllAndNavLights)
        return 1;
    return lightLOD == MajorLights ? 0 : -1;
}

}  // namespace

bool ProfileOptions::read(Scriptory& lua) {
    // All five tables are checked before anything is assigned, so a profile that lacks a whole
    // table leaves the options and the key bindings untouched. A missing key is found only later,
    // halfway through the reading.
    for (const char* table : {kAudioTable.name, kVideoTable.name, kGameplayTable.name, kControlsTable, kFXTable.name})
        if (lua.GetType(table) != LuaType::Table)
            return false;
    if (!kAudioTable.read(lua, m_audio) || !kVideoTable.read(lua, m_video) || !kGameplayTable.read(lua, m_gameplay))
        return false;
    // Follows the required video keys and has no say in the result.
    readOptionalVideoOptions(lua);
    readKeyBindings(lua);
    // The key bindings have been taken over by now, even if a missing effects key makes the whole
    // read return false.
    return kFXTable.read(lua, m_fx);
}

void ProfileOptions::write(Scriptory& lua) const {
    kAudioTable.write(lua, m_audio);
    kVideoTable.write(lua, m_video);
    {
        // The block ends the stay in the video table before the gameplay table is written; without
        // it GameplayOptions would be created inside VideoOptions, where read() does not look.
        const auto video = lua.EnterOrCreate(kVideoTable.name);
        lua.SetNumber(kAntiAliasingKey, m_video.antiAliasing);
    }
    kGameplayTable.write(lua, m_gameplay);
    writeKeyBindings(lua);
    kFXTable.write(lua, m_fx);
}

void ProfileOptions::readOptionalVideoOptions(Scriptory& lua) {
    const auto video = lua.Enter(kVideoTable.name);
    // The result is dropped on purpose: when the key is absent, the member keeps the value it had,
    // which is 4 in a fresh object.
    lua.Get(kAntiAliasingKey, m_video.antiAliasing);
}

void ProfileOptions::readKeyBindings(Scriptory& lua) {
    const auto controls = lua.Enter(kControlsTable);
    // Without a table of keys the application's current bindings stay exactly as they are.
    if (!lua.DoesExist(kKeysTable))
        return;
    // Holds only what the profile lists, apart from the application's bindings, so that the two
    // can be compared before they are joined.
    KeyBindings changed;
    changed.loadTable(lua, kKeysTable);
    AppObj::i()->applyKeyBindings();
    // A key that the player gave an action stays that action's where the game has since bound it to another by
    // default: the other is left without a key in this profile, as the options screen never puts two on one key.
    KeyBindings& bindings = AppObj::i()->getKeyBinding();
    // Conflicts are cleared before the player's keys come in. If the profile gives F to one action
    // and the game gives F to another, the other loses F here and the merge then gives it to the
    // first.
    bindings.unbindKeysTakenBy(changed);
    bindings.merge(changed);
}

// Stores only the bindings that differ from the game's key binding file. An action the player
// never changed is left out, so it follows the file when its default key changes.
void ProfileOptions::writeKeyBindings(Scriptory& lua) {
    const auto controls = lua.EnterOrCreate(kControlsTable);
    // Entries of an earlier save must go first: with five saved before and two now, numbers 3 to 5
    // would otherwise survive and be loaded again.
    lua.ClearVariable(kKeysTable);
    const auto keys = lua.EnterOrCreate(kKeysTable);
    int written = 0;
    for (const KeyBinding& binding : AppObj::i()->getKeyBinding()) {
        // A command that the file does not know has no standard to compare with, so it is written
        // whatever its keys are.
        const KeyBinding* standard = AppObj::i()->getKeyBindingFile().find(binding.m_commandId);
        if (standard && standard->equalKeys(binding.getKeys()))
            continue;
        // The number rises only for bindings that are written, so the entries run 1, 2, 3 without
        // gaps however many are skipped.
        const auto entry = lua.EnterOrCreate(++written);
        binding.write(lua);
    }
}

// Can be called with or without a game in progress. Outside a game the gameplay options are passed
// over, so they take effect only when apply() is called again once a game exists.
bool ProfileOptions::apply() const {
    applyAudio();
    if (GameObj::exists())
        applyGameplay();
    applyGraphics();
    return true;
}

// The sound manager must exist by now; the interface sounds and the voices are optional and are
// skipped while they are absent.
void ProfileOptions::applyAudio() const {
    SoundManager& sound = *SoundManager::instance();
    sound.setSFXVolume(m_audio.sfxVolume);
    sound.setSpeechVolume(m_audio.speechVolume);
    sound.setMusicVolume(m_audio.musicVolume);
    if (UISoundMap* interfaceSounds = UISoundMap::instance())
        interfaceSounds->setVolume(m_audio.uiVolume);
    // The stored value is a factor: 1 gives the normal frequency and 0.5 half of it.
    if (SoundEventHandler* voices = SoundEventHandler::instance())
        voices->setChatterFrequency(toInt(m_audio.voiceFrequency * SoundEventHandler::kNormalChatterFrequency));
}

void ProfileOptions::applyGameplay() const {
    setNLIPSEnabled(m_gameplay.enableNLIPS);
    if (MainUI* ui = MainUI::instance()) {
        ui->setEdgePanEnabled(m_gameplay.enablePan);
        ui->setMilitaryEnabled(m_gameplay.enableMilitary);
        ui->setRightClickMenuEnabled(m_gameplay.enableRightClickMenu);
    }
    if (OrderFeedbackManager* feedback = OrderFeedbackManager::instance()) {
        // Maps the stored 0 to 1 onto the delay range: 0 gives kMinDelay, 0.5 the middle and 1
        // kMaxDelay.
        constexpr float Range = OrderFeedbackManager::kMaxDelay - OrderFeedbackManager::kMinDelay;
        feedback->setDelay(toInt<unsigned>(OrderFeedbackManager::kMinDelay + Range * m_gameplay.orderFeedbackDelay));
    }
}

// Quality numbers become plain switches here: for hyperspace, damage, goblins and autoLOD only
// zero or not zero matters. The graphics options manager must exist.
void ProfileOptions::applyGraphics() const {
    gfxOptionsManager& graphics = *gfxOptionsManager::i();
    graphics.enableVSync(m_video.enableVsync);
    graphics.setNumShadows(static_cast<unsigned>(m_fx.shadows));
    graphics.setUglyHSEffect(m_fx.hyperspaceQuality == 0);
    BattleScarManager::setScarsAllowed(m_fx.damageFX != 0);
    setNavLightsCastLight(m_fx.lightLOD == AllAndNavLights);
    // The effects manager is told only during a game, so a light level chosen outside one needs
    // another apply() later; the navigation lights above are set either way.
    if (GameObj::exists() && FXManager::instance())
        FXManager::instance()->setLightLevel(lightLevel(m_fx.lightLOD));
    setGoblinsEnabled(m_fx.goblins != 0);
    setAutoLODEnabled(m_fx.autoLOD != 0);
}

// Passes the values as defaults, which the setters drop where the command line has its own: a
// profile of 1920 by 1080 started with -w 1280 gives 1280 by 1080. A size of 0, as in a fresh
// object, is ignored and leaves the present size.
bool ProfileOptions::applyScreenResolution() const {
    setDefaultWidth(m_video.screenResolutionW);
    setDefaultHeight(m_video.screenResolutionH);
    setDefaultMultisamples(m_video.antiAliasing);
    return true;
}
