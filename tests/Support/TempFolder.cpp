#include "Support/TempFolder.h"

#include "Orvask/Archive.h"
#include "Orvask/FilePath.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "vkr-test-";
/// Beside each folder, a file that its process holds locked while the folder lives. The system lets the lock go when
/// the process ends, however it ends, so a folder whose lock is free was left by a process that was killed or crashed.
constexpr std::string_view kLockEnding = ".lock";
/// The lock file is made under this name and renamed once it is locked, so that no one finds it free meanwhile.
constexpr std::string_view kNewLockEnding = ".lock-new";

fs::path lockFileOf(const fs::path& folder) {
    return folder.string() + std::string(kLockEnding);
}

/// Takes the folder's lock; -1 if that cannot be done, and the folder then lives without one.
int lockFolder(const fs::path& folder) {
    const std::string fresh = folder.string() + std::string(kNewLockEnding);
    const int lock = open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock < 0)
        return -1;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0 || rename(fresh.c_str(), lockFileOf(folder).c_str()) != 0) {
        unlink(fresh.c_str());
        close(lock);
        return -1;
    }
    return lock;
}

void removeFolder(const fs::path& folder, int lock) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (lock >= 0) {
        fs::remove(lockFileOf(folder), ignored);
        close(lock);
    }
}

/// The folders of this process that are still there. A test's own process that ends by exit(), as the death tests'
/// do, runs no destructor of the test body; the folders go at exit all the same. A process forked from another
/// inherits the list, but removes only what it made itself.
struct LiveFolders {
    struct Held {
        pid_t maker = 0;
        int lock = -1;
    };
    std::mutex lock;
    std::map<fs::path, Held> folders;

    static LiveFolders& instance() {
        static LiveFolders live;
        static const bool registered = [] {
            std::atexit([] {
                LiveFolders& left = instance();
                const std::lock_guard guard{left.lock};
                for (const auto& [path, held] : left.folders)
                    if (held.maker == getpid())
                        removeFolder(path, held.lock);
            });
            return true;
        }();
        (void)registered;
        return live;
    }
    void add(const fs::path& path, int folderLock) {
        const std::lock_guard guard{lock};
        folders[path] = {getpid(), folderLock};
    }
    void remove(const fs::path& path) {
        const std::lock_guard guard{lock};
        folders.erase(path);
    }
};

/// With VKR_KEEP_TEST_FOLDERS naming a folder, a copy of each test folder is left there as it was at the end, under
/// its own name, its files with their times: the logs and screenshots of a run that failed, to look at afterwards.
void keepCopy(const fs::path& folder) {
    const char* keep = std::getenv("VKR_KEEP_TEST_FOLDERS");
    if (!keep || !*keep)
        return;
    std::error_code ignored;
    const fs::path copy = fs::path(keep) / folder.filename();
    fs::create_directories(copy, ignored);
    fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
    // The times at which the files were written, which tell the order of what several programs did.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, ignored))
        fs::last_write_time(copy / fs::relative(entry.path(), folder, ignored),
                            fs::last_write_time(entry.path(), ignored), ignored);
}

/// Removes the folder beside that lock file if no process holds the lock: its own has gone without removing it.
void removeIfAbandoned(const fs::path& lockFile) {
    const int lock = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    if (lock < 0)
        return;
    struct stat locked {};
    struct stat named {};
    // Once locked, the name must still be this file's: another process may have removed both meanwhile, and a new
    // folder of the same name been made.
    if (flock(lock, LOCK_EX | LOCK_NB) == 0 && fstat(lock, &locked) == 0 && stat(lockFile.c_str(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
        const std::string name = lockFile.string();
        removeFolder(name.substr(0, name.size() - kLockEnding.size()), lock);
        return;
    }
    close(lock);
}

}  // namespace

void TempFolder::removeAbandoned() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kPrefix) && name.ends_with(kLockEnding))
            removeIfAbandoned(entry.path());
    }
}

TempFolder::TempFolder(std::initializer_list<std::string_view> aliases) {
    static const bool swept = (removeAbandoned(), true);
    (void)swept;
    std::string pattern = (fs::temp_directory_path() / (std::string(kPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create " + pattern);
    }
    m_path = fs::canonical(pattern);
    m_lock = lockFolder(m_path);
    LiveFolders::instance().add(m_path, m_lock);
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
    LiveFolders::instance().remove(m_path);
    keepCopy(m_path);
    removeFolder(m_path, m_lock);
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
