// Data files are opened only when they are regular files: anything else reads as missing, and
// no open waits (a FIFO opened for reading would wait for a writer).
#include "app/RegularFile.h"
#include "support/ChildProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kivola;
using kivola::test::ChildResult;
using kivola::test::RunInChild;
using kivola::test::TestDir;

namespace {

// Each case builds one kind of entry at the same path, then checks that OpenRegularFile and
// MapRegularFile both accept it only when it resolves to a regular file. The expected size is -1
// for every entry that must be refused.
TEST(RegularFile, OnlyRegularFilesOpen) {
    TestDir dir;
    const std::string path = dir.File("data");
    struct Case {
        const char* what;
        std::function<bool()> make;
        long size; // -1: not opened
    };
    const Case cases[] = {
        {"a file",
         [&] {
             test::WriteBytes(path, "12345");
             return true;
         },
         5},
        {"an empty file",
         [&] {
             test::WriteBytes(path, "");
             return true;
         },
         0},
        {"a link to a file",
         [&] {
             test::WriteBytes(dir.File("target"), "123");
             // The link leads to a 3-byte regular file, so following it must report the target's
             // size, 3, and not refuse the link itself.
             return symlink(dir.File("target").c_str(), path.c_str()) == 0;
         },
         3},
        {"nothing", [] { return true; }, -1},
        {"a folder", [&] { return mkdir(path.c_str(), 0700) == 0; }, -1},
        {"a FIFO", [&] { return mkfifo(path.c_str(), 0600) == 0; }, -1},
        {"a link to a FIFO",
         [&] {
             return mkfifo(dir.File("fifo").c_str(), 0600) == 0 &&
                    symlink(dir.File("fifo").c_str(), path.c_str()) == 0;
         },
         -1},
        {"a device", [&] { return symlink("/dev/zero", path.c_str()) == 0; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiping and recreating the directory before each case clears the previous case's entry,
        // so make() can create path afresh without colliding with it.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directory(dir.Path());
        // A case whose entry could not be created stops the loop, since the checks after it would
        // test the wrong kind of entry.
        ASSERT_TRUE(c.make());
        const auto opens = [&] {
            // Starts at 99 so that a size the call never wrote cannot pass as 0, 3 or 5.
            std::size_t size = 99;
            const int fd = OpenRegularFile(path, &size);
            if (fd >= 0) {
                close(fd);
            }
            FileMapping mapping;
            const bool mapped = MapRegularFile(path, mapping);
            // UnmapFile runs on every path, including after a refused map, where data must still
            // be null.
            const bool unmapped = mapping.data == nullptr;
            UnmapFile(mapping);
            // An empty file opens but cannot be mapped.
            return c.size < 0 ? fd < 0 && !mapped && unmapped
                              : fd >= 0 && static_cast<long>(size) == c.size &&
                                    mapped == (c.size > 0) && unmapped == (c.size == 0);
        };
        // The checks run in a child process and the case passes only if the lambda returned true
        // there.
        EXPECT_EQ(RunInChild(opens), ChildResult::True);
    }
}

} // namespace
