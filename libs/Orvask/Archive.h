#pragma once

#include "Orvask/FilePath.h"
#include "Orvask/MD5.h"

#include <map>

class ZipFile;

/// A table of contents: one top-level folder of an archive, which can be mapped as a source of an alias.
///
/// The folder is called "alias" or "alias.name": "data/" feeds "data:", and "locale.English/" is the table named
/// "English" of the alias "locale".
class TOCProxy final : public FilePath::Source {
public:
    TOCProxy(std::shared_ptr<ZipFile> zip, std::string_view folder);

    const std::string& GetTOCAlias() const { return m_alias; }
    /// The alias, when the folder gives no name.
    const std::string& GetTOCName() const { return m_name; }
    /// Every file, relative to the table's root with forward slashes, sorted ignoring case.
    std::vector<std::string> GetFiles() const;
    /// Reads a file whether or not the table is mapped; null when it is missing or damaged.
    ByteStreamProxy OpenFile(std::string_view name) const;

    ByteStreamProxy open(std::string_view name, StreamMode mode) override;
    FileType typeOf(std::string_view name) const override;
    std::vector<std::string> list(std::string_view folder) const override;

private:
    friend class Archive;

    struct Member {
        std::string name;
        std::size_t zipIndex = 0;
    };

    std::shared_ptr<ZipFile> m_zip;
    std::string m_alias;
    std::string m_name;
    std::map<std::string, Member> m_members;  ///< By lower-case name.
};

/// A ".big" file: an ordinary ZIP file whose top-level folders are its tables of contents.
class Archive {
public:
    using TOCIterator = std::vector<TOCProxy>::const_iterator;

    /// Null when the file is missing, is no ZIP file or has an entry that points outside it.
    static std::shared_ptr<Archive> Load(std::string_view path, std::string_view displayName);

    /// The tables, sorted by folder name.
    const std::vector<TOCProxy>& GetTOCs() const { return m_tocs; }
    TOCIterator TOC_begin() const { return m_tocs.begin(); }
    TOCIterator TOC_end() const { return m_tocs.end(); }

    /// The file's path on the machine.
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetDisplayName() const { return m_displayName; }
    /// Digest of the whole file, worked out on first use.
    const MD5Hash& GetMD5() const;

private:
    friend class ArchiveManager;

    bool readTables(const std::shared_ptr<ZipFile>& zip);

    std::string m_fileName;
    std::string m_displayName;
    std::vector<TOCProxy> m_tocs;
    mutable std::optional<MD5Hash> m_digest;
};

/// Writes a ".big" file. The keys are full member names, such as "data/scripts/race.lua".
bool writeArchive(std::string_view path, const std::map<std::string, std::string>& members);
