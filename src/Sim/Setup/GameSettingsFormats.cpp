// The game settings as saved games and recordings hold them.

#include "Sim/Setup/GameSettings.h"

#include "Orvask/ByteWriter.h"
#include "Sim/Save/SaveGameIO.h"
#include "Sim/Save/SaveTable.h"
#include "Sim/SyncChecker.h"

#include <algorithm>

namespace {

/// Bytes of the image that carry nothing; written as zeros.
template <std::size_t Size>
using Unused = std::array<std::uint8_t, Size>;

// A digest takes 108 bytes: the flag, 16 bytes of hash and 91 unused ones. The flag is an integer
// and not a bool, since a file may hold any byte there; every value but 0 counts as valid.
struct DigestImage {
    std::uint8_t valid = 0;
    MD5Hash bytes{};
    Unused<91> unused{};

    static DigestImage of(const MD5Digest& digest) { return {digest.isValid(), digest.bytes()}; }
    MD5Digest digest() const { return valid ? MD5Digest::fromBytes(bytes) : MD5Digest(); }
};

// The order and width of these members are the format, so one that is added, moved or resized
// shifts everything behind it in recordings already written. Each gap is a named Unused member and
// not padding, which keeps its bytes defined.
struct SettingsImage {
    Unused<8> unusedStart;
    GameRubric rubric;
    std::int32_t multiplayerType;
    std::uint8_t alliedVictory;
    std::uint8_t overrideColors;
    Unused<2> unusedAfterColors;
    std::array<std::int32_t, GameSettings::kMaxOptions> options;
    std::int32_t playerCount;
    std::array<GamePlayerInfo::Bytes, GameSettings::kMaxPlayers> players;
    DigestImage level;
    // One byte more than the longest path, so that even 259 characters end in a null, which
    // readImage() insists on.
    std::array<char, GameSettings::kMaxScriptFileLength + 1> scriptFile;
    Unused<24> unusedAfterScript;
    std::int32_t randomSeed;
    Unused<1> unusedAfterSeed;
    std::uint8_t allowSyncErrorRecovery;
    Unused<2> unusedAfterRecovery;
    std::int32_t syncCheckingLevel;
    std::int32_t syncTolerance;
    std::int32_t recoveryFramePeriod;
    std::int32_t recoveryNbAllowedPerPeriod;
    DigestImage gameRules;
};
// The size pins the format, GamePlayerInfo::Bytes included: the other members add up to 676 bytes,
// which leaves 744 for six players of 124 each. The second condition rules out padding, whose
// bytes would be indeterminate in the file.
static_assert(sizeof(SettingsImage) == 1420 && std::has_unique_object_representations_v<SettingsImage>);

}  // namespace

// The member is a template argument so that one pair of functions serves both m_level and
// m_gameRules in s_fields. Unlike DigestImage, this form holds the hash alone, without a flag.
template <MD5Digest GameSettings::*Digest>
void GameSettings::saveDigest(SaveGameData& data) const {
    data.write((this->*Digest).bytes());
}

template <MD5Digest GameSettings::*Digest>
void GameSettings::loadDigest(SaveGameData& data) {
    const auto bytes = data.read<MD5Hash>();
    // With no flag to go by, a hash of zeros is taken for no digest and gives a default one.
    this->*Digest = bytes == MD5Hash{} ? MD5Digest() : MD5Digest::fromBytes(bytes);
}

// The table has no entry for m_syncTolerance, which the recording's image does hold, nor for
// m_startFleetSuffix, which neither form holds.
const SaveTable GameSettings::s_fields{
    "GameSettings",
    {saveCustom<&GameSettings::saveDigest<&GameSettings::m_level>, &GameSettings::loadDigest<&GameSettings::m_level>>(
         "m_level", Deterministic),
     saveField<&GameSettings::m_scriptFile>("m_scriptFile", Deterministic),
     saveField<&GameSettings::m_optionList>("m_optionList", Deterministic),
     saveField<&GameSettings::m_gameRubric>("m_gameRubric", Deterministic),
     saveField<&GameSettings::m_multiplayerType>("m_multiplayerType", Deterministic),
     saveField<&GameSettings::m_gamePlayerSize>("m_gamePlayerSize", Deterministic),
     saveField<&GameSettings::m_gamePlayerInfoVec>("m_gamePlayerInfoVec", Deterministic),
     saveField<&GameSettings::m_syncCheckingLevel>("m_syncCheckingLevel", Deterministic),
     saveField<&GameSettings::m_bAllowSyncErrorRecovery>("m_bAllowSyncErrorRecovery", Deterministic),
     saveField<&GameSettings::m_recoveryFramePeriod>("m_recoveryFramePeriod", Deterministic),
     saveField<&GameSettings::m_recoveryNbAllowedPerPeriod>("m_recoveryNbAllowedPerPeriod", Deterministic),
     saveField<&GameSettings::m_bAlliedVictory>("m_bAlliedVictory", Deterministic),
     saveField<&GameSettings::m_bOverrideColors>("m_bOverrideColors", Deterministic),
     saveCustom<&GameSettings::saveDigest<&GameSettings::m_gameRules>,
                &GameSettings::loadDigest<&GameSettings::m_gameRules>>("m_gameRules", Deterministic),
     saveField<&GameSettings::m_randomSeed>("m_randomSeed", Deterministic)}};

// Runs after load() or readImage() has filled the members, so on false the object already holds
// the refused values and must not be used as settings. All six slots are checked, not just those
// in use.
bool GameSettings::isValid() const {
    // The rubric arrives as a plain integer, so a file can bring a 4 or a -1. A player count of 7
    // would reach past the six slots. An empty script path skips the path test because it stands
    // for the rules' own script.
    return m_gameRubric >= GameRubric::None && m_gameRubric <= GameRubric::Multiplayer && m_gamePlayerSize >= 0 &&
           m_gamePlayerSize <= kMaxPlayers && std::ranges::all_of(m_gamePlayerInfoVec, &GamePlayerInfo::isValid) &&
           SyncChecker::isValidLevel(m_syncCheckingLevel) && m_scriptFile.size() <= kMaxScriptFileLength &&
           (m_scriptFile.empty() || isConfinedPath(m_scriptFile));
}

// A failed read ends here, so isValid() judges only fields that were read in full.
bool GameSettings::load(SaveGameData& data) {
    return Saveable::load(data) && isValid();
}

void GameSettings::writeImage(ByteWriter& writer) const {
    // Members not named here, such as the players, the script path and the unused bytes, start as
    // zeros.
    SettingsImage image{.rubric = m_gameRubric,
                        .multiplayerType = m_multiplayerType,
                        .alliedVictory = m_bAlliedVictory,
                        .overrideColors = m_bOverrideColors,
                        .options = m_optionList,
                        .playerCount = m_gamePlayerSize,
                        .level = DigestImage::of(m_level),
                        .randomSeed = m_randomSeed,
                        .allowSyncErrorRecovery = m_bAllowSyncErrorRecovery,
                        .syncCheckingLevel = m_syncCheckingLevel,
                        .syncTolerance = m_syncTolerance,
                        .recoveryFramePeriod = m_recoveryFramePeriod,
                        .recoveryNbAllowedPerPeriod = m_recoveryNbAllowedPerPeriod,
                        .gameRules = DigestImage::of(m_gameRules)};
    std::ranges::transform(m_gamePlayerInfoVec, image.players.begin(), &GamePlayerInfo::toBytes);
    // copy() adds no terminator. It stops at 259 characters, so the last byte keeps the zero it
    // was initialized with.
    m_scriptFile.copy(image.scriptFile.data(), kMaxScriptFileLength);
    writer.write(image);
}

bool GameSettings::readImage(ByteReader& reader) {
    SettingsImage image{};
    // Both tests come before the first assignment, so a short read or an unterminated path leaves
    // the settings as they were. The null in the last byte also keeps the conversion of scriptFile
    // to a string, further down, inside the array.
    if (!reader.read(image) || image.scriptFile.back() != '\0')
        return false;
    m_gameRubric = image.rubric;
    m_multiplayerType = image.multiplayerType;
    m_bAlliedVictory = image.alliedVictory != 0;
    m_bOverrideColors = image.overrideColors != 0;
    m_optionList = image.options;
    m_gamePlayerSize = image.playerCount;
    std::ranges::transform(image.players, m_gamePlayerInfoVec.begin(), &GamePlayerInfo::fromBytes);
    m_level = image.level.digest();
    m_scriptFile = image.scriptFile.data();
    m_randomSeed = image.randomSeed;
    m_bAllowSyncErrorRecovery = image.allowSyncErrorRecovery != 0;
    m_syncCheckingLevel = image.syncCheckingLevel;
    m_syncTolerance = image.syncTolerance;
    m_recoveryFramePeriod = image.recoveryFramePeriod;
    m_recoveryNbAllowedPerPeriod = image.recoveryNbAllowedPerPeriod;
    m_gameRules = image.gameRules.digest();
    return isValid();
}
