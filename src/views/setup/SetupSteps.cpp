#include "views/setup/SetupSteps.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace vesk {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Step arithmetic stops at the ends of the range instead of wrapping: a test copy may
// start on any 64-bit step.
qint64 plus(qint64 step, qint64 by) { return step > kMax - by ? kMax : step + by; }
qint64 minus(qint64 step, qint64 by) { return step < kMin + by ? kMin : step - by; }

} // namespace

std::optional<qint64> SetupSteps::parseStep(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the smallest value too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = int(c - u'0');
        if (value < (kMin + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == kMin)
        return std::nullopt;
    return -value;
}

qint64 SetupSteps::initialStep(bool testCopy, const std::optional<QString>& stepVariable, qint64 savedStep)
{
    if (!testCopy)
        return savedStep;
    if (!stepVariable)
        return 0;
    return parseStep(*stepVariable).value_or(0);
}

qint64 SetupSteps::advance(qint64 step, const Numbers& n)
{
    qint64 next = plus(step, 1);
    if (next == n.chatsStep && n.noAIApps)
        next = plus(step, 2);
    return next;
}

qint64 SetupSteps::goBack(qint64 step, const Numbers& n)
{
    qint64 previous = minus(step, 1);
    if (previous == n.chatsStep && n.noAIApps)
        previous = minus(step, 2);
    return previous;
}

qint64 SetupSteps::shownStep(qint64 step, const Numbers& n)
{
    return n.noAIApps && step > n.chatsStep ? step - 1 : step;
}

qint64 SetupSteps::shownLast(const Numbers& n) { return n.noAIApps ? n.lastStep - 1 : n.lastStep; }

double SetupSteps::fraction(qint64 step, const Numbers& n)
{
    return double(shownStep(step, n)) / double(std::max<qint64>(shownLast(n), 1));
}

SetupSteps::Page SetupSteps::page(const Situation& s, const Numbers& n)
{
    if (s.step == 0)
        return Page::welcome;
    if (s.step == n.accountStep) {
        // Without the hosted backend nobody can sign in: only the name is asked for.
        if (!s.backend)
            return Page::nameOnly;
        return s.stage == Stage::signedIn ? Page::youreIn : Page::signIn;
    }
    if (s.step == n.seesStep)
        return Page::sees;
    if (s.step == 4)
        return Page::apps;
    if (s.step == 3)
        return Page::workday;
    if (s.step == n.chatsStep)
        return Page::chats;
    return s.askingSkip ? Page::skip : Page::describe;
}

bool SetupSteps::awaitingCode(const Situation& s, const Numbers& n)
{
    return s.step == n.accountStep && s.stage == Stage::codeSent;
}

QStringList SetupSteps::keyboardPlaces(const Footer& f)
{
    QStringList places;
    if (f.trailing == Trailing::primary && f.enabled)
        places << QStringLiteral("primary");
    if (f.trailing == Trailing::skipButtons)
        places << QStringLiteral("describe");
    places << QStringLiteral("page");
    if (f.back)
        places << QStringLiteral("back");
    return places;
}

SetupSteps::Footer SetupSteps::footer(const Situation& s, const Numbers& n)
{
    Footer f;
    f.back = s.step > 0 && !s.askingSkip && !awaitingCode(s, n);
    if (s.askingSkip) {
        f.trailing = Trailing::skipButtons;
        f.returnKey = true; // on "Describe my work"
        return f;
    }
    // Where the session's switch cannot be turned on (no accessibility bus), window
    // names are still read from X11: the user goes on without it.
    if (s.step == n.seesStep && !s.accessibility && !s.accessRequestFailed) {
        f.trailing = Trailing::waiting;
        return f;
    }
    if (s.step == n.accountStep && s.backend && s.stage != Stage::signedIn)
        return f;
    f.trailing = Trailing::primary;
    if (s.step == 0)
        f.title = QStringLiteral("Set up Vesk");
    else if (s.step == n.lastStep)
        f.title = s.openThreads ? QStringLiteral("Done") : QStringLiteral("Skip for now");
    else
        f.title = QStringLiteral("Continue");
    f.quiet = f.title == u"Skip for now";
    f.nextIcon = s.step < n.lastStep;
    f.enabled = !(s.step == 3 && s.workdayProblem);
    f.returnKey = s.step != n.lastStep;
    return f;
}

SetupSteps::Primary SetupSteps::primary(qint64 step, bool openThreads, bool skipExplained, const Numbers& n)
{
    if (step != n.lastStep)
        return Primary::advance;
    if (openThreads || skipExplained)
        return Primary::finish;
    return Primary::askSkip;
}

std::optional<QString> SetupSteps::workdayProblem(const QList<int>& workdays, const QString& start, const QString& stop)
{
    if (workdays.isEmpty())
        return QStringLiteral("Pick at least one workday.");
    // "HH:mm" texts sort like the times they name.
    if (start == stop || !(start < stop))
        return QStringLiteral("Your day has to end after it starts.");
    return std::nullopt;
}

QList<int> SetupSteps::toggleWorkday(QList<int> workdays, bool wasSelected, int weekday)
{
    if (wasSelected)
        workdays.removeAll(weekday);
    else
        workdays.append(weekday);
    return workdays;
}

QString SetupSteps::workdaySentence(const QString& start, const QString& stop)
{
    return QStringLiteral("So Vesk knows when to speak: at ") + start + QStringLiteral(" where to start, at ") + stop
        + QStringLiteral(" a look back at your day. Vesk stays on until 4:00, so late work is not lost.");
}

QStringList SetupSteps::times()
{
    QStringList times;
    for (int hour = 6; hour <= 22; ++hour)
        for (const char* minutes : {"00", "30"})
            times << QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(QLatin1String(minutes));
    return times;
}

QList<std::pair<int, QString>> SetupSteps::days()
{
    return {{2, QStringLiteral("Mon")}, {3, QStringLiteral("Tue")}, {4, QStringLiteral("Wed")},
            {5, QStringLiteral("Thu")}, {6, QStringLiteral("Fri")}, {7, QStringLiteral("Sat")},
            {1, QStringLiteral("Sun")}};
}

bool SetupSteps::runsFromDownload(const QString& programPath, const QStringList& downloadFolders)
{
    if (programPath.isEmpty())
        return false;
    const QString program = QDir::cleanPath(programPath);
    for (const QString& folder : downloadFolders) {
        if (folder.isEmpty())
            continue;
        QString prefix = QDir::cleanPath(folder);
        if (!prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
        if (program.startsWith(prefix))
            return true;
    }
    return false;
}

double SetupSteps::maxStepHeight(std::optional<double> visibleHeight)
{
    if (!visibleHeight)
        return 600;
    return std::max(*visibleHeight - 200, 300.0);
}

} // namespace vesk
