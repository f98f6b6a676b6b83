// Every way a write can fail leaves the old file as it was, says why and reports no success: whole
// files, the ini store and the log; and a good write replaces the file and leaves nothing beside it.
#include <FileWrite.h>
#include <IniStore.h>
#include <LogFile.h>
#include <TempFolder.h>
#include <WriteFaults.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::size_t FilesIn(const TempFolder& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++n;
    return n;
}

struct Outcome
{
    bool ok;
    std::string message;
};

struct FileKind
{
    const char* name;
    bool appended;
    /// Writes "the new text" over or after the old one in `path`.
    std::function<Outcome(const std::string& path)> write;
};

const FileKind kKinds[] = {
    {"whole file", false,
     [](const std::string& path) {
         std::string error;
         const bool ok = WriteFileAtomic(path, "the new text, long enough to be cut\n", &error);
         return Outcome{ok, error};
     }},
    {"ini store", false,
     [](const std::string& path) {
         CIniStore ini(path);
         ini.Write("Sec", "Key", "the new text, long enough to be cut");
         const bool ok = ini.Save();
         return Outcome{ok, ini.SaveError()};
     }},
    {"log", true,
     [](const std::string& path) {
         // The log picks its own day file in the folder; the old one is its file of today.
         CLogFile log;
         log.Init(std::filesystem::path(path).parent_path().string(), 0);
         const bool ok = log.WriteLine("the new text, long enough to be cut") == 1;
         return Outcome{ok, ok ? std::string() : std::string("the line was not written")};
     }},
};

} // namespace

TEST(FileWrite, EveryFailureKeepsTheOldFileAndSaysWhy)
{
    for (const FileKind& kind : kKinds)
        for (const WriteFaultCase& fault : kWriteFaults) {
            if (kind.appended && !fault.appended)
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + fault.name);
            TempFolder dir;
            std::string path = dir.File("old.ini");
            if (kind.appended) {
                CLogFile log;
                log.Init(dir.Path(), 0);
                ASSERT_EQ(log.WriteLine("[Sec]"), 1);
                path = log.CurrentFile();
            } else {
                dir.Write("old.ini", "[Sec]\n");
            }
            const std::string old = [&] {
                std::ifstream in(path, std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }();
            Outcome out;
            {
                const ScopedWriteFault failing(fault);
                out = kind.write(path);
            }
            EXPECT_FALSE(out.ok);
            if (!kind.appended) {
                EXPECT_NE(out.message.find(fault.says), std::string::npos) << out.message;
            }
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
            EXPECT_EQ(FilesIn(dir), 1u);
        }
}

TEST(FileWrite, AFullDiskSaysHowManyBytesWereNotWritten)
{
    TempFolder dir;
    SetWriteFault(WriteFault::DiskFull, 30);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.File("a"), std::string(100, 'x'), &error));
    SetWriteFault(WriteFault::None);
    EXPECT_EQ(error, "the disk is full: 70 bytes were not written");

    // A real full device: nothing of the append is kept and the reason is the disk's.
    CAppendFile full("/dev/full");
    ASSERT_TRUE(full.IsOpen());
    EXPECT_FALSE(full.Append("a line\n"));
    EXPECT_EQ(full.Error(), "the disk is full: 7 bytes were not written");
}

TEST(FileWrite, AGoodWriteReplacesTheFileThroughALinkAndKeepsItsPermissions)
{
    TempFolder dir;
    dir.Write("real.txt", "old");
    std::filesystem::permissions(dir.File("real.txt"), std::filesystem::perms(0640));
    std::filesystem::create_symlink(dir.File("real.txt"), dir.File("link.txt"));
    ASSERT_TRUE(WriteFileAtomic(dir.File("link.txt"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(dir.Read("real.txt"), "new");
    EXPECT_EQ(std::filesystem::status(dir.File("real.txt")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(FilesIn(dir), 2u);
}

// A save killed mid-write leaves "<target>.tmp<pid>-<n>" behind; the next save into the folder
// removes those of processes that are gone and nothing else.
TEST(FileWrite, TheFirstSaveIntoAFolderRemovesTemporariesOfEndedProcesses)
{
    TempFolder dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child); // its pid now names no process
    const std::string dead = std::to_string(child), alive = std::to_string(getppid()),
                      own = std::to_string(getpid());
    const struct
    {
        std::string name;
        bool stays;
    } files[] = {
        {"job.lrj.tmp" + dead + "-3", false},
        {"Beamset.ini.tmp" + dead + "-17", false},
        {"job.lrj.tmp" + alive + "-1", true}, // a writer still running
        {"job.lrj.tmp" + own + "-99", true},  // another writer of this process
        {"notes.tmp", true},
        {"job.lrj.tmp" + dead + "-", true},
        {"job.lrj.tmp" + dead + "-2x", true},
        {"job.lrj.tmpx" + dead + "-2", true},
    };
    for (const auto& f : files)
        std::ofstream(dir.Path() + "/" + f.name) << "left";
    ASSERT_TRUE(WriteFileAtomic(dir.Path() + "/other.ini", "[A]\n"));
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(dir.Path() + "/" + f.name), f.stays) << f.name;
}
