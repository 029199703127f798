/*
 * Keeps the chosen level, slots and option choices of a game in preparation, and writes them into
 * a GameSettings once asked. A setter checks its values first, then stores them, mends what
 * depends on them (slots closed by a smaller level, a colour already worn) and calls changed()
 * last, so that listeners read a finished state. Slots hold indices into the colour and badge
 * tables, which become real colours and paths in dressPlayer. The usable slots follow from the
 * chosen level, so without a level the slot setters refuse everything. The choice whether built-in
 * badges are offered is shared by all models.
 */
#include "Menus/GameSetupModel.h"

#include "Rules/LevelManager.h"
#include "Rules/Players/Race.h"
#include "Sim/Setup/GameOptions.h"
#include "Sim/Setup/GameSettings.h"
#include "Util/WideText.h"

#include <algorithm>

namespace {

using Kind = GameSetupModel::SlotKind;

// A slot's colour is an index into this table. setLooks finds the index again from the base and
// stripe together, so each pair has to stay unique, and giveOwnColour counts on more entries here
// than there are slots.
const GameSetupModel::FleetColour kFleetColours[] = {
    {u"Harbour blue", {51, 115, 204}, {242, 242, 242}}, {u"Ember red", {191, 41, 31}, {31, 31, 31}},
    {u"Reef green", {51, 153, 71}, {230, 224, 178}},    {u"Saffron", {235, 178, 31}, {51, 41, 31}},
    {u"Nightshade", {128, 66, 184}, {217, 204, 235}},   {u"Tidewater", {26, 173, 178}, {242, 128, 38}},
    {u"Ash grey", {140, 140, 140}, {77, 77, 77}},       {u"Bone", {224, 214, 190}, {96, 64, 40}},
};

/// Those of the data, then the built-in ones, which the set-up offers only when asked to.
const GameSetupModel::Badge kBadges[] = {
    {"star", "data:badges/star.tga"},        {"chevron", "data:badges/chevron.tga"},
    {"eclipse", "data:badges/eclipse.tga"},  {"trident", "data:badges/trident.tga"},
    {"diamond", "data:badges/diamond.tga"},  {"compass", "data:badges/compass.tga"},
    {"stock", "builtin:badges/default.tga"}, {"stock 1", "builtin:badges/0.tga"},
    {"stock 2", "builtin:badges/1.tga"},     {"stock 3", "builtin:badges/2.tga"},
    {"stock 4", "builtin:badges/3.tga"},     {"stock 5", "builtin:badges/4.tga"},
    {"stock 6", "builtin:badges/5.tga"},     {"stock 7", "builtin:badges/6.tga"},
    {"stock 8", "builtin:badges/7.tga"},     {"stock 9", "builtin:badges/8.tga"},
};
// The number of "data:" entries at the head of kBadges. It has to grow with them, because badges()
// cuts the table at this point and reset() deals out badges below it.
constexpr std::size_t kDataBadges = 6;
bool s_builtInBadgesOffered = false;

int badgeCount() {
    return int(GameSetupModel::badges().size());
}

// Open and closed slots hold no fleet: they wear no colour, do not count towards a start and get
// no badge in the settings.
bool isPlayer(Kind kind) {
    return kind == Kind::Human || kind == Kind::Computer;
}

/// The slot's colours and badge.
void dressPlayer(const GameSetupModel::Slot& slot, GamePlayerInfo& info) {
    // Neither index is checked here; the setters have compared them with their tables before
    // storing them.
    const GameSetupModel::FleetColour& colour = kFleetColours[std::size_t(slot.colour)];
    info.baseColour = colour.base;
    info.stripeColour = colour.stripe;
    info.badge.setFromPath(std::string(GameSetupModel::badges()[std::size_t(slot.badge)].path));
}

}  // namespace

std::span<const GameSetupModel::FleetColour> GameSetupModel::fleetColours() {
    return kFleetColours;
}

std::span<const GameSetupModel::Badge> GameSetupModel::badges() {
    // The data's badges come first in either case, so offering the built-in ones leaves the
    // indices 0 to 5 meaning the same badges.
    return std::span(kBadges).first(s_builtInBadgesOffered ? std::size(kBadges) : kDataBadges);
}

void GameSetupModel::offerBuiltInBadges(bool offered) {
    s_builtInBadgesOffered = offered;
}

// Leaves the listeners and the lock as they are, and tells the listeners once, when everything is
// filled in.
void GameSetupModel::reset(std::u16string_view hostName) {
    m_levels.clear();
    if (LevelManager* manager = LevelManager::instance())
        m_levels = manager->getSortedLevels();
    // -1 stands for no level; level() then gives null and usableSlots() gives 0.
    m_level = m_levels.empty() ? -1 : 0;
    for (int index = 0; index < kSlots; ++index) {
        Slot& slot = m_slots[static_cast<std::size_t>(index)];
        slot = Slot{};
        slot.race = Race::kKorvessan;
        // Everyone starts on a team and in a colour of their own: slot 3 gets team 3, colour 3 and
        // badge 3. This needs at least as many colours as slots.
        slot.team = index;
        slot.colour = index;
        slot.badge = index % static_cast<int>(kDataBadges);
    }
    m_slots[0].kind = Kind::Human;
    m_slots[0].name = hostName;
    m_slots[1].kind = Kind::Computer;
    m_slots[1].race = Race::kDrakth;
    m_slots[1].name = computerName(1);
    defaultChoices();
    // Comes after the kinds are set: on a level for one player, the computer player just put into
    // the second slot is closed again.
    fitSlotsToLevel();
    changed(Source::Local);
}

void GameSetupModel::defaultChoices() {
    m_choices.clear();
    // A default outside the list is pulled into it: with three choices, a default of 5 becomes 2.
    // The inner max keeps the upper bound at 0 for an option without choices, since std::clamp
    // must not be given an upper bound below the lower one.
    for (const GameSetupOption& option : options())
        m_choices.push_back(std::clamp(option.defaultChoice, 0, std::max(0, int(option.choices.size()) - 1)));
}

void GameSetupModel::reloadRules(Source source) {
    const LevelDescription* before = level();
    m_levels.clear();
    if (LevelManager* manager = LevelManager::instance())
        m_levels = manager->getSortedLevels();
    // The old level is looked up by its address alone and never read through the old pointer. If
    // the new list does not hold it, the first level is chosen, or none when the list is empty.
    const auto kept = std::ranges::find(m_levels, before);
    m_level = kept != m_levels.end() ? int(kept - m_levels.begin()) : (m_levels.empty() ? -1 : 0);
    defaultChoices();
    fitSlotsToLevel();
    changed(source);
}

const LevelDescription* GameSetupModel::level() const {
    return m_level >= 0 && m_level < int(m_levels.size()) ? m_levels[std::size_t(m_level)] : nullptr;
}

bool GameSetupModel::selectLevel(int index, Source source) {
    if (refusedShared(source) || index < 0 || index >= int(m_levels.size()))
        return false;
    m_level = index;
    fitSlotsToLevel();
    changed(source);
    return true;
}

// Only finds the index; selectLevel applies the lock, closes surplus slots and tells the
// listeners.
bool GameSetupModel::selectLevelByName(std::string_view name, Source source) {
    const auto found = std::ranges::find(m_levels, name, &LevelDescription::name);
    return found != m_levels.end() && selectLevel(int(found - m_levels.begin()), source);
}

bool GameSetupModel::selectLevelById(const MD5Digest& digest, Source source) {
    const auto found = std::ranges::find(m_levels, digest, &LevelDescription::digest);
    return found != m_levels.end() && selectLevel(int(found - m_levels.begin()), source);
}

int GameSetupModel::usableSlots() const {
    const LevelDescription* chosen = level();
    // A level for more players than there are slots still gives kSlots, so indices below this
    // result are always valid in m_slots.
    return chosen ? std::clamp(chosen->maxPlayers, 0, kSlots) : 0;
}

void GameSetupModel::fitSlotsToLevel() {
    // Only closes, never reopens: after a level for two and then one for six, slots 2 to 5 stay
    // closed until someone changes them. A human beyond the limit keeps the kind, but canStart and
    // applyTo pass over that slot.
    for (int index = usableSlots(); index < kSlots; ++index)
        if (m_slots[std::size_t(index)].kind != Kind::Human)
            m_slots[std::size_t(index)].kind = Kind::Closed;
}

std::u16string GameSetupModel::computerName(int index) const {
    // Slots count from 0 and names from 1, so the second slot's computer player is "Computer 2".
    return toWide("Computer " + std::to_string(index + 1));
}

bool GameSetupModel::setSlotKind(int index, SlotKind kind, Source source) {
    // The last test catches a number cast to SlotKind that names none of its values.
    if (refusedShared(source) || !validSlot(index) || kind > Kind::Computer)
        return false;
    Slot& slot = m_slots[std::size_t(index)];
    // Asking for the kind the slot already has succeeds without telling the listeners.
    if (slot.kind == kind)
        return true;
    slot.kind = kind;
    if (kind == Kind::Computer)
        slot.name = computerName(index);
    // While the slot held no fleet, its colour was free for others to take. If slot 2 was closed
    // with colour 2, and slot 0 has since taken 2 while slot 1 wears 1, slot 2 comes back as a
    // computer player in colour 0.
    giveOwnColour(index);
    changed(source);
    return true;
}

bool GameSetupModel::cycleSlotKind(int index, Source source) {
    if (!validSlot(index) || m_slots[std::size_t(index)].kind == Kind::Human)
        return false;
    // Indexed by the present kind, so the order must match SlotKind. The entry for Human only
    // fills its place, since human slots have returned above.
    static constexpr Kind kNext[] = {Kind::Closed, Kind::Computer, Kind::Open, Kind::Open};
    return setSlotKind(index, kNext[std::size_t(m_slots[std::size_t(index)].kind)], source);
}

// Race, team, colour and badge are each player's own, so these setters do not ask refusedShared
// and work under the lock too.
bool GameSetupModel::setRace(int index, int race, Source source) {
    const Race* chosen = Race::get(race);
    if (!validSlot(index) || !chosen || !chosen->selectable)
        return false;
    m_slots[std::size_t(index)].race = race;
    changed(source);
    return true;
}

bool GameSetupModel::setTeam(int index, int team, Source source) {
    if (!validSlot(index) || team < 0 || team >= kSlots)
        return false;
    m_slots[std::size_t(index)].team = team;
    changed(source);
    return true;
}

bool GameSetupModel::setColour(int index, int colour, Source source) {
    if (!validSlot(index) || colour < 0 || colour >= int(std::size(kFleetColours)) || colourWornByOther(index, colour))
        return false;
    m_slots[std::size_t(index)].colour = colour;
    changed(source);
    return true;
}

bool GameSetupModel::cycleColour(int index, Source source) {
    if (!validSlot(index))
        return false;
    const int count = int(std::size(kFleetColours));
    const int own = m_slots[std::size_t(index)].colour;
    // Wraps round the table and leaves out the slot's own colour: from 6 of 8 it tries 7, then 0,
    // and so on up to 5.
    for (int step = 1; step < count; ++step)
        if (const int colour = (own + step) % count; !colourWornByOther(index, colour))
            return setColour(index, colour, source);
    return false;
}

// Looks only at usable slots that hold a fleet; the colour remembered by a closed or open slot
// blocks nobody.
bool GameSetupModel::colourWornByOther(int index, int colour) const {
    for (int other = 0; other < usableSlots(); ++other)
        if (other != index && isPlayer(m_slots[std::size_t(other)].kind) &&
            m_slots[std::size_t(other)].colour == colour)
            return true;
    return false;
}

void GameSetupModel::giveOwnColour(int index) {
    Slot& slot = m_slots[std::size_t(index)];
    // Under the lock the colour stays as the host sent it, even if two fleets share it for the
    // moment.
    if (m_sharedLocked || !isPlayer(slot.kind) || !colourWornByOther(index, slot.colour))
        return;
    // Six slots and more colours than that: one is always free.
    for (int colour = 0; colour < int(std::size(kFleetColours)); ++colour)
        if (!colourWornByOther(index, colour)) {
            slot.colour = colour;
            return;
        }
}

bool GameSetupModel::setBadge(int index, int badge, Source source) {
    if (!validSlot(index) || badge < 0 || badge >= badgeCount())
        return false;
    m_slots[std::size_t(index)].badge = badge;
    changed(source);
    return true;
}

bool GameSetupModel::setLooks(int index, const GamePlayerInfo& player, Source source) {
    const Race* race = Race::get(player.race);
    const auto colour = std::ranges::find_if(kFleetColours, [&](const FleetColour& each) {
        return each.base == player.baseColour && each.stripe == player.stripeColour;
    });
    // Only badges offered on this machine can match, so a built-in one is refused until
    // offerBuiltInBadges has been called with true.
    const std::span<const Badge> offeredBadges = badges();
    const auto badge = std::ranges::find_if(offeredBadges, [&](const Badge& each) {
        BadgeRef offered;
        offered.setFromPath(std::string(each.path));
        return offered == player.badge;
    });
    if (!validSlot(index) || !race || !race->selectable || player.team < 0 || player.team >= kSlots ||
        player.cpuLevel < 0 || colour == std::end(kFleetColours) || badge == offeredBadges.end())
        return false;
    // Works on a copy so that kind, name and machine stay and the slot changes in one step.
    Slot looks = m_slots[std::size_t(index)];
    looks.race = player.race;
    looks.team = player.team;
    looks.cpuLevel = player.cpuLevel;
    looks.colour = int(colour - std::begin(kFleetColours));
    // A worn colour does not refuse the whole description: race, team, computer level and badge
    // still go through.
    if (!m_sharedLocked && colourWornByOther(index, looks.colour))
        looks.colour = m_slots[std::size_t(index)].colour;
    looks.badge = int(badge - offeredBadges.begin());
    // A description equal to what the slot holds returns true but leaves the listeners quiet.
    if (looks != m_slots[std::size_t(index)]) {
        m_slots[std::size_t(index)] = looks;
        changed(source);
    }
    return true;
}

void GameSetupModel::describe(const Slot& slot, GamePlayerInfo& player) {
    player.race = slot.race;
    player.team = slot.team;
    player.cpuLevel = slot.cpuLevel;
    dressPlayer(slot, player);
}

bool GameSetupModel::setSlot(int index, const Slot& record, Source source) {
    const Race* race = Race::get(record.race);
    const bool valid = validSlot(index) && record.kind <= Kind::Computer && race && record.team >= 0 &&
                       record.team < kSlots && record.colour >= 0 && record.colour < int(std::size(kFleetColours)) &&
                       record.badge >= 0 && record.badge < badgeCount() && record.cpuLevel >= 0;
    if (!valid)
        return false;
    m_slots[std::size_t(index)] = record;
    // Cut to the longest name that a GamePlayerInfo takes.
    m_slots[std::size_t(index)].name = record.name.substr(0, GamePlayerInfo::kMaxNameLength);
    giveOwnColour(index);
    changed(source);
    return true;
}

// Read afresh on each call, and empty while there are no GameOptions.
std::span<const GameSetupOption> GameSetupModel::options() const {
    return GameOptions::i() ? GameOptions::i()->getOptions() : std::span<const GameSetupOption>();
}

int GameSetupModel::optionChoice(int option) const {
    return option >= 0 && option < int(m_choices.size()) ? m_choices[std::size_t(option)] : 0;
}

bool GameSetupModel::setOptionChoice(int option, int choice, Source source) {
    // The index is tested against both lists: m_choices was filled by the last defaultChoices(),
    // while the options are those declared now.
    const auto offered = options();
    if (refusedShared(source) || option < 0 || option >= int(m_choices.size()) || option >= int(offered.size()) ||
        choice < 0 || choice >= int(offered[std::size_t(option)].choices.size()))
        return false;
    m_choices[std::size_t(option)] = choice;
    changed(source);
    return true;
}

bool GameSetupModel::cycleOption(int option, Source source) {
    const auto offered = options();
    // An option without choices has to leave here, as the remainder below would divide by zero.
    // With three choices, 2 is followed by 0.
    if (option < 0 || option >= int(offered.size()) || offered[std::size_t(option)].choices.empty())
        return false;
    const int count = int(offered[std::size_t(option)].choices.size());
    return setOptionChoice(option, (optionChoice(option) + 1) % count, source);
}

// Counts only usable slots, so one human and one computer player are enough, while two computer
// players are not.
bool GameSetupModel::canStart() const {
    int players = 0;
    bool human = false;
    for (int index = 0; index < usableSlots(); ++index) {
        const Kind kind = m_slots[std::size_t(index)].kind;
        players += isPlayer(kind) ? 1 : 0;
        human = human || kind == Kind::Human;
    }
    return level() && human && players >= 2;
}

// Writes nothing at all without a level.
void GameSetupModel::applyTo(GameSettings& settings) const {
    const LevelDescription* chosen = level();
    if (!chosen)
        return;
    settings.setLevel(chosen->digest, usableSlots());
    settings.setOverrideColors(true);
    for (int index = 0; index < usableSlots(); ++index) {
        const Slot& slot = m_slots[std::size_t(index)];
        switch (slot.kind) {
        case Kind::Open: settings.resetSlot(index); break;
        case Kind::Closed: settings.setSlot(index, slot.machineId, PlayerType::Closed); break;
        case Kind::Human: settings.setHumanSlot(index, slot.race, slot.team, slot.name, slot.machineId); break;
        case Kind::Computer:
            settings.setComputerSlot(index, slot.race, slot.team, slot.name, slot.machineId, slot.cpuLevel);
            break;
        }
        // Fetched after the slot is written, and only a fleet is given colours and a badge.
        if (GamePlayerInfo* info = settings.getPlayerInfo(index); info && isPlayer(slot.kind))
            dressPlayer(slot, *info);
    }
    for (int option = 0; option < int(m_choices.size()); ++option)
        settings.setOptionIndex(option, m_choices[std::size_t(option)]);
}

std::uint32_t GameSetupModel::addListener(Listener listener) {
    // Numbers start at 1 and are not reused, so 0 can stand for no listener.
    m_listeners.emplace_back(++m_lastListener, std::move(listener));
    return m_lastListener;
}

void GameSetupModel::removeListener(std::uint32_t id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

/// A listener may change the model or take itself out: the walk is over a copy.
void GameSetupModel::lockSharedSettings(bool locked) {
    // Setting the lock to what it already is tells nobody.
    if (std::exchange(m_sharedLocked, locked) != locked)
        changed(Source::Session);
}

void GameSetupModel::changed(Source source) {
    // The copy keeps the loop valid when a listener adds or removes entries. One added during the
    // walk first hears the next change; one removed during it may still be called this time.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        listener(source);
}
