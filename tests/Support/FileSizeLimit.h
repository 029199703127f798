#pragma once

#include <csignal>
#include <sys/resource.h>

/// While it lives, no file of the process may grow past a number of bytes: a write beyond fails as it would on a full
/// disk, whether it is the write itself or the flush when the file is closed. The signal with which the system would
/// end the process is ignored meanwhile.
///
///     const FileSizeLimit full(200);
///     EXPECT_FALSE(SaveGameIO::instance()->saveGame(path));
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit limited{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*m_handler)(int) = SIG_DFL;
    rlimit m_before{};
};
