#include "platform/linux/DesktopExec.h"

#include "platform/linux/DesktopEntry.h"

namespace vesk::DesktopExec {

namespace {

// The text one target takes for a file code (a local path) or an address code.
std::optional<QString> targetText(const QUrl& url, bool fileCode)
{
    QString text;
    // Local files go by absolute path only: a relative one could read as an option.
    if (url.isLocalFile() && !url.toLocalFile().startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (url.isLocalFile())
        text = fileCode ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    else if (fileCode)
        return std::nullopt; // the program takes only local files here
    else
        text = url.toString(QUrl::FullyEncoded);
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QStringList> split(const QString& exec)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current.append(exec[++i]);
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArg = true;
        } else {
            current.append(c);
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.append(current);
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    return args;
}

std::optional<QStringList> expand(const DesktopEntry& entry, const QList<QUrl>& targets, const QString& locale)
{
    const auto words = split(entry.string(QStringLiteral("Exec")));
    if (!words)
        return std::nullopt;
    QStringList out;
    bool tookTargets = false;
    for (const QString& word : *words) {
        // The list codes stand alone and expand to one argument per target.
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            if (tookTargets)
                return std::nullopt; // at most one file or address code per line
            tookTargets = true;
            for (const QUrl& url : targets) {
                const auto text = targetText(url, word == QLatin1String("%F"));
                if (!text)
                    return std::nullopt;
                out.append(*text);
            }
            continue;
        }
        if (word == QLatin1String("%i")) {
            const QString icon = entry.string(QStringLiteral("Icon"));
            if (!icon.isEmpty())
                out << QStringLiteral("--icon") << icon;
            continue;
        }
        QString arg;
        bool dropWhenEmpty = false;
        bool codeInWord = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const QChar c = word[i];
            if (c != QLatin1Char('%')) {
                arg.append(c);
                continue;
            }
            if (i + 1 == word.size())
                return std::nullopt;
            const QChar code = word[++i];
            switch (code.unicode()) {
            case '%': arg.append(QLatin1Char('%')); break;
            case 'f':
            case 'u': {
                if (tookTargets)
                    return std::nullopt;
                tookTargets = true;
                dropWhenEmpty = true;
                codeInWord = true;
                // Only one target fits a single code; a later target would need a second start.
                if (targets.size() > 1)
                    return std::nullopt;
                if (!targets.isEmpty()) {
                    const auto text = targetText(targets.first(), code == QLatin1Char('f'));
                    if (!text)
                        return std::nullopt;
                    arg.append(*text);
                }
                break;
            }
            case 'c': arg.append(entry.localized(QStringLiteral("Name"), locale)); break;
            case 'k': arg.append(entry.path()); break;
            case 'd': case 'D': case 'n': case 'N': case 'v': case 'm':
                dropWhenEmpty = true;
                break; // deprecated codes are removed
            default:
                return std::nullopt; // F, U and i inside a word, or an unknown code
            }
        }
        // An argument built around a file or address code goes when there is nothing to put in.
        if (dropWhenEmpty && (arg.isEmpty() || (codeInWord && targets.isEmpty())))
            continue;
        out.append(arg);
    }
    if (!tookTargets) {
        // A program without a file or address code still gets what it is asked to open.
        for (const QUrl& url : targets) {
            const auto text = targetText(url, url.isLocalFile());
            if (!text)
                return std::nullopt;
            out.append(*text);
        }
    }
    if (out.isEmpty() || out.first().isEmpty())
        return std::nullopt;
    return out;
}

} // namespace vesk::DesktopExec
