/*
 * Binds the script calls for music, speech and sound effects. A call that names a file to play
 * first asks mayNameDataFile, then needs a running sound manager, and for music, stingers and
 * speech also a patch handle that tests true; if a step fails, nothing is played or stored. Music
 * and the speech settings are handed to Universe, while stingers, speech patches and positioned
 * sounds go directly to SoundManager.
 */
#include "ScriptView/Libraries/LuaSoundLib.h"

#include "Script/ScriptPath.h"
#include "ScriptAPI/ScriptLookup.h"
#include "Scriptory/LuaLibrary.h"
#include "Sim/Universe.h"
#include "Sob/Volume.h"
#include "Sound/SoundManager.h"
#include "Util/Text.h"

namespace {

using Name = const char*;

/// The music types of Sound_MusicPlayType.
enum class MusicType : std::int32_t { Ambient = 0, Staging = 1, Battle = 2, Stinger = 3 };

/// Speech files named with this prefix are in the speech folder.
constexpr std::string_view kSpeechPrefix = "speech:";
constexpr std::string_view kSpeechFolder = "Data:Sound/Speech/";

Universe& universe() {
    return Universe::instance();
}

/// Null while no sound manager runs; the universe's setters need one too.
SoundManager* sound() {
    return SoundManager::instance();
}

// Bound all the same, so a script that calls it runs on instead of failing on a nil function.
void setMusicPath(Name) {}

// The universe keeps only music that this machine can play.
void setDefaultMusic(Name patch) {
    // The tests run left to right, so no handle is made for a name that was refused or while no
    // sound manager runs. The handle serves only as a test here; the universe is given the name.
    if (mayNameDataFile("setDefaultMusic", patch) && sound() && PatchHandle(patch))
        universe().setDefaultMusic(patch);
}

void Sound_MusicPlayType(Name patch, int type) {
    if (mayNameDataFile("Sound_MusicPlayType", patch) && sound() && PatchHandle(patch))
        universe().setPlayingMusic(patch, type);
}

void Sound_MusicPlay(Name patch) {
    // Passes type 0 and so gets the same checks as any other music.
    Sound_MusicPlayType(patch, static_cast<int>(MusicType::Ambient));
}

void Sound_StingerPlay(Name patch) {
    if (!mayNameDataFile("Sound_StingerPlay", patch))
        return;
    // The handle lives to the end of the if, so the one that was tested is the one played.
    if (const PatchHandle handle(patch); handle && sound())
        sound()->playStinger(handle);
}

void Sound_SpeechPlay(Name patch) {
    if (!mayNameDataFile("Sound_SpeechPlay", patch))
        return;
    if (const PatchHandle handle(patch); handle && sound())
        sound()->playPatch(handle);
}

/// "speech:" in any case stands for the speech folder.
std::string speechPath(std::string_view path) {
    // "Speech:Missions/M01" loses its first seven characters and becomes
    // "Data:Sound/Speech/Missions/M01"; a path without the prefix, or shorter than it, comes back
    // unchanged.
    if (path.size() >= kSpeechPrefix.size() && strEqualNoCase(path.substr(0, kSpeechPrefix.size()), kSpeechPrefix))
        return std::string(kSpeechFolder) + std::string(path.substr(kSpeechPrefix.size()));
    return std::string(path);
}

void Sound_SpeechSubtitlePath(Name path) {
    // The check is made on the expanded path, the same text that is then stored, so a name with
    // the prefix is judged by the folder it leads to.
    if (mayNameDataFile("Sound_SpeechSubtitlePath", speechPath(path)) && sound())
        universe().setSpeechSubtitlePath(speechPath(path));
}

void Sound_EnableAllSpeech(bool on) {
    if (sound())
        universe().setSpeechEnabled(on);
}

void Sound_EnterIntelEvent() {
    // Enter and exit pass plain true and false, and nothing is counted here when a script enters
    // twice.
    if (sound())
        universe().setIntelEvent(true);
}

void Sound_ExitIntelEvent() {
    if (sound())
        universe().setIntelEvent(false);
}

void Sound_SetMuteActor(Name actor) {
    if (sound())
        universe().setSpeechActor(actor);
}

void Sound_SFXPlay3DPos(Name patch, const vector3& position) {
    if (mayNameDataFile("Sound_SFXPlay3DPos", patch) && sound())
        sound()->play3D(PatchHandle(patch), position);
}

void Sound_SFXPlay3D(Name patch, Name volume) {
    // The position is read once, at the call. An unknown volume plays nothing; the file name is
    // checked in Sound_SFXPlay3DPos.
    if (const Volume* found = findVolume(volume))
        Sound_SFXPlay3DPos(patch, found->getPosition());
}

}  // namespace

LuaLibrary makeLuaSoundLib() {
    LuaLibrary lib("luasound");
    // Scripts hand these numbers back as the type of Sound_MusicPlayType: MUS_Battle is 2.
    lib.constant("MUS_Ambient", MusicType::Ambient);
    lib.constant("MUS_Staging", MusicType::Staging);
    lib.constant("MUS_Battle", MusicType::Battle);
    lib.constant("MUS_Stinger", MusicType::Stinger);
    lib.bind(SCRIPT_FUNCTION(setMusicPath, "path")).does("Does nothing: music is found by its patch's name.");
    lib.bind(SCRIPT_FUNCTION(setDefaultMusic, "patch"))
        .does("Sets the music that the level plays when nothing else is playing.");
    lib.bind(SCRIPT_FUNCTION(Sound_MusicPlay, "patch")).does("Plays the music patch as ambient music.");
    lib.bind(SCRIPT_FUNCTION(Sound_MusicPlayType, "patch, type"))
        .does("Plays the music patch as music of that type: one of the MUS_ constants.");
    lib.bind(SCRIPT_FUNCTION(Sound_StingerPlay, "patch"))
        .does("Plays the patch as a short piece of music over what is playing.");
    lib.bind(SCRIPT_FUNCTION(Sound_SpeechPlay, "patch")).does("Plays the speech patch.");
    lib.bind(SCRIPT_FUNCTION(Sound_SpeechSubtitlePath, "path"))
        .does(
            "Sets the folder of the speech files whose subtitles are shown; \"speech:\" stands for the speech folder.");
    lib.bind(SCRIPT_FUNCTION(Sound_EnableAllSpeech, "on")).does("Lets the ships' speech be heard, or silences it.");
    lib.bind(SCRIPT_FUNCTION(Sound_EnterIntelEvent, ""))
        .does("Quietens the ships' speech while the mission's own speech plays.");
    lib.bind(SCRIPT_FUNCTION(Sound_ExitIntelEvent, ""))
        .does("Lets the ships' speech be heard again after Sound_EnterIntelEvent.");
    lib.bind(SCRIPT_FUNCTION(Sound_SetMuteActor, "actor")).does("Mutes the speech of the speaker of that name.");
    lib.bind(SCRIPT_FUNCTION(Sound_SFXPlay3DPos, "patch, position"))
        .does("Plays the sound patch at the position in space.");
    lib.bind(SCRIPT_FUNCTION(Sound_SFXPlay3D, "patch, volume")).does("Plays the sound patch at the volume's position.");
    return lib;
}
