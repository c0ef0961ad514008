#include "shell/UrlCommand.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace vesk::UrlCommand {

const QStringList& publicCommands()
{
    static const QStringList names = {QStringLiteral("resume"), QStringLiteral("home"), QStringLiteral("settings"),
                                      QStringLiteral("note"), QStringLiteral("evening")};
    return names;
}

bool isPublic(const QString& name) { return publicCommands().contains(name); }

QString name(const QString& address)
{
    // Read from the text itself: a parsed address lower-cases its host, and the
    // command name keeps the case it was given in.
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    QString rest = colon >= 0 ? address.mid(colon + 1) : address;
    if (rest.startsWith(QStringLiteral("//"))) {
        QString authority = rest.mid(2);
        const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
        if (end >= 0) {
            rest = authority.mid(end);
            authority.truncate(end);
        } else {
            rest.clear();
        }
        const qsizetype userEnd = authority.lastIndexOf(QLatin1Char('@'));
        if (userEnd >= 0)
            authority = authority.mid(userEnd + 1);
        const qsizetype port = authority.lastIndexOf(QLatin1Char(':'));
        if (port >= 0)
            authority.truncate(port);
        if (!authority.isEmpty())
            return QUrl::fromPercentEncoding(authority.toUtf8());
    }
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    QString path = QUrl::fromPercentEncoding((end >= 0 ? rest.left(end) : rest).toUtf8());
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString loggable(const QString& address)
{
    // Cut at the first "?" or "#" in the text, so nothing after it reaches the log
    // whether or not the address parses.
    const qsizetype end = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    QString kept = end >= 0 ? address.left(end) : address;
    const qsizetype at = kept.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        const qsizetype start = kept.indexOf(QStringLiteral("//"));
        if (start >= 0 && start < at)
            kept.remove(start + 2, at - start - 1);
    }
    return kept;
}

std::optional<QString> fromTestCopyText(const QString& text)
{
    const QString address = QStringLiteral("tolm://") + text;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    for (const QChar c : text)
        if (c.isSpace() || c.unicode() < 0x20)
            return std::nullopt;
    return address;
}

const QStringList& fontSetIds()
{
    static const QStringList ids = {QStringLiteral("default"), QStringLiteral("A"), QStringLiteral("B"),
                                    QStringLiteral("C")};
    return ids;
}

QString fontSet(const QString& address)
{
    const QUrlQuery query{QUrl(address)};
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first != u"set")
            continue;
        // The id is stored in the preferences: only the name of a set the program has.
        if (fontSetIds().contains(item.second))
            return item.second;
        break;
    }
    return QStringLiteral("default");
}

bool isOwnScheme(const QString& argument) { return argument.startsWith(QStringLiteral("tolm:"), Qt::CaseInsensitive); }

} // namespace vesk::UrlCommand
