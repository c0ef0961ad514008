#include "sorting/TitleTables.h"

#include "model/RuleBook.h"
#include "seeing/FrontWindow.h"
#include "sorting/Words.h"

namespace vesk {

const QSet<QString>& utilityApps()
{
    static const QSet<QString> s{
        QStringLiteral("com.apple.finder"),      QStringLiteral("com.apple.systempreferences"),
        QStringLiteral("com.apple.ActivityMonitor"), QStringLiteral("com.apple.calculator"),
        QStringLiteral("com.apple.archiveutility"), QStringLiteral("com.apple.AppStore"),
        QStringLiteral("com.apple.quicklook.QuickLookUIService"), QStringLiteral("com.apple.Console"),
    };
    return s;
}

const QSet<QString>& genericTitles()
{
    static const QSet<QString> s{
        QStringLiteral("new tab"),     QStringLiteral("new page"),   QStringLiteral("new chat"),
        QStringLiteral("untitled"),    QStringLiteral("home"),       QStringLiteral("start page"),
        QStringLiteral("claude code"), QStringLiteral("quick look"), QStringLiteral("downloads"),
        QStringLiteral("desktop"),     QStringLiteral("recents"),    QStringLiteral("documents"),
        QStringLiteral("applications"),
    };
    return s;
}

const QSet<QString>& aiChatTitles()
{
    static const QSet<QString> s{
        QStringLiteral("google gemini"), QStringLiteral("gemini"),
        QStringLiteral("chatgpt"),       QStringLiteral("claude"),
    };
    return s;
}

const QSet<QString>& webmailHosts() { return RuleBook::webMailHosts(); }

const QSet<QString>& idPathWords()
{
    static const QSet<QString> s{
        QStringLiteral("artifact"), QStringLiteral("artifacts"), QStringLiteral("document"),
        QStringLiteral("spreadsheets"), QStringLiteral("presentation"), QStringLiteral("forms"),
        QStringLiteral("d"), QStringLiteral("design"), QStringLiteral("file"), QStringLiteral("board"),
        QStringLiteral("proto"), QStringLiteral("c"), QStringLiteral("chat"), QStringLiteral("share"),
    };
    return s;
}

const QHash<QString, QSet<QString>>& hostPathWords()
{
    // The AI chat host keeps its conversations under "app/<id>".
    static const QHash<QString, QSet<QString>> m{
        {QStringLiteral("gemini.google.com"), {QStringLiteral("app")}},
    };
    return m;
}

bool isGenericTitle(const std::optional<QString>& title)
{
    const QString t = text::trimBlanks(title ? FrontWindow::cleanTitle(*title) : QString()).toLower();
    return t.isEmpty() || genericTitles().contains(t) || aiChatTitles().contains(t)
        || t.startsWith(QLatin1String("untitled"));
}

namespace {

bool isTidyTrimmed(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space
        || QStringView(u",;:-\u2013\u2014\u00b7|").contains(c);
}

} // namespace

QString tidyTitle(const QString& title)
{
    QString t = text::trimBlanks(title);
    if (t.endsWith(QChar(0x2026)))
        t.chop(1);
    else if (t.endsWith(QLatin1String("...")))
        t.chop(3);
    else
        return t;

    const qsizetype space = t.lastIndexOf(QLatin1Char(' '));
    if (space >= 0)
        t.truncate(space);
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    if (comma >= 0 && t.size() - comma <= 4)
        t.truncate(comma);

    qsizetype b = 0;
    qsizetype e = t.size();
    while (b < e && isTidyTrimmed(t[b]))
        ++b;
    while (e > b && isTidyTrimmed(t[e - 1]))
        --e;
    if (b == e)
        return title;
    return t.mid(b, e - b);
}

} // namespace vesk
