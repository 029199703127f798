// The tests' own folders: a test program that is killed, as a time limit or a crash ends one, must not leave its
// folders behind for good, and a program that runs must keep its own.

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

/// A process that makes a folder, tells where, and runs until it is killed.
struct FolderKeeper {
    pid_t id = 0;
    std::filesystem::path folder;

    FolderKeeper() {
        int told[2];
        if (pipe(told) != 0)
            throw std::runtime_error("no pipe");
        id = fork();
        if (id == 0) {
            close(told[0]);
            const TempFolder files;
            const std::string path = files.path().string() + "\n";
            if (write(told[1], path.data(), path.size()) != ssize_t(path.size()))
                _exit(1);
            for (;;)
                pause();
        }
        close(told[1]);
        std::string path;
        for (char c = 0; read(told[0], &c, 1) == 1 && c != '\n';)
            path += c;
        close(told[0]);
        folder = path;
    }
    FolderKeeper(const FolderKeeper&) = delete;
    ~FolderKeeper() { kill(); }

    void kill() {
        if (id > 0) {
            ::kill(id, SIGKILL);
            waitpid(id, nullptr, 0);
            id = 0;
        }
    }
};

}  // namespace

TEST(TempFolder, TheFoldersOfAKilledProgramGoAndThoseOfARunningOneStay) {
    const TempFolder mine;
    FolderKeeper killed;
    FolderKeeper running;
    ASSERT_TRUE(std::filesystem::is_directory(killed.folder)) << killed.folder;
    ASSERT_TRUE(std::filesystem::is_directory(running.folder)) << running.folder;

    killed.kill();
    ASSERT_TRUE(std::filesystem::exists(killed.folder)) << "a killed program removes nothing itself";
    TempFolder::removeAbandoned();
    EXPECT_FALSE(std::filesystem::exists(killed.folder));
    EXPECT_FALSE(std::filesystem::exists(killed.folder.string() + ".lock"));
    EXPECT_TRUE(std::filesystem::is_directory(running.folder));
    EXPECT_TRUE(std::filesystem::is_directory(mine.path()));

    running.kill();
    TempFolder::removeAbandoned();
    EXPECT_FALSE(std::filesystem::exists(running.folder));
    EXPECT_TRUE(std::filesystem::is_directory(mine.path()));
}
