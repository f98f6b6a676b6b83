/*
 * Splits a read into at most four pieces, fills each with pread at its own offset and adds up the
 * counts in file order. The calling thread reads piece 0 and any piece whose thread could not
 * start; each reader writes only its own Piece, so no lock is needed.
 */
#include "FileRead.h"

#include "CpuCount.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

struct Piece
{
    std::size_t from = 0, size = 0, got = 0;
    int error = 0;
};

void ReadPiece(int fd, char* into, Piece& p)
{
    while (p.got < p.size) {
        const ssize_t n =
            ::pread(fd, into + p.from + p.got, p.size - p.got, static_cast<off_t>(p.from + p.got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            p.error = errno;
            return;
        }
        if (n == 0)
            return; // the file ends here
        p.got += static_cast<std::size_t>(n);
    }
}

} // namespace

long long ReadFileInto(int fd, char* into, std::size_t size, int& error)
{
    constexpr std::size_t kPerThread = std::size_t{8} << 20, kPage = 4096;
    // 20 MiB gives 2 + 1 = 3 pieces when three processors are usable; below 8 MiB no thread is
    // started.
    const std::size_t n = std::min<std::size_t>({UsableCpuCount(), 4, size / kPerThread + 1});
    std::vector<Piece> pieces(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Whole pages each, so that no two threads fault in one page.
        pieces[i].from = std::min(size, size / n * i / kPage * kPage);
        pieces[i].size =
            (i + 1 == n ? size : std::min(size, size / n * (i + 1) / kPage * kPage)) - pieces[i].from;
    }
    {
        // The jthreads join at the end of this block, so the pieces are finished before their
        // counts are read.
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < n; ++i) {
            try {
                threads.emplace_back([&, i] { ReadPiece(fd, into, pieces[i]); });
            } catch (...) {
                ReadPiece(fd, into, pieces[i]); // no thread: on this one
            }
        }
        ReadPiece(fd, into, pieces[0]);
    }
    std::size_t got = 0;
    for (const Piece& p : pieces) {
        if (p.error != 0) {
            error = p.error;
            return -1;
        }
        got += p.got;
        // Bytes of later pieces would lie behind a gap, so the count stops here.
        if (p.got < p.size)
            break;
    }
    error = 0;
    return static_cast<long long>(got);
}
