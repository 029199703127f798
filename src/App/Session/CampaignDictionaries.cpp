/*
 * Runs the "datfiles.lua" of the campaign's level folder, loads the text file named by each table
 * in its Dictionaries, and notes which loads worked so that unloading releases just those.
 */
#include "App/Session/CampaignDictionaries.h"

#include "Localizer/Localizer.h"
#include "Orvask/FilePath.h"
#include "Rules/Campaign.h"
#include "Scriptory/Scriptory.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_loaded;

void loadDictionary(std::string name) {
    if (!FilePath::ContainsAlias(name))
        return;
    if (!Localizer::TxtLoad(name)) {
        // A file that does not load as text is tried as UCS: "texts.dat" becomes "texts.ucs". The
        // name is changed in place, so the list keeps the one that loaded.
        const std::size_t extension = name.find(".dat");
        if (extension == std::string::npos || !Localizer::UCSLoad(name.replace(extension, std::string::npos, ".ucs")))
            return;
    }
    g_loaded.push_back(std::move(name));
}

}  // namespace

void loadCampaignDictionaries() {
    const std::string folder = Campaign::instance()->getLevelFolder();
    Scriptory lua{{}, Scriptory::DataBudget};
    if (folder.empty() || !lua.LoadFile(folder + "\\datfiles.lua"))
        return;
    const auto dictionaries = lua.Enter("Dictionaries");
    lua.ForEachTable([&](const std::string&) { loadDictionary(lua.GetOr("name", "")); });
}

void unloadCampaignDictionaries() {
    // The list is emptied first, so a second call unloads nothing.
    for (const std::string& name : std::exchange(g_loaded, {}))
        Localizer::ResUnload(name);
}
