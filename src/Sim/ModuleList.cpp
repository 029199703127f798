/*
 * Runs the hooks of a module table and keeps in m_started how many modules are up, which is also
 * the index of the next to start. start() and startFromSave() share startEach() and differ in what
 * they do for one module; stop() counts back down, also when a start has to be undone.
 */
#include "Sim/ModuleList.h"

#include "Debug/Debug.h"
#include "Localizer/Localizer.h"
#include "Sim/Save/SaveGameData.h"
#include "Sim/Setup/GameSettings.h"

namespace {

constexpr Localizer::LocID kWaitingForPlayersText = 1209;

// Another kind of exception leaves stop(), but the module is already counted out, so a further
// stop() goes on with the one below it.
bool stopModule(const Module& module) {
    try {
        return module.stop();
    } catch (const FatalError&) {
        return false;  // already reported, and the other modules must still be stopped
    }
}

}  // namespace

ModuleList::Error ModuleList::startEach(const Progress& progress, const std::function<bool(const Module&)>& startOne) {
    try {
        // Counts a module only once it has started: if the one at index 2 fails, m_started is 2
        // and stop() takes indexes 1 and 0.
        for (; m_started < m_table.size(); ++m_started) {
            const Module& module = m_table[m_started];
            if (progress)
                progress(static_cast<int>(m_started), static_cast<int>(m_table.size()),
                         Localizer::String2LocString(module.name));
            if (!startOne(module))
                return strFormat("Error starting up %s. ", module.name) + stop().value_or("");
        }
    } catch (const SaveError& error) {
        stop();
        return error.what();
    } catch (...) {
        stop();
        throw;
    }
    return std::nullopt;
}

ModuleList::Error ModuleList::start(const Progress& progress) {
    if (Error error = startEach(progress, [](const Module& module) { return module.start(); }))
        return error;
    if (progress && GameSettings::exists() && GameSettings::i()->getGameRubric() == GameRubric::Multiplayer) {
        // Twice, so that both frame buffers show it during the wait.
        for (int buffer = 0; buffer < 2; ++buffer)
            progress(100, 100, Localizer::ConvertLocIDToLocalized(kWaitingForPlayersText));
    }
    return std::nullopt;
}

ModuleList::Error ModuleList::startFromSave(SaveGameData& data, const Progress& progress) {
    return startEach(progress, [&](const Module& module) {
        if (!module.load)
            return module.start();
        // A load hook creates its object before it reads into it, so one that fails has something to stop.
        try {
            if (module.load(data)) {
                // Runs after each load, so this module's deferred work is done before the next
                // module loads.
                data.runPostLoadQueue();
                return true;
            }
        } catch (...) {
            // startEach() has not counted this module yet, so its stop() would pass it by.
            stopModule(module);
            throw;
        }
        stopModule(module);
        return false;
    });
}

ModuleList::Error ModuleList::stop() {
    Error error;
    while (m_started > 0) {
        const Module& module = m_table[--m_started];
        if (!stopModule(module))
            error = (error ? *error + ", " : "Error shutting down ") + module.name;
    }
    return error;
}

// Covers the whole table, whatever m_started says, and ends at the first failure, when data may
// already hold the modules before it.
ModuleList::Error ModuleList::save(SaveGameData& data, SaveMode mode) const {
    for (const Module& module : m_table)
        if (module.save && !module.save(data, mode))
            return strFormat("Problem Saving the game (module: %s)", module.name);
    return std::nullopt;
}
