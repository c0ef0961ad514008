#include "views/home/privacy/SentRequests.h"

#include "model/Json.h"
#include "texts/Sentences.h"
#include "texts/PlaceTexts.h"

#include <QHash>

#include <algorithm>

namespace vesk {

namespace {

// A member that is missing or null gives no value; a text gives its value; anything
// else makes the record unreadable.
std::optional<QString> optionalText(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw DecodeError("expected a text");
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

std::optional<SentRequests::A> SentRequests::A::decode(QByteArrayView json)
{
    try {
        const Json object = Json::parse(json.begin(), json.end());
        if (!object.is_object())
            return std::nullopt;
        A a;
        a.thread = optionalText(object, "thread");
        a.name = optionalText(object, "name");
        return a;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool SentRequests::isFailed(const QString& answer)
{
    // "unreadable answer": the request went out and its reply could not be decoded, so
    // nothing was sorted from it either.
    return answer == QStringLiteral("empty answer") || answer == QStringLiteral("unreadable answer") ||
           answer.startsWith(QStringLiteral("no answer")) || answer.startsWith(QStringLiteral("error"));
}

QList<ClaudeLogLine> SentRequests::newestFirst(QList<ClaudeLogLine> lines)
{
    std::stable_sort(lines.begin(), lines.end(),
        [](const ClaudeLogLine& a, const ClaudeLogLine& b) { return a.at > b.at; });
    return lines;
}

QList<ClaudeLogLine> SentRequests::answered(const QList<ClaudeLogLine>& lines)
{
    QList<ClaudeLogLine> out;
    for (const ClaudeLogLine& line : lines)
        if (!isFailed(line.answer))
            out.append(line);
    return out;
}

QList<ClaudeLogLine> SentRequests::failed(const QList<ClaudeLogLine>& lines)
{
    QList<ClaudeLogLine> out;
    for (const ClaudeLogLine& line : lines)
        if (isFailed(line.answer))
            out.append(line);
    return out;
}

QList<SentRequests::Group> SentRequests::groups(const QList<ClaudeLogLine>& answeredNewestFirst)
{
    QList<Group> out;
    QHash<QString, qsizetype> byText;
    for (const ClaudeLogLine& line : answeredNewestFirst) {
        const QString key = line.sent.normalized(QString::NormalizationForm_C);
        const auto found = byText.constFind(key);
        if (found == byText.constEnd()) {
            byText.insert(key, out.size());
            out.append(Group{line, 1, line.at});
            continue;
        }
        Group& group = out[*found];
        ++group.times;
        if (line.at < group.first)
            group.first = line.at;
    }
    return out;
}

QString SentRequests::firstLine(const QString& sent)
{
    const QStringList pieces = sent.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? sent : pieces.first();
}

QString SentRequests::answerDestination(const QString& answer, const ThreadTitle& threadTitle)
{
    QString json = answer;
    const qsizetype open = answer.indexOf(QLatin1Char('{'));
    const qsizetype close = answer.lastIndexOf(QLatin1Char('}'));
    if (open >= 0 && close >= 0 && open < close)
        json = answer.mid(open, close - open + 1);
    const std::optional<A> a = A::decode(json.toUtf8());
    if (!a)
        return destinationText(std::nullopt, std::nullopt);
    std::optional<QString> thread;
    if (a->thread) {
        const std::optional<QString> title = threadTitle ? threadTitle(*a->thread) : std::nullopt;
        thread = title ? *title : *a->thread;
    }
    return destinationText(thread, a->name);
}

SentRequests::Row SentRequests::row(const Group& group, const ThreadTitle& threadTitle)
{
    Row row;
    row.time = clockText(group.line.at);
    row.text = firstLine(group.line.sent);
    row.destination = answerDestination(group.line.answer, threadTitle);
    row.help = group.line.sent;
    if (group.times >= 2) {
        row.destination += QStringLiteral(" \u00B7 \u00D7") + QString::number(group.times);
        row.help += QStringLiteral("\n\n") + sentTimesText(group.times, clockText(group.first));
    }
    return row;
}

int SentRequests::shownCount(int groups, bool showAll)
{
    return std::max(0, std::min(groups, showAll ? longList : shortList));
}

std::optional<QString> SentRequests::showAllButton(int groups, bool showAll)
{
    if (groups <= shortList)
        return std::nullopt;
    return showAll ? QStringLiteral("Show fewer") : showAllText(groups);
}

std::optional<QString> SentRequests::caption(qsizetype answered, const QLocale& locale)
{
    if (answered <= 0)
        return std::nullopt;
    return locale.toString(qlonglong(answered)) + QStringLiteral(", exactly as sent");
}

std::optional<QString> SentRequests::unansweredLine(const QList<ClaudeLogLine>& failedNewestFirst)
{
    if (failedNewestFirst.isEmpty())
        return std::nullopt;
    return unansweredRequestsText(int(failedNewestFirst.size()), clockText(failedNewestFirst.first().at));
}

} // namespace vesk
