// Hostile files are refused by the import's memory budget before they are built (within bounded
// memory and two seconds, in a child process), numbers that are not finite refuse the file with
// their line, and pictures that cannot be decoded say what the reader knows of them.
#include "ImportTestSupport.h"

#include "VX_Dib.h"

#include <QBuffer>
#include <QImageReader>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Import;
using namespace ImportTest;

namespace {

// What a child reports through the pipe. The defaults stand for a child that sent no complete
// report; its empty reason then fails the search for the expected text.
struct Bounded
{
    std::string m_reason;
    double m_seconds = 0;
    long m_growthMb = 0; ///< peak resident memory above the child's start
};

// The second number in statm counts resident pages, so with pages of 4096 bytes each adds 4 kB.
// The path names the calling process, so in the child it measures the child. An unreadable file
// gives 0.
long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Runs run in a child process: its reason, time and the growth of its peak memory.
Bounded InChild(const std::function<std::string()>& run)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Each case gets a process of its own, so neither a crash nor the peak memory of one case
    // touches the next. The strings captured by run are already in the child's copy of the memory.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Taken before run starts, so that the pages inherited from the parent are subtracted and
        // only the growth counts.
        const long start = ResidentKb();
        // A reader that follows the bomb is stopped at 1 GB, not left to take the machine.
        std::thread([start, fd = fds[1]] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Both sides are in kB, so 1 << 20 is 1 GB.
                if (ResidentKb() - start > (1 << 20)) {
                    // Has the same three parts as the normal report: seconds, megabytes, reason.
                    // The 1024 MB exceed the limit the test sets, so the case fails with this
                    // text.
                    const std::string out = "0\n1024\nfollowed the bomb past 1 GB";
                    [[maybe_unused]] const ssize_t n = write(fd, out.data(), out.size());
                    // Ends the whole process from this thread at once, without running exit
                    // handlers or flushing output buffers copied from the parent, which would
                    // otherwise print twice.
                    _exit(0);
                }
            }
        }).detach();
        const auto t0 = std::chrono::steady_clock::now();
        std::string reason;
        try {
            reason = run();
        } catch (const std::exception& e) {
            // An ImportFailure is turned into text inside run. What arrives here is another
            // exception, such as a failed allocation, and the prefix keeps it from passing as a
            // proper refusal.
            reason = std::string("escaped: ") + e.what();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        // ru_maxrss is the peak in kB, not the current size, so memory that was freed again before
        // the reason came back still counts.
        const std::string out =
            std::to_string(seconds) + "\n" + std::to_string((use.ru_maxrss - start) / 1024) + "\n" + reason;
        [[maybe_unused]] const ssize_t n = write(fds[1], out.data(), out.size());
        _exit(0);
    }
    // The parent's copy of the write end must go first: read returns 0 only when no process holds
    // that end open, and the loop below would otherwise wait forever.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waitpid. A child blocked on a full pipe could not exit, and waiting
    // for it first would hang both.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Bounded b;
    // Only the first two line ends separate fields, so a reason may itself hold several lines. In
    // "0.9\n12\nthe picture" a is 3 and c is 6.
    const std::size_t a = text.find('\n'), c = text.find('\n', a + 1);
    if (a == std::string::npos || c == std::string::npos)
        return b;
    b.m_seconds = std::stod(text.substr(0, a));
    b.m_growthMb = std::stol(text.substr(a + 1, c - a - 1));
    b.m_reason = text.substr(c + 1);
    return b;
}

std::string Dxf(const std::string& entities, const std::string& blocks = "")
{
    return (blocks.empty() ? "" : "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n") +
           "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The base point is the origin, so the content is inserted without a shift.
std::string Block(const std::string& name, const std::string& content)
{
    return "0\nBLOCK\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + content + "0\nENDBLK\n";
}

// One insert of cols by rows copies, one unit apart. A few bytes of text thus stand for any number
// of entities: 3000 by 3000 asks for nine million.
std::string InsertOf(const std::string& name, int cols, int rows)
{
    return "0\nINSERT\n2\n" + name + "\n10\n0\n20\n0\n70\n" + std::to_string(cols) + "\n71\n" +
           std::to_string(rows) + "\n44\n1\n45\n1\n";
}

const std::string OneLine = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";

/// size bytes of zeros, deflated as a PDF's FlateDecode wants them.
std::string DeflatedZeros(std::size_t size)
{
    // The zeroed structure leaves the allocator fields null, which makes zlib use its own.
    z_stream z{};
    deflateInit(&z, 9);
    // The same 1 MiB of zeros is fed again and again, so the full size never exists in memory. For
    // 600 MiB the outer loop takes 600 rounds.
    std::string out, zeros(1 << 20, '\0');
    std::vector<unsigned char> chunk(1 << 16);
    for (std::size_t left = size; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0 && left > 0) {
            const std::size_t n = std::min(left, zeros.size());
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        // A completely filled output buffer means deflate may have more to give, so it is called
        // again with fresh space. Room left over means the input is used up.
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            // left was already reduced for this block, so the last block is the one that goes in
            // with Z_FINISH and closes the stream.
            deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (left == 0)
            break;
    }
    deflateEnd(&z);
    return out;
}

/// A PNG of only its header chunks: the size it declares, no pixels to decode.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    // PNG numbers have their highest byte first: 16000 is 0x3E80 and becomes 00 00 3E 80.
    auto be = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16 & 255), char(v >> 8 & 255), char(v & 255)};
    };
    // The length field counts the data alone, while the checksum covers the type and the data.
    // Mixing these up would make the reader refuse the chunk before it looks at the size.
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be(static_cast<std::uint32_t>(data.size())) + body + be(crc);
    };
    // The length 5 is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop.
    const std::string ihdr = be(width) + be(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr) +
           chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

// Gives the refusal's text, or "read" when the file was accepted. Only ImportFailure is caught;
// other exceptions go on to InChild, which marks them as escaped.
std::string VectorRefusal(const std::string& bytes, const char* ext, std::uint64_t budget)
{
    try {
        Import::ReadVectorBytes(bytes, ext, EllipseToDot(), nullptr, budget);
    } catch (const ImportFailure& e) {
        return e.what();
    }
    return "read";
}

std::string BitmapRefusal(const std::string& data, std::uint64_t budget)
{
    // The buffer refers to bytes and the reader to the buffer, so the three are declared in this
    // order and destroyed in the reverse one.
    QByteArray bytes = QByteArray::fromStdString(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::string reason;
    return ReadBitmap(reader, reason, budget) ? std::string("read") : reason;
}

} // namespace

TEST(ImportBudget, BombsAreRefusedBeforeTheyAreBuilt)
{
    constexpr std::uint64_t TwoGb = 2ull << 30;
    // Seven levels of ten inserts: ten million lines from 1 kB.
    std::string nested = Block("L0", OneLine);
    // Each level inserts the one below ten times, so L7 holds 10^7 lines. The growth comes from
    // nesting, which a limit on the copies of a single insert would not catch.
    for (int level = 1; level <= 7; ++level)
        nested += Block("L" + std::to_string(level), InsertOf("L" + std::to_string(level - 1), 10, 1));
    std::string lines;
    for (int i = 0; i < 200000; ++i)
        lines += OneLine;
    std::string texts;
    for (int i = 0; i < 2000; ++i)
        texts += "0\nTEXT\n10\n0\n20\n0\n40\n2.5\n1\n" + std::string(100, 'W') + "\n";
    const std::string inflating = Pdf(DeflatedZeros(600u << 20), {}, false, "/FlateDecode");
    // The expected 2929 MB are 12 bytes for each of the 256 million pixels. The GIF below follows
    // the same sum: 12334 x 16899 x 12 bytes are about 2385 MB.
    const std::string png = PngHeader(16000, 16000);
    // Found by fuzzing: a GIF whose first frame is empty, on a screen of 12334 x 16899 pixels.
    const std::string gif(
        "GIF89a.0\x03\x42\x4d\xaa\0,\0\x04\0\0\0\x0b\0\0\0\0\0BM\xaa\0\0\0\0\0\0\0\0\0\0\0\0\0"
        "\x1dn\x80\x80\x80\x80\x80\x80\0\0\x80\0\0",
        54);
    const struct
    {
        const char* name;
        // Runs only in the child. Captured strings are built once in the parent, before the fork,
        // and are therefore not part of the measured growth.
        std::function<std::string()> run;
        const char* reason;
    } cases[] = {
        {"3000 x 3000 copies of a block",
         [] { return VectorRefusal(Dxf(InsertOf("B", 3000, 3000), Block("B", OneLine)), "dxf", TwoGb); },
         "MB of memory; one import may take 2048 MB"},
        {"seven levels of ten nested inserts",
         [&] { return VectorRefusal(Dxf(InsertOf("L7", 1, 1), nested), "dxf", TwoGb); },
         "one import may take 2048 MB"},
        // 200,000 lines against a 64 MB budget stand for ten million against 2 GB.
        {"more lines than the budget holds", [&] { return VectorRefusal(Dxf(lines), "dxf", 64u << 20); },
         "one import may take 64 MB"},
        // 2,000 texts of 100 characters: 280 MB of glyph outlines from a 230 kB file.
        {"texts whose outlines exceed the budget",
         [&] { return VectorRefusal(Dxf(texts), "dxf", 64u << 20); }, "one import may take 64 MB"},
        {"a block's text inserted 10,000 times",
         [] {
             // A hundred by a hundred copies of 100 characters make a million glyphs, though the
             // block's text itself is tiny.
             const std::string text = "0\nTEXT\n10\n0\n20\n0\n40\n2.5\n1\n" + std::string(100, 'W') + "\n";
             return VectorRefusal(Dxf(InsertOf("T", 100, 100), Block("T", text)), "dxf", 64u << 20);
         },
         "one import may take 64 MB"},
        {"a PDF stream inflating to 600 MB", [&] { return VectorRefusal(inflating, "ai", TwoGb); },
         "the page's content inflates to more than 256 MiB"},
        {"a PNG declaring 16000 x 16000 pixels", [&] { return BitmapRefusal(png, TwoGb); },
         "the picture of 16000 x 16000 pixels needs about 2929 MB of memory; one import may take 2048 MB"},
        {"a GIF with an empty frame on a huge screen", [&] { return BitmapRefusal(gif, TwoGb); },
         "the picture of 12334 x 16899 pixels needs about 2385 MB"},
    };
    // Makes sure that the input is small, under 2 MiB for 600 MiB of content, so that the limits
    // below measure the inflating and not the file.
    ASSERT_LT(inflating.size(), 2u << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bounded b = InChild(c.run);
        // Searches for a part of the message, as the amount needed is not spelled out for each
        // case.
        EXPECT_NE(b.m_reason.find(c.reason), std::string::npos) << b.m_reason;
        // 2 s in a Release build (by hand: 0.9 s for a stream of 4 GiB); sanitizers and a
        // parallel test run take up to twice that to inflate the 256 MiB the sink counts.
        EXPECT_LT(b.m_seconds, 4.0);
        // Far below the 2048 MB budget, so a reader that builds the shapes first and compares with
        // the budget afterwards fails here.
        EXPECT_LT(b.m_growthMb, 300);
    }
}

TEST(ImportBudget, TheBudgetIsAQuarterOfTheMemoryAtMostTwoGb)
{
    // Both factors are widened before the product, which would overflow 32 bits. A machine of 4 GB
    // gives 1 GB; from 8 GB upwards the cap of 2 GB holds.
    const std::uint64_t machine = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                                  static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    EXPECT_EQ(DefaultMemoryBudget(), std::min<std::uint64_t>(machine / 4, 2ull << 30));
}

TEST(ImportBudget, NotFiniteNumbersRefuseTheFileWithTheirLine)
{
    const struct
    {
        std::string bytes;
        const char* ext;
        const char* reason;
    } cases[] = {
        {Dxf("0\nLINE\n10\nnan\n20\n0\n11\n1\n21\n1\n"), "dxf", "line 8: \"nan\" is not a finite number"},
        {Dxf("0\nCIRCLE\n10\n0\n20\n0\n40\n-INF\n"), "dxf", "line 12: \"-INF\" is not a finite number"},
        {Dxf("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n42\ninfinity\n10\n1\n20\n1\n"), "dxf",
         "line 14: \"infinity\" is not a finite number"},
        {Dxf("0\nSPLINE\n71\n3\n11\n0\n21\n1e999\n11\n1\n21\n1\n"), "dxf",
         "line 12: \"1e999\" is not a finite number"},
        {"IN;\nPU0,0;\nPD nan,5;", "plt", "line 3: \"nan\" is not a finite number"},
        {"IN;PA10,-Inf;", "plt", "line 1: \"-Inf\" is not a finite number"},
        {"IN;\r\nPD10,10,INF,0;", "plt", "line 2: \"INF\" is not a finite number"},
    };
    // Compares the whole message, so the line, the quoted word as it was written and the wording
    // all count.
    for (const auto& c : cases)
        EXPECT_EQ(Why(c.bytes, c.ext), c.reason) << c.bytes;
    // A command named by those letters is no number.
    EXPECT_EQ(Why("IN;PU0,0;PD10,10;IN;", "plt"), "");
}

TEST(ImportBudget, UndecodablePicturesSayWhatTheReaderKnows)
{
    std::string cut = PngHeader(4, 4);
    // Eight bytes replace eight, so the chunk's declared length still fits and the header stays
    // readable. The reader can therefore still name the format and the size of 4 x 4.
    cut.replace(cut.find("IDAT") + 4, 8, std::string(8, '\x55')); // pixel data that does not inflate
    const struct
    {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {cut, "the PNG picture of 4 x 4 pixels cannot be decoded"},
        {"not a picture at all", "the file is no picture of a format that can be read"},
        {"\x89PNG\r\n\x1a\n\0\0", "the PNG picture has a header that cannot be read"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = QByteArray::fromStdString(c.bytes);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        std::string reason;
        EXPECT_EQ(ReadBitmap(reader, reason), nullptr);
        // This is Qt's own filler text for a failure without a cause; it must not reach the user
        // in place of a reason.
        EXPECT_EQ(reason.find("Unknown error"), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}
