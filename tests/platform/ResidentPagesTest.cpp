#include "platform/linux/ResidentPages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace vesk;

namespace {

// One mapping of an smaps text with the fields the decision reads.
QByteArray mapping(const char* span, const char* perms, const char* inode, const char* path, int rss,
                   int anonymous = 0, const char* flags = "rd ex mr mw me sd", int locked = 0, int swap = 0)
{
    return QByteArray(span) + ' ' + perms + " 00000000 08:01 " + inode + "      " + path + '\n'
           + "Size:               1024 kB\n"
           + "Rss:                " + QByteArray::number(rss) + " kB\n"
           + "Shared_Clean:          0 kB\nShared_Dirty:          0 kB\n"
           + "Private_Dirty:        " + QByteArray::number(anonymous) + " kB\n"
           + "Anonymous:            " + QByteArray::number(anonymous) + " kB\n"
           + "Swap:                 " + QByteArray::number(swap) + " kB\n"
           + "Locked:               " + QByteArray::number(locked) + " kB\n"
           + "VmFlags: " + flags + '\n';
}

std::int64_t residentKbAt(const void* address)
{
    // The Rss of the mapping that holds `address`, from this process's smaps.
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.indexOf(':') > space) {
            const auto start = line.first(dash).toULongLong(nullptr, 16);
            const auto end = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
            inside = start <= at && at < end;
        } else if (inside && line.startsWith("Rss:")) {
            return line.mid(4).trimmed().chopped(3).trimmed().toLongLong();
        }
    }
    return -1;
}

} // namespace

TEST(ResidentPages, DropsOnlyClean_ReadOnlyCodeOfLibrariesAndTheProgram)
{
    struct Case {
        const char* what;
        QByteArray smaps;
        bool dropped;
    };
    const char* lib = "/usr/lib/x86_64-linux-gnu/libQt6Quick.so.6.4.2";
    const Case cases[] = {
        {"a library's code", mapping("7f0000000000-7f0000100000", "r-xp", "1234", lib, 512), true},
        {"a library's read-only data", mapping("7f0000000000-7f0000100000", "r--p", "1234", lib, 64), true},
        {"a library named without a version", mapping("7f0000000000-7f0000100000", "r-xp", "12", "/opt/x/libz.so", 8), true},
        {"a library whose name holds .so before",
         mapping("7f0000000000-7f0000100000", "r-xp", "12", "/usr/lib/libx.socket.so.1", 8), true},
        {"the program's code", mapping("555500000000-555500100000", "r-xp", "99", "/opt/vesk/bin/vesk", 300), true},
        {"a relocated segment", mapping("7f0000000000-7f0000100000", "r--p", "1234", lib, 64, 64), false},
        {"a library's writable data", mapping("7f0000000000-7f0000100000", "rw-p", "1234", lib, 16), false},
        {"a shared mapping", mapping("7f0000000000-7f0000100000", "r--s", "1234", lib, 16), false},
        {"a font file", mapping("7f0000000000-7f0000100000", "r--p", "77", "/usr/share/fonts/a.ttf", 200), false},
        {"a folder named like a library", mapping("7f0000000000-7f0000100000", "r--p", "77", "/opt/x.so.d/data", 20), false},
        {"a name that only starts alike", mapping("7f0000000000-7f0000100000", "r--p", "77", "/opt/x/a.sound", 20), false},
        {"a replaced program", mapping("555500000000-555500100000", "r-xp", "99", "/opt/vesk/bin/vesk (deleted)", 300), false},
        {"another program", mapping("555500000000-555500100000", "r-xp", "98", "/opt/other/bin/tool", 300), false},
        {"anonymous memory", mapping("7f0000000000-7f0000100000", "r--p", "0", "", 100), false},
        {"the vdso", mapping("7fff00000000-7fff00002000", "r-xp", "0", "[vdso]", 8), false},
        {"locked pages", mapping("7f0000000000-7f0000100000", "r-xp", "1234", lib, 512, 0, "rd ex mr mw me lo", 512), false},
        {"pages swapped out", mapping("7f0000000000-7f0000100000", "r--p", "1234", lib, 8, 0, "rd mr mw me", 0, 4), false},
        {"nothing resident", mapping("7f0000000000-7f0000100000", "r-xp", "1234", lib, 0), false},
    };
    for (const Case& c : cases) {
        const auto ranges = ResidentPages::droppable(c.smaps, "/opt/vesk/bin/vesk");
        EXPECT_EQ(ranges.size(), c.dropped ? 1u : 0u) << c.what;
    }

    // Several mappings in one text: each is judged on its own fields.
    const QByteArray text = mapping("7f0000000000-7f0000100000", "r-xp", "1234", lib, 512)
                            + mapping("7f0000100000-7f0000110000", "r--p", "1234", lib, 64, 64)
                            + mapping("7f0000110000-7f0000120000", "r--p", "1234", lib, 16);
    const auto ranges = ResidentPages::droppable(text, {});
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 0x7f0000000000u);
    EXPECT_EQ(ranges[0].end, 0x7f0000100000u);
    EXPECT_EQ(ranges[0].residentKb, 512);
    EXPECT_EQ(ranges[1].start, 0x7f0000110000u);
}

TEST(ResidentPages, ReleasedCodeReadsTheSameAndWrittenPagesKeepTheirBytes)
{
    // A library file mapped twice: once clean, once written after mapping and then made
    // read-only, as the loader does with relocations. Dropping the second would bring
    // back the file's bytes.
    // In the build tree, not in a temporary folder that may live in memory: a file there
    // has no clean pages to hand back.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/resident-pages-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = (dir.path() + QStringLiteral("/libfixture.so.1")).toLocal8Bit();
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t size = static_cast<size_t>(page) * 4;
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size), static_cast<ssize_t>(size));
    // Written back, the file's pages are as clean as an installed library's.
    ASSERT_EQ(::fsync(fd), 0);

    auto* clean = static_cast<char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    auto* written = static_cast<char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
    ::close(fd);
    ASSERT_NE(clean, MAP_FAILED);
    ASSERT_NE(written, MAP_FAILED);
    EXPECT_EQ(std::memcmp(clean, bytes.constData(), size), 0);
    std::memset(written, 'Z', static_cast<size_t>(page));
    ASSERT_EQ(::mprotect(written, size, PROT_READ), 0);
    ASSERT_GT(residentKbAt(clean), 0);

    ResidentPages pages;
    EXPECT_GT(pages.releaseCleanCode(), 0);

    EXPECT_EQ(residentKbAt(clean), 0) << "the clean copy is handed back";
    EXPECT_EQ(std::memcmp(clean, bytes.constData(), size), 0) << "and reads the file's bytes again";
    EXPECT_EQ(written[0], 'Z') << "a written page keeps what was written";
    EXPECT_EQ(written[page - 1], 'Z');
    EXPECT_EQ(std::memcmp(written + page, bytes.constData() + page, size - page), 0);

    // Handed back once more and brought back: the pages are mapped again without a
    // fault each.
    // A large file of which one page was read: only what was in comes back, not the
    // whole mapping.
    const size_t large = static_cast<size_t>(page) * 256;
    const int bigFd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::ftruncate(bigFd, static_cast<off_t>(large)), 0);
    ASSERT_EQ(::fsync(bigFd), 0);
    auto* sparse = static_cast<char*>(::mmap(nullptr, large, PROT_READ, MAP_PRIVATE, bigFd, 0));
    ::close(bigFd);
    ASSERT_NE(sparse, MAP_FAILED);
    EXPECT_EQ(sparse[0], 'a');
    const std::int64_t sparseIn = residentKbAt(sparse);
    ASSERT_LT(sparseIn, static_cast<std::int64_t>(large / 1024));

    pages.releaseCleanCode();
    EXPECT_EQ(residentKbAt(clean), 0);
    EXPECT_EQ(residentKbAt(sparse), 0);
    pages.bringBack();
    // Kernels before 5.14 have no such advice: there the pages fault in when read.
    void* probe = ::mmap(nullptr, static_cast<size_t>(page), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool populates = ::madvise(probe, static_cast<size_t>(page), 22 /* MADV_POPULATE_READ */) == 0;
    ::munmap(probe, static_cast<size_t>(page));
    if (populates) {
        EXPECT_EQ(residentKbAt(clean), static_cast<std::int64_t>(size / 1024));
        EXPECT_GE(residentKbAt(sparse), sparseIn);
        EXPECT_LE(residentKbAt(sparse), sparseIn + 8 * page / 1024) << "a few pages between runs at most";
    }
    ::munmap(sparse, large);
    ::munmap(clean, size);
    ::munmap(written, size);
}
