#pragma once

#include <QStringList>

namespace vesk {

// What one launch of the program was asked to do, from its arguments.
struct LaunchRequest {
    bool autostart = false;     // started at login ("--autostart")
    QStringList addresses;      // "tolm:" addresses to open, in order
    QStringList testCopyTexts;  // "--testcopy <command>": test-copy commands

    // Neither at login nor through a link.
    bool byHand() const { return !autostart && addresses.isEmpty(); }

    // Other arguments (Qt's own, unknown ones) are ignored.
    static LaunchRequest fromArguments(const QStringList& arguments);

    // The lines a later launch hands to the running one, and back.
    QStringList toLines() const;
    static LaunchRequest fromLines(const QStringList& lines);
};

} // namespace vesk
