// throttled_drive IMAGE MOUNTPOINT [BYTES_PER_SECOND SEEK_MS [LOG]]: serves IMAGE read-only as
// MOUNTPOINT/disc.iso at the pace of an optical drive: every read costs its bytes at the given
// rate (3.6 MB/s, a 24x CD drive, unless told), and a read that does not start where the last
// one ended costs a seek besides (90 ms unless told). MOUNTPOINT/counters tells, unthrottled,
// what was read so far: "bytes seeks modelled_ms". Reads are served one at a time, as a drive
// serves them. Run by bench_drive.sh; 0 and 0 serve the image at the hard disk's pace, still
// counting. LOG, when given, gets a line "offset bytes" for every read, in the order served, so
// that the benchmark can name the files that were read.
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Drive {
    int fd = -1;
    off_t size = 0;
    double bytesPerSecond = 3.6e6;
    double seekMs = 90;
    std::mutex lock; // one read at a time
    off_t next = -1; // where the last read ended
    long long bytes = 0;
    long long seeks = 0;
    double modelledMs = 0;
    FILE *log = nullptr;
};

Drive g_drive;
const char kImage[] = "/disc.iso";
const char kCounters[] = "/counters";

std::string counters()
{
    std::lock_guard<std::mutex> guard(g_drive.lock);
    char text[128];
    std::snprintf(text, sizeof text, "%lld %lld %.0f\n", g_drive.bytes, g_drive.seeks, g_drive.modelledMs);
    return text;
}

int getattr(const char *path, struct stat *st, fuse_file_info *)
{
    std::memset(st, 0, sizeof *st);
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0555;
        st->st_nlink = 2;
    } else if (std::strcmp(path, kImage) == 0) {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        st->st_size = g_drive.size;
    } else if (std::strcmp(path, kCounters) == 0) {
        st->st_mode = S_IFREG | 0444;
        st->st_nlink = 1;
        st->st_size = 4096;
    } else {
        return -ENOENT;
    }
    return 0;
}

int readdir(const char *path, void *buf, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const char *name : {".", "..", kImage + 1, kCounters + 1})
        fill(buf, name, nullptr, 0, fuse_fill_dir_flags(0));
    return 0;
}

int open(const char *path, fuse_file_info *fi)
{
    if (std::strcmp(path, kImage) != 0 && std::strcmp(path, kCounters) != 0)
        return -ENOENT;
    if ((fi->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    // The counters are read afresh each time; the image goes through the page cache as a
    // mounted drive's blocks do.
    fi->direct_io = std::strcmp(path, kCounters) == 0;
    return 0;
}

int read(const char *path, char *buf, size_t size, off_t offset, fuse_file_info *)
{
    if (std::strcmp(path, kCounters) == 0) {
        const std::string text = counters();
        if (offset >= off_t(text.size()))
            return 0;
        const size_t n = std::min(size, text.size() - size_t(offset));
        std::memcpy(buf, text.data() + offset, n);
        return int(n);
    }
    std::lock_guard<std::mutex> guard(g_drive.lock);
    const ssize_t n = pread(g_drive.fd, buf, size, offset);
    if (n < 0)
        return -errno;
    double ms = g_drive.bytesPerSecond > 0 ? double(n) * 1000.0 / g_drive.bytesPerSecond : 0;
    if (offset != g_drive.next) {
        ++g_drive.seeks;
        ms += g_drive.seekMs;
    }
    g_drive.next = offset + n;
    g_drive.bytes += n;
    g_drive.modelledMs += ms;
    if (g_drive.log) {
        std::fprintf(g_drive.log, "%lld %zd\n", static_cast<long long>(offset), n);
        std::fflush(g_drive.log);
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(long(ms * 1000)));
    return int(n);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc == 4 || argc > 6) {
        std::fprintf(stderr, "usage: throttled_drive IMAGE MOUNTPOINT [BYTES_PER_SECOND SEEK_MS [LOG]]\n");
        return 2;
    }
    g_drive.fd = ::open(argv[1], O_RDONLY);
    if (g_drive.fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    struct stat st;
    fstat(g_drive.fd, &st);
    g_drive.size = st.st_size;
    if (argc >= 5) {
        g_drive.bytesPerSecond = std::atof(argv[3]);
        g_drive.seekMs = std::atof(argv[4]);
    }
    if (argc == 6 && !(g_drive.log = std::fopen(argv[5], "w"))) {
        std::perror(argv[5]);
        return 1;
    }
    fuse_operations ops{};
    ops.getattr = getattr;
    ops.readdir = readdir;
    ops.open = open;
    ops.read = read;
    // In the foreground, one request at a time; other users (the visitor's programs) may read.
    char *args[] = {argv[0],
                    argv[2],
                    const_cast<char *>("-f"),
                    const_cast<char *>("-s"),
                    const_cast<char *>("-o"),
                    const_cast<char *>("ro,allow_other,auto_unmount")};
    return fuse_main(6, args, &ops, nullptr);
}
