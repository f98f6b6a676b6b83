// A file read on several threads lands whole and in order; a file shorter than asked gives what
// it holds, and a failed read says so.
#include <FileRead.h>
#include <TempFolder.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

TEST(FileRead, ReadsWholeFilesInOrderAndStopsWhereTheyEnd)
{
    TempFolder dir;
    // Sizes around the pieces of the threads (8 MB each, whole pages) and the tiny ones.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4097},
                                   (std::size_t{8} << 20) + 3, (std::size_t{33} << 20) + 4095}) {
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + (i * 7919 + i / 4096) % 26);
        dir.Write("f", text);
        const int fd = ::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // Asked for exactly the file, and for more than it holds (it was cut short meanwhile).
        for (const std::size_t asked : {size, size + 12345}) {
            std::vector<char> into(asked + 1, '#');
            int error = -1;
            const long long got = ReadFileInto(fd, into.data(), asked, error);
            EXPECT_EQ(got, static_cast<long long>(size)) << size << " " << asked;
            EXPECT_EQ(error, 0);
            EXPECT_EQ(std::string(into.data(), size), text) << size;
        }
        ::close(fd);
    }
    // Not readable: a directory.
    const int fd = ::open(dir.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char into[16];
    int error = 0;
    EXPECT_EQ(ReadFileInto(fd, into, sizeof into, error), -1);
    EXPECT_EQ(error, EISDIR);
    ::close(fd);
}
