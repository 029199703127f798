/*
 * Presents the top-level folders of a ZIP file as read-only file sources. Load finds and opens the
 * file, then readTables checks each entry name and sorts the members into tables, all of which
 * share the one open ZipFile. Lookups go through maps with lower-case keys, while listings return
 * the names as spelled in the archive. The contents of a member are read when it is opened.
 */
#include "Orvask/Archive.h"

#include "Orvask/PathText.h"
#include "Orvask/RamStream.h"
#include "Orvask/ZipFile.h"
#include "Util/Text.h"

#include <algorithm>

namespace {

/// What the keys of all members in a folder begin with.
std::string keyPrefix(std::string_view folder) {
    // The slash keeps "data" from matching "database/x". An empty folder means the root, and its
    // empty prefix matches every key.
    return folder.empty() ? std::string() : toLower(folder) + '/';
}

// Judges the raw name, before confine has reshaped it: empty names, a leading separator, an alias
// or a ".." piece all count as outside.
bool pointsOutside(const std::string& entry) {
    const std::vector<std::string> pieces = splitText(entry, PathText::kSeparators);
    return entry.empty() || PathText::isSeparator(entry.front()) || PathText::aliasOf(entry) ||
           std::ranges::find(pieces, "..") != pieces.end();
}

}  // namespace

TOCProxy::TOCProxy(std::shared_ptr<ZipFile> zip, std::string_view folder) : m_zip(std::move(zip)) {
    // Splits at the first dot, so "locale.a.b" is the table "a.b" of "locale". Without a dot both
    // parts are the whole folder name.
    const std::size_t dot = folder.find('.');
    m_alias = folder.substr(0, dot);
    m_name = dot == std::string_view::npos ? folder : folder.substr(dot + 1);
}

std::vector<std::string> TOCProxy::GetFiles() const {
    std::vector<std::string> names;
    for (const auto& [key, member] : m_members) {
        names.push_back(member.name);
    }
    return names;
}

ByteStreamProxy TOCProxy::OpenFile(std::string_view name) const {
    const auto member = m_members.find(toLower(PathText::confine(name).value_or("")));
    auto bytes = member == m_members.end() ? std::nullopt : m_zip->read(member->second.zipIndex);
    return bytes ? std::make_unique<RamStream>(std::move(*bytes)) : nullptr;
}

ByteStreamProxy TOCProxy::open(std::string_view name, StreamMode mode) {
    return mode == StreamMode::Read ? OpenFile(name) : nullptr;
}

FileType TOCProxy::typeOf(std::string_view name) const {
    if (m_members.contains(toLower(name))) {
        return FileType::File;
    }
    const std::string prefix = keyPrefix(name);
    // Folders have no entries of their own; one exists when a key begins with its prefix. The
    // first key not below the prefix settles that, as the map is sorted.
    const auto first = m_members.lower_bound(prefix);
    return first != m_members.end() && first->first.starts_with(prefix) ? FileType::Folder : FileType::Missing;
}

std::vector<std::string> TOCProxy::list(std::string_view folder) const {
    const std::string prefix = keyPrefix(folder);
    std::vector<std::string> names;
    for (auto it = m_members.lower_bound(prefix); it != m_members.end() && it->first.starts_with(prefix); ++it) {
        // The prefix is measured on the key but cut from the original spelling, so the two must be
        // equally long.
        const std::string_view rest = std::string_view(it->second.name).substr(prefix.size());
        const std::string_view child = rest.substr(0, rest.find('/'));
        // Keys below one subfolder are neighbours, so comparing with the last name is enough: a/x,
        // a/y and b list as a and b.
        if (names.empty() || !strEqualNoCase(names.back(), child)) {
            names.emplace_back(child);
        }
    }
    return names;
}

std::shared_ptr<Archive> Archive::Load(std::string_view path, std::string_view displayName) {
    std::string located(path);
    if (!FilePath::ConvertFromAlias(located, StreamMode::Read) || !FilePath::FileExists(located)) {
        return nullptr;
    }
    const auto zip = ZipFile::open(located);
    if (!zip) {
        dbWarningf("Archive '%s' is not a sound ZIP file", located.c_str());
        return nullptr;
    }
    auto archive = std::make_shared<Archive>();
    archive->m_fileName = located;
    archive->m_displayName = displayName;
    if (displayName.empty()) {
        archive->m_displayName = std::filesystem::path(located).filename().string();
    }
    // One refused entry drops the whole archive, so callers never get part of its tables.
    return archive->readTables(zip) ? archive : nullptr;
}

bool Archive::readTables(const std::shared_ptr<ZipFile>& zip) {
    const std::vector<std::string> entries = zip->entryNames();
    // Ignores case, so that "Data/" and "data/" feed one table, named after whichever comes first.
    std::map<std::string, TOCProxy, LessNoCase> tables;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (pointsOutside(entries[index])) {
            dbWarningf("Archive '%s' is refused: its entry '%s' points outside it", m_fileName.c_str(),
                       entries[index].c_str());
            return false;
        }
        const std::string entry = PathText::confine(entries[index]).value_or("");
        const std::size_t slash = entry.find('/');
        // Folder entries, and files beside the tables such as a read-me, are no members.
        if (slash == std::string::npos || PathText::isSeparator(entries[index].back())) {
            continue;
        }
        const std::string folder = entry.substr(0, slash);
        const std::string name = entry.substr(slash + 1);
        TOCProxy& table = tables.try_emplace(folder, zip, folder).first->second;
        // Of names that differ merely in case the first entry wins. The index counts skipped
        // entries too, since it is the place in the ZIP file's own list.
        table.m_members.try_emplace(toLower(name), TOCProxy::Member{name, index});
    }
    for (auto& [folder, table] : tables) {
        m_tocs.push_back(std::move(table));
    }
    return true;
}

const MD5Hash& Archive::GetMD5() const {
    if (!m_digest) {
        MD5 digest;
        if (const ByteStreamProxy file = FilePath::OpenStream(m_fileName, StreamMode::Read)) {
            digest.AddStream(*file);
        }
        // Kept from then on, so a later change to the file does not show.
        m_digest = digest.GetMD5Hash();
    }
    return *m_digest;
}
