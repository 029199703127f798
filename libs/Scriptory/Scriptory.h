#pragma once

#include "Scriptory/LuaBinding.h"

#include <cstdint>
#include <span>

class ByteStream;

/// The name of a table entry: a text or an index. The texts "1", "2" and so on name the indices.
class LuaKey {
public:
    LuaKey(const char* text) : m_text(text) {}
    LuaKey(std::string_view text) : m_text(text) {}
    LuaKey(std::string text) : m_text(std::move(text)) {}
    template <LuaBinding::Integer Index>
    LuaKey(Index index) : m_text(std::to_string(static_cast<std::int64_t>(index))) {}

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

/// One sandboxed script state, which runs the Lua 4.0 language and reads and writes what scripts leave behind.
///
/// Keys are looked up in the current table, which at first is the table of globals:
///
///     Scriptory lua;
///     if (!lua.LoadFile("data:scripts/race.lua"))
///         return false;
///     const auto races = lua.Enter("races");
///     lua.ForEachTable([&](const std::string& key) { add(lua.GetOr("name", ""), lua.GetOr("speed", 1.0f)); });
///
/// A script error is reported with its file and line, and makes the operation return false. A C++ exception (such as
/// FatalError) from a native function passes through the script, which cannot catch it, to whoever ran the script.
class Scriptory {
public:
    /// Bits for RegisterDefaultLibs. Higher bits are accepted and give nothing: no script gets at the operating system.
    enum DefaultLibs : unsigned { BaseLib = 1, MathLib = 2, AllLibs = 15 };

    static constexpr int kNoRef = -2;

    /// The instructions that one run or call from the host may take in a script that comes with data (a level, a rule,
    /// a mission, a definition, a mod). The starter game's most costly call, loading the level of a thousand ships,
    /// takes about 19,000, and a whole game's rules and computer players stay under that call by call; a budget 500
    /// times as large leaves mods room, and stops a runaway script within about a tenth of a second.
    static constexpr std::uint64_t kDataBudget = 10'000'000;
    static constexpr std::uint64_t kNoBudget = 0;

    /// The name of an entry, as a text that the state keeps from KeepName() on, so that reading the entry again and
    /// again does not make the text anew each time.
    class KeptName {
    private:
        friend Scriptory;
        explicit KeptName(int reference) : m_reference(reference) {}
        int m_reference = kNoRef;
    };

    struct Entry {
        std::string key;
        LuaType type = LuaType::Nil;
    };

    /// A place in the walk over one table.
    struct Iterator : Entry {
    private:
        friend Scriptory;
        std::optional<std::vector<Entry>> m_remaining;  // last first
    };

    /// Keeps a table current until the end of the scope. False if there was none, in which case every read fails.
    class [[nodiscard]] TableScope {
    public:
        TableScope(const TableScope&) = delete;
        ~TableScope() { m_state.PopTable(); }
        explicit operator bool() const { return m_found; }

    private:
        friend Scriptory;
        TableScope(Scriptory& state, bool found) : m_state(state), m_found(found) {}

        Scriptory& m_state;
        bool m_found;
    };

    /// The state starts with no globals at all, and with the budget of SetInstructionBudget: `Scriptory lua{"Rules",
    /// Scriptory::kDataBudget}` for a state that runs what came with data.
    explicit Scriptory(std::string_view name = {}, std::uint64_t instructionBudget = kNoBudget);
    Scriptory(const Scriptory&) = delete;
    Scriptory& operator=(const Scriptory&) = delete;
    ~Scriptory();

    lua_State* GetState() const { return m_lua; }
    const std::string& GetName() const;

    // Running scripts

    /// False, with no report, for a missing file. Later files overlay the globals of earlier ones.
    bool LoadFile(std::string_view path);
    bool RunString(std::string_view text, bool fatal = false);
    /// `name` stands for the file in error messages.
    bool RunBuffer(std::string_view text, std::string_view name = "buffer");
    /// The message of the latest script error.
    const std::string& GetLastError() const;
    /// While on, the error that makes a run or call from the host fail is not reported but kept, for a host that tells
    /// it once itself: in a message of its own with GetLastError, or with ReportHeldError. The errors of the calls and
    /// files that such a run makes in turn, which it may catch, are reported as ever. Off at first; a native function
    /// that turns it on turns it off again before it returns.
    void HoldErrorReports(bool on);
    /// Reports the error that the last failed run or call kept while held, as it would have been reported; once.
    void ReportHeldError();

    /// From now on, a run or call from the host (LoadFile, RunString, CallGlobal and the others) that takes more
    /// instructions than this, counting those of the script functions that it calls in turn, fails as a script error
    /// does: it is reported with the file and line that it had reached, and the operation returns false. kNoBudget, as
    /// at first, sets no limit: for trusted scripts alone.
    void SetInstructionBudget(std::uint64_t instructions);

    /// Calls a global function. False if it is no function, or fails.
    template <class... Args>
    bool CallGlobal(std::string_view name, const Args&... arguments) {
        return pushGlobalFunction(name) && call(arguments...);
    }

    /// Keeps an entry's value until RemoveRef; kNoRef for nil.
    int CreateRef(const LuaKey& key);
    /// Translates and compiles the text once, to be run with CallRef as often as needed; until RemoveRef. kNoRef, with
    /// the error reported as RunString reports it, for text that does not compile.
    int CompileRef(std::string_view text);
    void RemoveRef(int reference);
    template <class... Args>
    bool CallRef(int reference, const Args&... arguments) {
        return pushReferencedFunction(reference) && call(arguments...);
    }

    /// While on, LoadFile cannot replace a global function: the earlier one stays, with a trace. Off at first.
    void FunctionOverwriteProtection(bool on);
    void EnableGarbageCollect(bool on);
    /// Collects, whether or not automatic collection is on, once there is enough to be worth it.
    void GarbageCollect();

    // Native functions

    /// BaseLib has the base, table and string functions.
    void RegisterDefaultLibs(unsigned mask);
    bool RegisterLibrary(std::string_view name);
    bool DeRegisterLibrary(std::string_view name);
    void RegisterCFunc(std::string_view name, LuaCFunction function);

    /// Makes a function or lambda a global for the rest of the state's life.
    template <class Callable>
    void bind(std::string_view name, Callable callable, std::string_view usage = {}) {
        keep(LuaBinding::makeFunction(name, std::move(callable), usage));
    }
    template <class Object, class Member>
    requires std::is_member_function_pointer_v<Member>
    void bind(std::string_view name, Object* object, Member member, std::string_view usage = {}) {
        keep(LuaBinding::makeFunction(name, object, member, usage));
    }

    /// Told the name of each native function as it is bound, and as it is taken out.
    using NameHook = std::function<void(const char* name)>;
    void SetOnRegister(NameHook hook);
    void SetOnClear(NameHook hook);

    // The current table

    TableScope Enter(const LuaKey& key);
    /// Creates the table if it is missing.
    TableScope EnterOrCreate(const LuaKey& key);

    /// Enters a table; if there is none, nothing changes and PopTable must not follow.
    [[nodiscard]] bool PushTable(const LuaKey& key);
    /// Enters a table, creating it if it is missing.
    void PushTableEx(const LuaKey& key);
    /// Enters a new, empty table in place of whatever the entry held.
    void AddTable(const LuaKey& key);
    void PushGlobalTable();
    void PopTable();

    /// Number keys ascending, then text keys sorted.
    std::vector<Entry> Entries() const;
    int CountEntry() const;
    /// Steps through Entries(); false after the last, and the walk then starts anew. Each entered table has its own.
    bool NextEntry(std::string& key, LuaType& type);
    bool NextEntry(Iterator& iterator) const;
    /// Calls `visit` with each table among Entries() made current.
    void ForEachTable(const std::function<void(const std::string& key)>& visit);

    // Reading. `out` is left alone, and the result is false, when the entry is missing or of another type.

    bool DoesExist(const LuaKey& key) const { return GetType(key) != LuaType::Nil; }
    LuaType GetType(const LuaKey& key) const;

    bool Get(const LuaKey& key, double& out) const;
    bool Get(const LuaKey& key, float& out) const;
    bool Get(const LuaKey& key, bool& out) const;  ///< a number; true unless 0
    bool Get(const LuaKey& key, std::string& out) const;
    bool Get(const LuaKey& key, std::u16string& out) const;
    /// A table that starts with at least one number; components that it lacks are left alone.
    bool Get(const LuaKey& key, vector2& out) const;
    bool Get(const LuaKey& key, vector3& out) const;
    bool Get(const LuaKey& key, vector4& out) const;
    /// Any table; the list ends at the first index, from 1, that holds no value of the type.
    bool Get(const LuaKey& key, std::vector<double>& out) const;
    bool Get(const LuaKey& key, std::vector<float>& out) const;
    bool Get(const LuaKey& key, std::vector<int>& out) const;
    bool Get(const LuaKey& key, std::vector<std::string>& out) const;
    /// Read as by the same names given as LuaKey.
    bool Get(KeptName name, double& out) const;
    bool Get(KeptName name, float& out) const;
    template <class Key, LuaBinding::Integer T>
    requires std::is_convertible_v<const Key&, const LuaKey&> || std::is_same_v<Key, KeptName>
    bool Get(const Key& key, T& out) const {
        double number = 0;
        if (!Get(key, number))
            return false;
        out = LuaBinding::toInteger<T>(number);
        return true;
    }

    template <class T>
    T GetOr(const LuaKey& key, T fallback) const {
        Get(key, fallback);
        return fallback;
    }
    std::string GetOr(const LuaKey& key, const char* fallback) const { return GetOr(key, std::string(fallback)); }

    /// For what a script's test left behind, where nil is an answer: false for nil and for 0.
    bool IsTrue(const LuaKey& key) const;
    bool IsTrue(KeptName name) const;
    /// Kept for the state's life: made once for a name that is read often, never at each read. A text that names an
    /// index is kept as the text, so it is meant for names of words.
    KeptName KeepName(std::string_view name);

    bool GetInt(const LuaKey& key, int& out) const { return Get(key, out); }
    bool GetFloat(const LuaKey& key, float& out) const { return Get(key, out); }
    bool GetDouble(const LuaKey& key, double& out) const { return Get(key, out); }
    bool GetBool(const LuaKey& key, bool& out) const { return Get(key, out); }
    /// A text longer than `maxLength` is cut.
    bool GetString(const LuaKey& key, std::string& out, std::size_t maxLength = std::string::npos) const;
    bool GetWString(const LuaKey& key, std::u16string& out, std::size_t maxLength = std::string::npos) const;
    bool GetFloatArray(const LuaKey& key, std::vector<float>& out) const { return Get(key, out); }
    bool GetStringArray(const LuaKey& key, std::vector<std::string>& out) const { return Get(key, out); }
    /// These return how many elements they stored.
    std::size_t GetFloatArray(const LuaKey& key, std::span<float> out) const;
    std::size_t GetIntArray(const LuaKey& key, std::span<int> out) const;
    std::size_t GetByteArray(const LuaKey& key, std::span<std::uint8_t> out) const;

    // Writing

    void SetNumber(const LuaKey& key, double value);
    void SetString(const LuaKey& key, std::string_view text);
    void SetWString(const LuaKey& key, std::u16string_view text);  ///< stored as UTF-8
    void SetNumberArray(const LuaKey& key, std::span<const double> values);
    void SetNumberArray(const LuaKey& key, std::span<const float> values);
    void SetIntArray(const LuaKey& key, std::span<const int> values);
    void SetByteArray(const LuaKey& key, std::span<const std::uint8_t> values);
    void SetStringArray(const LuaKey& key, std::span<const std::string> values);
    void ClearVariable(const LuaKey& key);

    // Saving globals as Lua source: keys sorted, numbers exact, shared tables and cycles kept, functions left out.

    /// False if the file cannot be written. It is replaced, whole, by EndSave.
    bool StartSave(std::string_view path);
    bool StartSave(ByteStream& stream);
    bool SaveVar(std::string_view name);
    bool SaveAll();
    bool EndSave();

    /// LoadFile for what was saved: a file that does more than assign values is refused, and changes nothing.
    bool LoadDataFile(std::string_view path);
    /// The same for text that was read already; `name` stands for its file in error messages.
    bool LoadDataText(std::string_view text, std::string_view name);

    /// What SaveAll writes.
    std::string SaveGlobals() const;
    /// Brings the globals back to what SaveGlobals saw, as data only. Functions, also those inside tables, stay.
    bool RestoreGlobals(std::string_view text);
    /// Where the state's `random` stands, which is no global.
    std::uint64_t GetRandomState() const;
    void SetRandomState(std::uint64_t state);

private:
    friend LuaBinding::Obj;
    struct Private;

    template <class... Args>
    bool call(const Args&... arguments) {
        (LuaBinding::pushResult(m_lua, arguments), ...);
        return callPushed(sizeof...(Args));
    }
    bool pushGlobalFunction(std::string_view name);
    bool pushReferencedFunction(int reference);
    bool callPushed(int argumentCount);
    void keep(LuaBinding::Function function);
    void pushEntry(const LuaKey& key) const;
    void pushEntry(KeptName name) const;
    void popIntoEntry(const LuaKey& key);
    void popIntoCurrentTable();
    bool writeSaved(std::string_view text);

    lua_State* m_lua;
    std::unique_ptr<Private> m_private;
};

/// Where the errors and the `print` lines of all states go. Null brings back the default: a warning, and a trace.
using LuaOutputFunc = void (*)(const char* text);
void LuaSetErrorFunc(LuaOutputFunc function);
void LuaSetPrintFunc(LuaOutputFunc function);
/// The `print` function set last; null for the default.
LuaOutputFunc LuaGetPrintFunc();

/// Which paths `dofile` and `dofilepath` may run, for all states. Null brings back the default: any path that starts
/// with an alias and has no ".." among its pieces. A program narrows it to the aliases of its data.
using LuaPathGate = bool (*)(std::string_view path);
void LuaSetPathGate(LuaPathGate gate);
