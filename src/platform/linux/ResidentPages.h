#pragma once

#include "platform/ViewCode.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace vesk {

// Hands the pages of library and program code the process no longer touches back to the
// system's file cache. Once a window has drawn, the code of Qt Quick, QML and the
// controls stays counted in the process's resident memory for the rest of its life,
// although a program at rest never runs it again. Those pages are clean copies of the
// files on disk: dropping them from the process's page tables loses nothing, and
// bringBack() maps the ones that were in back in one pass before the next view.
//
// Only mappings that cannot hold anything of the process's own are touched: private,
// not writable, backed by a shared library or the program file (which stay mapped for
// the life of the process, so no other thread can put memory of its own at that address
// meanwhile), not locked, and with no page copied on write (a read-only segment written
// once at load, as relocations are, is left alone: dropping it would bring back the
// file's unrelocated bytes).
class ResidentPages final : public ViewCode {
public:
    struct Range {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        std::int64_t residentKb = 0;
    };

    // The ranges of a /proc/<pid>/smaps text whose pages may be dropped; `program` is
    // the path of the running program's file.
    static std::vector<Range> droppable(const QByteArray& smaps, const QByteArray& program);

    // Drops the clean code pages of this process; answers how many kilobytes were
    // resident in the ranges handed back. The runs of pages that were in are remembered
    // for bringBack().
    std::int64_t releaseCleanCode();

    void release() override { releaseCleanCode(); }
    // Maps the pages of the ranges handed back in again, in one pass: faulting them in
    // one by one while a view loads costs far more (tens of milliseconds on a virtual
    // machine, where each fault leaves the guest).
    void bringBack() override;

private:
    std::vector<Range> m_released; // the runs of pages handed back, by address
};

} // namespace vesk
