#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vesk {

// The first-run setup's pure decisions: which step a new setup view starts on, how Back
// and the primary button move between the steps, what the footer holds, and the checks
// of the workday page. The view model feeds them the stores' values.
class SetupSteps final {
public:
    // The step numbers the shell hands the setup.
    struct Numbers {
        qint64 seesStep = 1;
        qint64 accountStep = 2;
        qint64 chatsStep = 5;
        qint64 lastStep = 6;
        bool noAIApps = true; // the AI chats step is skipped both ways
    };

    // The whole text as a decimal integer (one optional sign, then digits, nothing else,
    // within 64 bits); none otherwise.
    static std::optional<qint64> parseStep(const QString& text);
    // The first step of a new view: in a test copy the step variable when it parses,
    // else 0; outside a test copy the step remembered in this run.
    static qint64 initialStep(bool testCopy, const std::optional<QString>& stepVariable, qint64 savedStep);

    static qint64 advance(qint64 step, const Numbers& n);
    static qint64 goBack(qint64 step, const Numbers& n);
    // The step and the last step as the user counts them (the skipped step not counted).
    static qint64 shownStep(qint64 step, const Numbers& n);
    static qint64 shownLast(const Numbers& n);
    // How far along the steps the user is, 0 to 1 at rest: drives the tint.
    static double fraction(qint64 step, const Numbers& n);

    // The page a step shows.
    enum class Page { welcome, sees, signIn, youreIn, nameOnly, workday, apps, chats, skip, describe };
    enum class Stage { signedOut, codeSent, signedIn };
    struct Situation {
        qint64 step = 0;
        Stage stage = Stage::signedOut;
        bool backend = true;         // the hosted backend is configured
        bool askingSkip = false;
        bool accessibility = false;
        bool accessRequestFailed = false; // the session's switch could not be turned on
        bool openThreads = false;
        bool workdayProblem = false;
    };
    static Page page(const Situation& s, const Numbers& n);

    // The footer row, left to right: Back, a gap, then one trailing element.
    enum class Trailing { none, waiting, skipButtons, primary };
    struct Footer {
        bool back = false;
        Trailing trailing = Trailing::none;
        QString title;          // the primary button's, when it is there
        bool quiet = false;     // the primary button's kind: quiet, else primary
        bool nextIcon = false;  // the primary button carries the "next" icon
        bool enabled = true;
        bool returnKey = false; // Return presses it
        bool operator==(const Footer&) const = default;
    };
    static Footer footer(const Situation& s, const Numbers& n);
    // Where the keyboard goes when a page comes after the footer's button that goes on
    // was pressed (or nothing had the keyboard), first choice first: the button that
    // goes on ("primary", or the skip question's "describe"), else the page's first
    // control ("page"), else "back". Back is the last resort: a second Return on it
    // would undo the step just taken.
    static QStringList keyboardPlaces(const Footer& f);
    static bool awaitingCode(const Situation& s, const Numbers& n);

    // What the primary button does beyond saving the name.
    enum class Primary { advance, finish, askSkip };
    static Primary primary(qint64 step, bool openThreads, bool skipExplained, const Numbers& n);

    // The workday page.
    static std::optional<QString> workdayProblem(const QList<int>& workdays, const QString& start, const QString& stop);
    static QList<int> toggleWorkday(QList<int> workdays, bool wasSelected, int weekday);
    static QString workdaySentence(const QString& start, const QString& stop);
    // Every half hour from 06:00 to 22:30.
    static QStringList times();
    // (weekday number with Sunday 1, short name), Monday first.
    static QList<std::pair<int, QString>> days();

    // Whether the program runs from the user's download folder or a temporary folder
    // (so it was started where the browser put it, not installed).
    static bool runsFromDownload(const QString& programPath, const QStringList& downloadFolders);

    // The tallest the page area may grow on a screen with this free height (none: no
    // screen).
    static double maxStepHeight(std::optional<double> visibleHeight);
};

} // namespace vesk
