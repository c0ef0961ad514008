#include "platform/linux/ResidentPages.h"

#include <QByteArrayView>
#include <QFile>
#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vesk {

namespace {

struct Mapping {
    ResidentPages::Range range;
    bool candidate = false; // private, read-only, a library or the program
    bool touched = false;   // some page holds the process's own bytes, or is locked
};

bool isLibrary(QByteArrayView path)
{
    // "libfoo.so" or "libfoo.so.6.4.2"; never a file merely named like one inside a
    // folder ("/x.so.d/data").
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = path.sliced(slash + 1);
    for (qsizetype at = name.indexOf(".so", 1); at > 0; at = name.indexOf(".so", at + 1))
        if (at + 3 == name.size() || name.at(at + 3) == '.')
            return true;
    return false;
}

// "7f00-7f10 r-xp 00000000 08:01 1234   /usr/lib/libQt6Quick.so.6" -> the mapping, or
// nothing when the line is not a mapping's header.
std::optional<Mapping> header(QByteArrayView line, QByteArrayView program)
{
    QList<QByteArrayView> fields;
    qsizetype at = 0;
    while (fields.size() < 5) {
        while (at < line.size() && line.at(at) == ' ')
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line.at(at) != ' ')
            ++at;
        if (start == at)
            return std::nullopt;
        fields.append(line.sliced(start, at - start));
    }
    const QByteArrayView span = fields.at(0);
    const qsizetype dash = span.indexOf('-');
    if (dash <= 0 || fields.at(1).size() != 4)
        return std::nullopt;
    bool okStart = false;
    bool okEnd = false;
    Mapping m;
    m.range.start = static_cast<std::uintptr_t>(span.first(dash).toULongLong(&okStart, 16));
    m.range.end = static_cast<std::uintptr_t>(span.sliced(dash + 1).toULongLong(&okEnd, 16));
    if (!okStart || !okEnd || m.range.end <= m.range.start)
        return std::nullopt;
    const QByteArrayView perms = fields.at(1);
    const QByteArrayView path = line.sliced(at).trimmed();
    const bool fileBacked = fields.at(4) != "0" && path.startsWith('/') && !path.endsWith(" (deleted)");
    m.candidate = perms.at(1) != 'w' && perms.at(3) == 'p' && fileBacked && (isLibrary(path) || path == program);
    return m;
}

std::int64_t kilobytes(QByteArrayView value)
{
    // "      512 kB"
    value = value.trimmed();
    if (value.endsWith(" kB"))
        value.chop(3);
    bool ok = false;
    const qlonglong kb = value.trimmed().toLongLong(&ok);
    return ok ? kb : -1;
}

void field(Mapping& m, QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return;
    const QByteArrayView name = line.first(colon);
    const QByteArrayView value = line.sliced(colon + 1);
    if (name == "Rss") {
        m.range.residentKb = kilobytes(value);
    } else if (name == "Anonymous" || name == "Private_Dirty" || name == "Shared_Dirty" || name == "Swap"
               || name == "Locked") {
        // Any of these non-zero (or unreadable) means the range holds bytes that exist
        // nowhere but in this process, or pages that must stay.
        if (kilobytes(value) != 0)
            m.touched = true;
    } else if (name == "VmFlags") {
        // Locked, device or I/O ranges, and ranges a fault handler watches.
        static const QList<QByteArray> kept{"lo", "io", "pf", "um", "uw"};
        for (const QByteArray& word : value.toByteArray().simplified().split(' '))
            if (kept.contains(word))
                m.touched = true;
    }
}

// MADV_POPULATE_READ (Linux 5.14); older headers lack the name.
#ifdef MADV_POPULATE_READ
constexpr int kPopulateRead = MADV_POPULATE_READ;
#else
constexpr int kPopulateRead = 22;
#endif

// The runs of pages of `range` mapped in now, from /proc/self/pagemap (bit 63 of each
// page's entry; a process may read its own). Runs a few pages apart are joined: a call
// per run costs more than the pages between.
std::vector<ResidentPages::Range> presentRuns(int pagemap, const ResidentPages::Range& range, std::uintptr_t page)
{
    constexpr std::uintptr_t kJoinPages = 8;
    std::vector<ResidentPages::Range> runs;
    const std::uintptr_t first = range.start / page;
    const std::uintptr_t count = (range.end - range.start) / page;
    std::vector<std::uint64_t> entries(4096);
    for (std::uintptr_t done = 0; done < count;) {
        const std::uintptr_t batch = std::min<std::uintptr_t>(entries.size(), count - done);
        const auto bytes = static_cast<ssize_t>(batch * sizeof(std::uint64_t));
        if (::pread(pagemap, entries.data(), static_cast<size_t>(bytes), static_cast<off_t>((first + done) * 8)) != bytes)
            return {};
        for (std::uintptr_t i = 0; i < batch; ++i) {
            if (!(entries[i] >> 63))
                continue;
            const std::uintptr_t at = (first + done + i) * page;
            if (!runs.empty() && at <= runs.back().end + kJoinPages * page)
                runs.back().end = at + page;
            else
                runs.push_back({at, at + page, 0});
        }
        done += batch;
    }
    return runs;
}

} // namespace

std::vector<ResidentPages::Range> ResidentPages::droppable(const QByteArray& smaps, const QByteArray& program)
{
    std::vector<Range> ranges;
    std::optional<Mapping> current;
    auto finish = [&] {
        if (current && current->candidate && !current->touched && current->range.residentKb > 0)
            ranges.push_back(current->range);
        current.reset();
    };
    const QByteArrayView text(smaps);
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        at = end + 1;
        // A field line starts with its name ("Rss:"), a header with the address span.
        const qsizetype colon = line.indexOf(':');
        const qsizetype space = line.indexOf(' ');
        const bool isField = colon > 0 && (space < 0 || colon < space);
        if (isField) {
            if (current)
                field(*current, line);
            continue;
        }
        finish();
        current = header(line, program);
    }
    finish();
    return ranges;
}

std::int64_t ResidentPages::releaseCleanCode()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return 0;
    // Generated on read, the file has no size; readAll reads it to the end.
    const QByteArray program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    const std::vector<Range> ranges = droppable(smaps.readAll(), program);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Which pages are in: a range is mapped whole, but only the pages the views touched
    // are to come back, not a large library's every page.
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    std::int64_t releasedKb = 0;
    for (const Range& range : ranges) {
        const std::vector<Range> runs = pagemap >= 0 ? presentRuns(pagemap, range, page) : std::vector<Range>{};
        if (::madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) != 0)
            continue;
        releasedKb += range.residentKb;
        m_released.insert(m_released.end(), runs.begin(), runs.end());
    }
    if (pagemap >= 0)
        ::close(pagemap);
    // Runs handed back twice before a view came are brought back once.
    std::sort(m_released.begin(), m_released.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    std::vector<Range> merged;
    for (const Range& run : m_released) {
        if (!merged.empty() && run.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, run.end);
        else
            merged.push_back(run);
    }
    m_released = std::move(merged);
    return releasedKb;
}

void ResidentPages::bringBack()
{
    // Read faults only: nothing is written, so a range that went away or changed meanwhile
    // comes to no harm; a kernel without the advice leaves the pages to fault in.
    for (const Range& run : std::exchange(m_released, {}))
        ::madvise(reinterpret_cast<void*>(run.start), run.end - run.start, kPopulateRead);
}

} // namespace vesk
