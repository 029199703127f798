#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class SaveGameData;
enum class SaveMode : std::uint32_t;

/// One step of an ordered start-up. Any hook may be left out, which counts as success.
struct Module {
    /// A start or stop hook: any function without arguments. One that returns nothing always succeeds.
    class Hook {
    public:
        Hook(std::nullptr_t = nullptr) {}
        template <std::invocable Function>
        Hook(Function function)
            : m_function([function] {
                  if constexpr (std::is_void_v<std::invoke_result_t<Function>>)
                      return function(), true;
                  else
                      return static_cast<bool>(function());
              }) {}

        bool operator()() const { return !m_function || m_function(); }

    private:
        std::function<bool()> m_function;
    };

    const char* name = "";
    Hook start;
    Hook stop;
    bool (*save)(SaveGameData& data, SaveMode mode) = nullptr;
    /// Runs in place of `start` when a saved game is loaded.
    bool (*load)(SaveGameData& data) = nullptr;
};

/// Starts a table of modules in order and stops them in reverse, so that each may rely on all those above it.
///
/// A start that fails, by its result or by an exception, first stops the modules started so far. A SaveError
/// becomes the Error; any other exception goes on to the caller.
class ModuleList {
public:
    /// What went wrong; nothing on success.
    using Error = std::optional<std::string>;
    using Progress = std::function<void(int index, int count, std::u16string_view name)>;

    explicit ModuleList(std::span<const Module> table) : m_table(table) {}

    [[nodiscard]] Error start(const Progress& progress = {});
    /// Unlike one whose start fails, a module whose load fails is stopped as well.
    [[nodiscard]] Error startFromSave(SaveGameData& data, const Progress& progress = {});
    /// Stops every started module, even when some fail.
    Error stop();
    [[nodiscard]] Error save(SaveGameData& data, SaveMode mode) const;

    bool isStarted() const { return m_started > 0; }

private:
    Error startEach(const Progress& progress, const std::function<bool(const Module&)>& startOne);

    std::span<const Module> m_table;
    std::size_t m_started = 0;
};
