/*
 * Hosts the mission script: one Vorn at a time owns the script state, the rules, the event
 * bindings and the key bindings. Starting or loading a module creates it, registers the libraries,
 * runs the script file and then calls the script's own entry functions; update() then drives rules
 * and events until the module is stopped. A key press travels from the view's hook to
 * onKeyPressed, normally becomes an order, and returns through MissionKeyOrder::execute to
 * onKeyDown, which calls the bound script function. The view has to be set before a module is
 * created, because the constructor installs the hook.
 */
#include "ScriptAPI/Vorn.h"

#include "Net/Recorder.h"
#include "Orvask/ByteReader.h"
#include "Orvask/ByteWriter.h"
#include "Orvask/FilePath.h"
#include "Rules/Players/Player.h"
#include "Script/ScriptPath.h"
#include "ScriptAPI/MissionKeyOrder.h"
#include "ScriptAPI/RuleProfiler.h"
#include "ScriptAPI/ScriptLibraries.h"
#include "ScriptAPI/ScriptTrace.h"
#include "Sim/GameHost.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/Setup/GameSettings.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Squadron/Squadron.h"

namespace {

std::unique_ptr<Vorn> s_instance;
// Kept apart from the instance, so it survives one module being replaced by the next.
Vorn::View s_view;

// The hook is a plain function and has to find the host through s_instance. That is still null
// while the constructor runs, although the hook is already installed by then, hence the test.
void onKeyEvent(KeyCode key, KeyEventType event) {
    if (s_instance && event == KeyEventType::Down)
        s_instance->onKeyPressed(key);
}

}  // namespace

// The key bindings are not among these fields; the script state is written by a custom pair of
// functions, as text plus its random state.
const SaveTable Vorn::s_fields{"Vorn",
                               {saveField<&Vorn::m_scriptName>("m_scriptName", Deterministic),
                                saveField<&Vorn::m_ruleSys>("m_ruleSys", Deterministic),
                                saveCustom<&Vorn::saveState, &Vorn::loadState>("m_state", Deterministic),
                                saveField<&Vorn::m_eventSys>("m_eventSys", Deterministic)}};

void Vorn::setView(const View& view) {
    s_view = view;
}

const Vorn::View& Vorn::view() {
    return s_view;
}

Vorn* Vorn::i() {
    return s_instance.get();
}

Vorn& Vorn::create() {
    // The old instance must be gone before the new one is built. Its destructor clears the key
    // hook and the trace state, and if it ran after the new constructor it would take away what
    // that had just set.
    destroy();
    s_instance = std::make_unique<Vorn>();
    return *s_instance;
}

void Vorn::destroy() {
    s_instance.reset();
}

bool Vorn::startModule() {
    Vorn& host = create();
    try {
        // The result is not tested here: if the failed load left OnInit undefined, callOnInit
        // reports it as fatal, together with the load error.
        host.loadRuleFile(GameSettings::i()->getScriptFile());
        host.callOnInit();
        host.callOnStartOrLoad();
    } catch (...) {
        destroy();  // a module that fails to start is not stopped
        throw;
    }
    return true;
}

bool Vorn::stopModule() {
    destroy();
    return true;
}

// Works on the current instance, so a module must have been started or loaded before.
bool Vorn::saveModule(SaveGameData& data, SaveMode mode) {
    return s_instance->save(data, mode);
}

// The script file runs first, to define its functions, and the saved state is then laid over it.
// OnInit is not called, since it belongs to a fresh start; OnStartOrLoad is called in both cases.
bool Vorn::loadModule(SaveGameData& data) {
    Vorn& host = create();
    const std::string path = GameSettings::i()->getScriptFile();
    saveCheck(host.loadRuleFile(path), "mission script");
    if (!host.load(data))
        return false;
    host.m_scriptName = path;  // a saved game does not choose what reload() runs
    host.callOnStartOrLoad();
    return true;
}

Vorn::Vorn() {
    m_state.RegisterDefaultLibs(Scriptory::AllLibs);
    // With automatic collection off, garbage is collected where update() asks for it, after the
    // rules and events have run.
    m_state.EnableGarbageCollect(false);
    m_ruleSys.registerFunctions(m_state);
    m_functions.bind("UI_BindKeyEvent", [this](int key, std::string_view function) { m_keyBindings[key] = function; })
        .does("Calls the global function of that name when the player presses the key: as an order, in the game's "
              "next step on every machine, or, while the game's time stands still, in the next tick, as it does when "
              "the time comes to a stop for a key pressed as it eased. A recording holds the step of a key and not "
              "its tick, so a replay answers all the keys of a stillness in its first tick: it goes as the game went "
              "for a key pressed as the time eased or in that first tick, and not for one pressed later.");
    m_functions.bind("UI_UnBindKeyEvent", [this](int key) { m_keyBindings.erase(key); })
        .does("Takes the key's function away again.");
    if (s_view.setKeyHook)
        s_view.setKeyHook(onKeyEvent);
    setScriptTraceState(&m_state);
}

// The outside links, trace state and key hook, are cut first, so neither leads to a dying object.
// Rules and event bindings are cleared here, while m_state still exists; members are destroyed
// only after this body ends.
Vorn::~Vorn() {
    setScriptTraceState(nullptr);
    if (s_view.setKeyHook)
        s_view.setKeyHook(nullptr);
    m_ruleSys.clear();
    m_eventSys.clearBindings();
    deregisterLibraries(m_state, VornLuaLibraryNames);
}

bool Vorn::loadRuleFile(std::string_view path) {
    // Set before the file is looked for, so that an error report can name a file that does not
    // exist. In that case m_loadError stays empty.
    m_scriptName = path;
    m_loadError.clear();
    if (!FilePath::FileExists(path))
        return false;
    // Libraries, key names and bound functions go in before LoadFile, because code at the top
    // level of the script may already use them.
    registerLibraries(m_state, VornLuaLibraryNames);
    if (s_view.addKeyNames)
        s_view.addKeyNames(m_state);
    m_functions.Register(m_state);
    if (!m_state.LoadFile(path)) {
        m_loadError = m_state.GetLastError();
        return false;
    }
    m_eventSys.init(m_state);
    return true;
}

void Vorn::callOnInit() {
    // A script that does not compile defines nothing: the player is shown where it went wrong, not only what is
    // missing.
    if (m_state.GetType("OnInit") != LuaType::Function)
        dbFatalf("%s%sVORN ERROR: could not find OnInit function in rule file (%s)", m_loadError.c_str(),
                 m_loadError.empty() ? "" : "\n", m_scriptName.c_str());
    m_state.HoldErrorReports(true);  // told once, by the fatal report
    const bool initialised = m_state.CallGlobal("OnInit");
    m_state.HoldErrorReports(false);
    if (!initialised)
        dbFatalf("%s: OnInit failed: %s", m_scriptName.c_str(), m_state.GetLastError().c_str());
}

// The result of the call is ignored, so a script without this function keeps running, whereas a
// missing OnInit is fatal.
void Vorn::callOnStartOrLoad() {
    m_state.CallGlobal("OnStartOrLoad");
}

void Vorn::update(float dt) {
    RuleProfiler::setCurrentOwner(RuleProfiler::kVornRules);
    m_ruleSys.update(dt);
    m_eventSys.update();
    m_state.GarbageCollect();
}

// Overwrite protection is lifted because the file defines again functions that exist already. It
// is restored whether or not the load succeeds. Nothing happens before a mission script has been
// named.
void Vorn::reloadFile(std::string_view path) {
    if (m_scriptName.empty() || !isDataScriptPath(path))
        return;
    m_state.FunctionOverwriteProtection(false);
    m_state.LoadFile(path);
    m_state.FunctionOverwriteProtection(true);
}

void Vorn::onKeyPressed(KeyCode key) {
    if (!m_keyBindings.contains(key))
        return;
    // A replay plays the presses of its recording, not the viewer's. While the script holds the game's time stopped no
    // step comes to run the order: the game answers it in the next tick, and its replay, whose recording holds the
    // order's step and not its tick, answers every key of that stillness in its first tick.
    if (Recorder::isPlayingBack())
        return;
    GameHost* host = GameHost::i();
    // Without a game host or a universe there is nowhere to send an order, so the function is
    // called at once.
    if (!host || !Universe::exists())
        return onKeyDown(key);
    const Player* local = Universe::instance().getLocalPlayer();
    host->submitOrder(std::make_unique<MissionKeyOrder>(local ? local->getIndex() : 0, key));
}

// Must read in the order write() uses: the base class part first, then the key.
MissionKeyOrder::MissionKeyOrder(ByteReader& reader) : OrderOf(reader), m_key(reader.get<KeyCode>()) {}

void MissionKeyOrder::write(ByteWriter& writer) const {
    OrderOf::write(writer);
    writer.write(m_key);
}

void MissionKeyOrder::execute() {
    if (Vorn* host = Vorn::i())
        host->onKeyDown(m_key);
}

// The binding is looked up again although onKeyPressed has checked it, because the key may have
// been unbound between the press and the order's execution. That is not an error, but a bound
// function that fails to run is.
void Vorn::onKeyDown(int key) {
    const auto binding = m_keyBindings.find(key);
    if (binding == m_keyBindings.end())
        return;
    const std::string function = binding->second;  // the call may unbind the key
    if (!m_state.CallGlobal(function))
        dbFatalf("Error: Vorn Event function (%s) not found or called properly for key(%d)", function.c_str(), key);
}

Volume* Vorn::findVolumeByName(std::string_view name, std::optional<VolumeType> type) {
    return Universe::instance().findVolumeByName(name, type);
}

// A squadron without a player, or an index that yields none, leaves ownership unchanged.
void Vorn::transferSquadronToPlayer(Squadron& squadron, int playerIndex) {
    Player* owner = squadron.getPlayer();
    Player* newOwner = Universe::instance().getPlayer(playerIndex);
    if (owner && newOwner)
        owner->transferSquadron(squadron, *newOwner);
}

// The length goes before the text so that loadState knows how much to read: a text of 5 bytes is
// stored as the count 5, the 5 bytes, then the random state. Both functions must keep this order.
void Vorn::saveState(SaveGameData& data) const {
    const std::string text = m_state.SaveGlobals();
    data.stream().writeCount(text.size());
    data.stream().writeBytes(text.data(), text.size());
    data.write(m_state.GetRandomState());
}

void Vorn::loadState(SaveGameData& data) {
    // Sized from the stored count first, so readBytes has room to write into.
    std::string text(data.stream().readCount(), '\0');
    data.stream().readBytes(text.data(), text.size());
    data.checkField(m_state.RestoreGlobals(text));
    m_state.SetRandomState(data.read<std::uint64_t>());
}
