#include "Support/TempFolder.h"

#include "Orvask/Archive.h"
#include "Orvask/FilePath.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The folders of this process that are still there. A test's own process that ends by exit(), as the death tests'
/// do, runs no destructor of the test body; the folders go at exit all the same. A process forked from another
/// inherits the list, but removes only what it made itself.
struct LiveFolders {
    std::mutex lock;
    std::set<std::pair<pid_t, fs::path>> folders;

    static LiveFolders& instance() {
        static LiveFolders live;
        static const bool registered = [] {
            std::atexit([] {
                LiveFolders& left = instance();
                const std::lock_guard guard{left.lock};
                for (const auto& [maker, path] : left.folders) {
                    std::error_code ignored;
                    if (maker == getpid())
                        fs::remove_all(path, ignored);
                }
            });
            return true;
        }();
        (void)registered;
        return live;
    }
    void add(const fs::path& path) {
        const std::lock_guard guard{lock};
        folders.emplace(getpid(), path);
    }
    void remove(const fs::path& path) {
        const std::lock_guard guard{lock};
        folders.erase({getpid(), path});
    }
};

}  // namespace

TempFolder::TempFolder(std::initializer_list<std::string_view> aliases) {
    std::string pattern = (fs::temp_directory_path() / "vkr-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create " + pattern);
    }
    m_path = fs::canonical(pattern);
    LiveFolders::instance().add(m_path);
    for (const std::string_view alias : aliases) {
        mount(alias);
    }
}

TempFolder::~TempFolder() {
    for (const std::string& alias : m_aliases) {
        FilePath::RemoveAlias(alias, m_path.string());
    }
    std::error_code error;
    if (!m_earlierWorkingFolder.empty()) {
        fs::current_path(m_earlierWorkingFolder, error);
    }
    fs::remove_all(m_path, error);
    LiveFolders::instance().remove(m_path);
}

void TempFolder::mount(std::string_view alias, const fs::path& folder, int priority) {
    const StreamMode mode = folder.is_absolute() ? StreamMode::Read : StreamMode::ReadWrite;
    FilePath::AddAlias(alias, m_path.string(), priority, FilePathHD::Create((m_path / folder).string(), mode));
    m_aliases.emplace_back(alias);
}

void TempFolder::enter(std::string_view relative) {
    if (m_earlierWorkingFolder.empty()) {
        m_earlierWorkingFolder = fs::current_path();
    }
    fs::create_directories(m_path / relative);
    fs::current_path(m_path / relative);
}

std::string TempFolder::write(std::string_view relative, std::string_view contents) const {
    const fs::path file = m_path / relative;
    fs::create_directories(file.parent_path());
    if (!(std::ofstream(file, std::ios::binary) << contents << std::flush)) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

std::string TempFolder::write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
    return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempFolder::writeArchive(std::string_view relative,
                                     const std::map<std::string, std::string>& members) const {
    const std::string file = *this / relative;
    if (!::writeArchive(file, members)) {
        throw std::runtime_error("cannot write " + file);
    }
    return file;
}

std::string TempFolder::read(std::string_view relative) const {
    std::ifstream file(m_path / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
