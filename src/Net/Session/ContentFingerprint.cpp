/*
 * Gathers what two machines compare before they play together: a digest of the program's libraries
 * and the digests of the archives that pass a filter, each paired with a readable name. The
 * program's digest is worked out on first use and kept, while the archives are walked afresh on
 * every call.
 */
#include "Net/Session/ContentFingerprint.h"

#include "Localizer/Localizer.h"
#include "Orvask/ArchiveManager.h"
#include "Orvask/FilePath.h"
#include "Util/Text.h"
#include "Util/WideText.h"

#include <filesystem>

namespace Net {

namespace {

constexpr Localizer::LocID kVersionText = 3388;
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 2;
constexpr std::size_t kLongestVersionText = 200;

/// The game's own code: the program itself only starts it.
constexpr const char* kProgramFiles[] = {"libGame.so", "libLumenor.so", "libObjects.so", "libTessarel.so"};

std::filesystem::path programFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::u16string versionName() {
    // A text that comes back empty or longer than 200 characters gives way to the built-in
    // "Velkaris2 v1.2".
    std::u16string name = Localizer::FormatText(kVersionText, kMajorVersion, kMinorVersion);
    if (name.empty() || name.size() > kLongestVersionText)
        name = toWide(strFormat("Velkaris2 v%d.%d", kMajorVersion, kMinorVersion));
    return name;
}

bool takesPart(const Archive& archive) {
    bool language = false;
    for (const TOCProxy& toc : archive.GetTOCs())
        language |= strEqualNoCase(toc.GetTOCAlias(), "locale") || strEqualNoCase(toc.GetTOCName(), "VKRSpeech") ||
                    strEqualNoCase(toc.GetTOCName(), "VKRMusic");
    // An archive is left out as language only when that is its sole table of contents; "locale"
    // beside a second one still takes part.
    if (language && archive.GetTOCs().size() == 1)
        return false;
    return !containsNoCase(archive.GetFileName(), "GameRules");
}

}  // namespace

const MD5Hash& computeProgramDigest() {
    static const MD5Hash digest = [] {
        MD5 md5;
        // One running hash covers the files in array order, so reordering the array changes the
        // digest.
        for (const char* file : kProgramFiles)
            if (const auto bytes = FilePath::ReadFile((programFolder() / file).string()))
                md5.AddValues(bytes->data(), bytes->size());
        return md5.GetMD5Hash();
    }();
    return digest;
}

void buildContentFingerprint(ContentFingerprint& fingerprint) {
    fingerprint = ContentFingerprint{};
    fingerprint.add(computeProgramDigest(), versionName());
    const ArchiveManager* archives = ArchiveManager::Instance();
    // Without an archive manager the fingerprint holds the program's digest alone.
    if (!archives)
        return;
    for (const ArchiveID id : archives->ListArchives())
        if (const Archive* archive = archives->GetArchive(id); archive && takesPart(*archive))
            fingerprint.add(archive->GetMD5(), toWide(archive->GetDisplayName()));
}

}  // namespace Net
