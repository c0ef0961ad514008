#include "sorting/AiQuestions.h"

namespace vesk::questions {

namespace {

// The fixed parts of the system texts, exactly as the model has been asked all along.
const char* const kSortPiece1 = R"PROMPT(You sort one open window into one of a person's work threads. Answer with JSON only, nothing else:
{"thread": "<thread id or null>", "confidence": <0 to 1>, "name": "<if null: 2 to 5 words for the piece of work in this window, what is being made, fixed or decided; else empty>"}
Rules, in this order: 1. If the window clearly belongs to one of the threads (by its words or topic), pick that thread, whatever kind of page it is: a shop, a news site or a forum can be research for a thread. A page that fits one thread's topic belongs to it, also when it is a social profile, a video, a forum post or a competitor's site; general and personal are only for pages that fit none of the threads. 2. Otherwise null.)PROMPT";

const char* const kSortPiece2 = R"PROMPT( 3. 'Just before' lists the windows the person had open in the minutes before, with the thread each went to. People stay in one piece of work across several apps: when this window fits no thread clearly by itself, or could fit more than one, pick the thread of the work just before if this window plausibly serves it. A clear change of topic is a change of thread.)PROMPT";

const char* const kSortPiece3 = R"PROMPT(A thread is a piece of work the person picked up, something that gets finished in a day or two, so name a new one after what this window is making, fixing or deciding, in 2 to 5 plain words, the way the person would say it ("Landing page bold cut", "Search Ads keywords", "Licence pricing"). Never name it by the kind of page ("research", "notes", "file preview") or by a field or category alone (marketing, research, admin, planning, project, work, stuff, ideas, misc, design, development), and never a product with a field ("Tolm app marketing").)PROMPT";

const char* const kSortPiece4 = R"PROMPT( A chat or document whose title says little ("Discuss idea", "New chat", "Untitled") is still work: name it from the windows just before when they share a topic, else from its own title. General pages (an inbox, a home screen, settings, a search engine) get an empty name. Pages that look personal rather than work (private shopping, entertainment, news, sport, adult content, dating, private banking, booking your own appointments or travel, social feeds) get an empty name too, so they are never suggested as new threads. A business, product or idea in one of those fields (a health service, a travel startup) is work. When you are unsure whether a page is work, give a name and a low confidence. Never invent threads that are not in the list.
Threads:
)PROMPT";

const char* const kTogetherSystem = R"PROMPT(Someone worked in two places on their computer on the same day. Decide whether both are part of the same deliverable, one piece of work that gets finished (for example editing a website in a code editor and checking that website in the browser, writing a document while reading the page it is about, or one idea explored in an AI chat, a document and a few web pages). Two different products, ideas or deliverables are not the same, even when they share a name, a company or a topic. Switching alone is not enough: a person often keeps one tool open, such as a chat or an AI coding session, while doing several unrelated things. Window names can be cut short with an ellipsis. Answer with JSON only: {"same": true or false})PROMPT";

const char* const kJoinSystem = R"PROMPT(A person keeps coming back to some windows that are not in one of their work threads yet. Decide whether they continue one of the threads below. Answer with JSON only, nothing else:
{"thread": "<thread id or null>"}
Pick a thread only when these windows clearly continue that piece of work: the same client, product, project or topic. Otherwise null, and a new thread is started for them. Never invent threads that are not in the list.
Threads:
)PROMPT";

const char* const kNoThreads = "(none yet: answer null and name the window if it is work)";

OrderedJson threadsBody(const QList<QuestionThread>& threads)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& t : threads) {
        OrderedJson o = OrderedJson::object();
        json::put(o, "id", t.id);
        json::put(o, "title", t.title);
        o["words"] = json::textList<OrderedJson>(t.words);
        list.push_back(std::move(o));
    }
    return list;
}

OrderedJson placeBody(const QuestionPlace& p)
{
    OrderedJson o = OrderedJson::object();
    json::put(o, "app", p.app);
    json::put(o, "window", p.window);
    json::put(o, "address", p.address);
    return o;
}

QString bulleted(const QList<QString>& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const auto& l : lines)
        out.append(QStringLiteral("- ") + l);
    return out.join(QLatin1Char('\n'));
}

} // namespace

QString threadLines(const QList<QuestionThread>& threads)
{
    QStringList lines;
    lines.reserve(threads.size());
    for (const auto& t : threads) {
        QString line = QStringLiteral("- ") + t.id + QStringLiteral(": ") + t.title;
        if (!t.words.isEmpty())
            line += QStringLiteral(" (words: ") + QStringList(t.words).join(QStringLiteral(", ")) + QLatin1Char(')');
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString sortSystemText(const QList<QuestionThread>& threads, bool withRecent)
{
    QString text = QString::fromUtf8(kSortPiece1);
    if (withRecent)
        text += QString::fromUtf8(kSortPiece2);
    text += QLatin1Char(' ');
    text += QString::fromUtf8(kSortPiece3);
    text += QString::fromUtf8(kSortPiece4);
    text += threads.isEmpty() ? QString::fromUtf8(kNoThreads) : threadLines(threads);
    return text;
}

AiQuestion sortQuestion(const QString& app, const std::optional<QString>& title,
                        const std::optional<QString>& address, const QList<QuestionThread>& threads,
                        const QList<QString>& recent)
{
    AiQuestion q;
    q.system = sortSystemText(threads, !recent.isEmpty());

    QStringList lines{QStringLiteral("App: ") + app};
    if (title)
        lines.append(QStringLiteral("Window: ") + *title);
    if (address)
        lines.append(QStringLiteral("Address: ") + *address);
    q.user = lines.join(QLatin1Char('\n'));
    if (!recent.isEmpty())
        q.user += QStringLiteral("\nJust before (oldest first):\n") + bulleted(recent);

    q.body = OrderedJson::object();
    json::put(q.body, "app", app);
    json::put(q.body, "window", title.value_or(QString()));
    json::put(q.body, "address", address.value_or(QString()));
    q.body["threads"] = threadsBody(threads);
    q.body["recent"] = json::textList<OrderedJson>(recent);
    return q;
}

AiQuestion togetherQuestion(const QuestionPlace& a, const QuestionPlace& b, int switches)
{
    AiQuestion q;
    q.system = QString::fromUtf8(kTogetherSystem);
    const QString last = switches > 0
        ? QStringLiteral("They went back and forth %1 times today, each time within ten minutes.").arg(switches)
        : QStringLiteral("Both were new work today.");
    q.user = QStringLiteral("Place A: ") + a.line + QStringLiteral("\nPlace B: ") + b.line + QLatin1Char('\n') + last;
    q.body = OrderedJson::object();
    q.body["a"] = placeBody(a);
    q.body["b"] = placeBody(b);
    q.body["switches"] = switches;
    return q;
}

QList<QString> joinWindows(const std::optional<QString>& title, const std::optional<QString>& address,
                           const QList<QString>& places)
{
    QList<QString> windows;
    const auto add = [&windows](const QString& text) {
        if (windows.size() < kJoinMaxWindows && !windows.contains(text))
            windows.append(text);
    };
    if (title)
        add(*title);
    else if (address)
        add(*address);
    for (auto it = places.crbegin(); it != places.crend() && windows.size() < kJoinMaxWindows; ++it)
        add(*it);
    return windows;
}

AiQuestion joinQuestion(const QString& name, const QString& app, const QList<QString>& windows,
                        const QList<QuestionThread>& threads)
{
    AiQuestion q;
    q.system = QString::fromUtf8(kJoinSystem) + threadLines(threads);
    q.user = QStringLiteral("Name for the new thread: ") + name + QStringLiteral("\nApp: ") + app
        + QStringLiteral("\nWindows:\n") + bulleted(windows);
    q.body = OrderedJson::object();
    json::put(q.body, "name", name);
    json::put(q.body, "app", app);
    q.body["windows"] = json::textList<OrderedJson>(windows);
    q.body["threads"] = threadsBody(threads);
    return q;
}

QString cutJson(const QString& answer)
{
    const qsizetype open = answer.indexOf(QLatin1Char('{'));
    const qsizetype close = answer.lastIndexOf(QLatin1Char('}'));
    if (open >= 0 && close >= 0 && open < close)
        return answer.mid(open, close - open + 1);
    return answer;
}

} // namespace vesk::questions

namespace vesk {

namespace {

Json parseObject(const QString& text)
{
    Json j = json::parse(text.toUtf8());
    if (!j.is_object())
        throw DecodeError("expected an object");
    return j;
}

} // namespace

SortAnswer SortAnswer::decode(const QString& text)
{
    const Json j = parseObject(text);
    SortAnswer a;
    a.thread = json::optText(j, "thread");
    if (const Json* c = json::member(j, "confidence"))
        a.confidence = json::toDouble(*c);
    a.name = json::optText(j, "name");
    return a;
}

TogetherAnswer TogetherAnswer::decode(const QString& text)
{
    const Json j = parseObject(text);
    return TogetherAnswer{json::optBool(j, "same")};
}

JoinAnswer JoinAnswer::decode(const QString& text)
{
    const Json j = parseObject(text);
    return JoinAnswer{json::optText(j, "thread")};
}

} // namespace vesk
