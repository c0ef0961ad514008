#include "shell/LaunchRequest.h"

#include "shell/UrlCommand.h"

namespace vesk {

namespace {
const QString kOpen = QStringLiteral("open ");
const QString kTestCopy = QStringLiteral("testcopy ");
const QString kReopen = QStringLiteral("reopen");
} // namespace

LaunchRequest LaunchRequest::fromArguments(const QStringList& arguments)
{
    LaunchRequest request;
    // The first argument is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == u"--autostart") {
            request.autostart = true;
        } else if (arg == u"--testcopy" && i + 1 < arguments.size()) {
            request.testCopyTexts << arguments.at(++i);
        } else if (UrlCommand::isOwnScheme(arg)) {
            request.addresses << arg;
        }
    }
    return request;
}

QStringList LaunchRequest::toLines() const
{
    QStringList lines;
    for (const QString& address : addresses)
        lines << kOpen + address;
    for (const QString& text : testCopyTexts)
        lines << kTestCopy + text;
    // A launch with nothing to do asks the running program to come forward.
    if (lines.isEmpty())
        lines << kReopen;
    return lines;
}

LaunchRequest LaunchRequest::fromLines(const QStringList& lines)
{
    LaunchRequest request;
    for (const QString& line : lines) {
        if (line.startsWith(kOpen) && UrlCommand::isOwnScheme(line.mid(kOpen.size())))
            request.addresses << line.mid(kOpen.size());
        else if (line.startsWith(kTestCopy))
            request.testCopyTexts << line.mid(kTestCopy.size());
    }
    return request;
}

} // namespace vesk
