#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vesk {

class DesktopEntry;

// Turns a .desktop file's Exec line into the argument list of one program start,
// following the Desktop Entry format's quoting rules and field codes. The result is
// started directly, never through a shell.
namespace DesktopExec {

// Splits an Exec value (already unescaped as a string) into arguments: blanks
// separate, double quotes group, and inside quotes a backslash escapes ", `, $ and \.
// Nothing when a quote is left open or the line is empty.
std::optional<QStringList> split(const QString& exec);

// The arguments that open `targets` (web addresses or local files) with the entry's
// program: %f/%F take local file paths, %u/%U addresses; %i, %c and %k give the icon,
// the name in `locale` and the entry's path; %% is a percent sign; deprecated codes
// vanish. A line without a file or address code gets the targets appended as paths.
// Nothing when the line is malformed, names an unknown code, needs a local file but
// is given a web address for it, or when any target would reach the program as
// something that starts with "-" (it would be read as an option).
std::optional<QStringList> expand(const DesktopEntry& entry, const QList<QUrl>& targets, const QString& locale);

} // namespace DesktopExec
} // namespace vesk
