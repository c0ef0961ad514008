#pragma once

#include "model/Rule.h"
#include "seeing/NameReader.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The lists and texts of the Sees tab, worked out from plain values so that they are
// tested without a window: the sites never noted, the apps that hide their window
// names, the tabs the user said are not work, and how today's log is opened.
namespace SeesLists {

// --- Sites Vesk skips ---

// The host a typed site stands for: spaces and tabs trimmed, lower-cased, one leading
// "https://", then "http://", then "www." removed, and the first non-empty piece
// between "/" kept. Nothing when the host holds no "." or holds a space.
std::optional<QString> skipSiteHost(const QString& typed);
// The list with the typed site's host appended at the end; nothing when the typed
// text gives no host or the list already holds it.
std::optional<QStringList> withSkipSite(const QStringList& sites, const QString& typed);
// The list without any entry equal to `site`, the others in their order.
QStringList withoutSkipSite(const QStringList& sites, const QString& site);
// The entries the section lists: all but the hosts of the web mail and chat sites,
// which the app picker switches.
QStringList shownSkipSites(const QStringList& sites);
// Whether "Add" can be pressed: something is left once spaces and tabs are trimmed.
bool canAddSite(const QString& typed);
QString sitePlaceholder();

// --- Apps that don't say what's open ---

// The app's full name: the name it was found under, else its reader's app name,
// else the bundle id itself.
QString rawReaderName(const QString& bundleID, const QMap<QString, QString>& hidesNames,
                      const QMap<QString, NameReader>& readers);
// Whether `a` is listed before `b`: by the full names, case-sensitively.
bool readerAppOrder(const QString& a, const QString& b, const QMap<QString, QString>& hidesNames,
                    const QMap<QString, NameReader>& readers);
// The apps listed: those found without window names and those with a taught reader,
// each once, without the AI chat desktop apps (they have a section of their own), in
// reader-app order.
QStringList readerApps(const QMap<QString, QString>& hidesNames, const QMap<QString, NameReader>& readers);

struct ReaderRow {
    QString bundleID;
    QString name;      // the shown (short) name
    bool taught = false;
    bool on = false;   // the reader is used (taught rows only)
    QString subtitle;
    QString pointLabel; // "Point at the chat title" (untaught) or "Point again" (taught)
    QString switchLabel;
    // What assistive tools call the row's buttons: each names the app it acts on.
    QString pointName;
    QString stopName;
    bool operator==(const ReaderRow&) const = default;
};
ReaderRow readerAppRow(const QString& bundleID, const QMap<QString, QString>& hidesNames,
                       const QMap<QString, NameReader>& readers, const QMap<QString, QString>& lastNames);
QString pointHelp();
QString switchHelp();
QString stopHelp();

// --- Tabs Vesk leaves alone ---

// Up to five rules are shown until the user asks for all of them.
constexpr int kLeftAloneShown = 5;

struct LeftAloneList {
    QList<Rule> shown;
    // "See all 6" or "Show fewer"; none while the list has five rules or fewer.
    std::optional<QString> button;
};
// `rules` newest first, as the rule book gives them.
LeftAloneList leftAloneList(const QList<Rule>& rules, bool all);
// The short app name for a whole-app rule, else the place key, in isolate marks.
QString leftAloneLabel(const Rule& rule);

// --- A browser that hides its pages ---

struct BrowserLine {
    QString text;
    QString button; // empty: no button
    bool operator==(const BrowserLine&) const = default;
};
// The line about a browser of the Chromium family (`name`): whether it hides its pages
// from Vesk now, and whether the user's own desktop entry that makes it show them is on
// (nothing: none can be made). No line while it shows its pages without that entry.
// `couldNotChange`: the button's last press could not write the entry (a folder the
// user cannot write to): the line says so, and how to do it by hand.
std::optional<BrowserLine> browserLine(const QString& name, bool hidden, std::optional<bool> fix,
                                       bool couldNotChange = false);
// The name of a browser of the Chromium family; the bundle id for others.
QString browserName(const QString& bundleID);

// --- Today's log ---

enum class LogOpening {
    file,       // the day's seen log, in the text editor
    seenFolder, // nothing was seen yet today: the folder the logs go to
};
LogOpening logOpening(bool todaysLogExists);

// Whether the log line fits on one row beside its two buttons (16 between the parts
// and a gap of at least 8), else the text stands above them.
bool logLineWide(double width, double textWidth, double forgetWidth, double showWidth);

} // namespace SeesLists
} // namespace vesk
