#include "views/setup/DescribeView.h"

#include "backend/ClaudeClient.h"
#include "model/ThreadStore.h"
#include "seeing/VagueNames.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUuid>
#include <QVariantMap>

#include <stdexcept>

namespace vesk {

namespace {

// The describe prompt: three fixed pieces, then the open threads and a full stop.
constexpr const char* kPromptHead =
    "A person describes what they are working on. Turn it into their work threads. Answer with JSON only:\n"
    "{\"threads\": [{\"title\": \"<2 to 5 plain words for one piece of work, as the person would say it>\", "
    "\"words\": [\"<3 to 6 lowercase words or short phrases that point to this thread and to no other: names of "
    "clients, products, projects and people, and terms only this work uses; never a month, weekday or number, "
    "never an everyday word such as page, copy, draft, launch, notes or time, never the name of a site or an app "
    "such as linkedin, notion, figma or google>\"]}]}\n"
    "Rules: at most 7 threads. ";
constexpr const char* kPromptRules =
    "One thread per piece of work, not per small step. A thread is a piece of work the person picked up and will "
    "finish in a day or two: name each one after what is being made, fixed or decided (\"Landing page bold cut\", "
    "\"Search Ads keywords\", \"Licence pricing\"), never a field or category alone (marketing, research, admin, "
    "planning, project, work, stuff, ideas, misc, design, development) and never a product with a field (\"Tolm "
    "app marketing\"). A broad statement (\"I work on Tolm marketing\") becomes the concrete pieces of work it "
    "mentions. If the person names only a field and nothing concrete, propose fewer threads, only concrete ones "
    "you can take from their words, and never ask a question.";
constexpr const char* kPromptTail = " Keep the person's own names. Skip anything that is already a thread: ";

// `Wrap`: the whole answer, {"threads": [{"title": text, "words": [text]}]}; other
// keys are ignored, a missing or mistyped one makes the answer unreadable.
QList<DescribeView::Proposal> decodeWrap(const QByteArray& bytes)
{
    const Json wrap = json::parse(bytes);
    const Json& threads = json::required(wrap, "threads");
    if (!threads.is_array())
        throw DecodeError("expected a list");
    QList<DescribeView::Proposal> out;
    for (const Json& p : threads)
        out.append({json::text(p, "title"), json::toTextList(json::required(p, "words"))});
    return out;
}

} // namespace

DescribeView::DescribeView(Links links, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
{
}

DescribeView::~DescribeView() = default;

QString DescribeView::describePrompt(const QStringList& openTitles)
{
    const QString list = openTitles.join(QStringLiteral(", "));
    return QString::fromUtf8(kPromptHead) + QString::fromUtf8(kPromptRules) + QString::fromUtf8(kPromptTail)
        + (list.isEmpty() ? QStringLiteral("none") : list) + QLatin1Char('.');
}

OrderedJson DescribeView::describeBody(const QString& text, const QStringList& openTitles)
{
    OrderedJson body = OrderedJson::object();
    json::put(body, "text", text);
    body["existing"] = json::textList<OrderedJson>(openTitles);
    return body;
}

QString DescribeView::slug(const QString& title)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    QString s = title.toLower().replace(outside, QStringLiteral("-"));
    while (s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('-')))
        s.chop(1);
    return s;
}

std::optional<QList<DescribeView::Proposal>> DescribeView::decodeAnswer(const QString& answer)
{
    QString text = answer;
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.lastIndexOf(QLatin1Char('}'));
    if (open >= 0 && close >= 0 && open < close)
        text = text.mid(open, close - open + 1);
    try {
        return decodeWrap(text.toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

DescribeView::Reading DescribeView::read(const QString& answer)
{
    const auto decoded = decodeAnswer(answer);
    if (!decoded || decoded->isEmpty())
        return {Reading::Kind::failed, {}};
    QList<Proposal> kept;
    for (const Proposal& p : *decoded) {
        if (isVagueName(p.title))
            continue;
        if (kept.size() < kMaxProposals)
            kept.append(p);
    }
    if (kept.isEmpty())
        return {Reading::Kind::onlyFields, {}};
    return {Reading::Kind::kept, kept};
}

int DescribeView::visibleLength(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QStringList DescribeView::openTitles() const
{
    QStringList titles;
    if (m_links.threads)
        for (const WorkThread& t : m_links.threads->openThreads())
            titles.append(t.title);
    return titles;
}

QCoro::Task<void> DescribeView::start()
{
    // The request outlives the view when it goes away; its answer is then dropped.
    QPointer<DescribeView> self(this);
    const std::shared_ptr<int> running = m_running;
    ++*running;
    m_working = true;
    m_failed = false;
    m_onlyFields = false;
    emit stateChanged();
    emit canStartChanged();

    const QStringList open = openTitles();
    const QString system = describePrompt(open);
    const QString user = m_text;
    OrderedJson body = describeBody(user, open);
    const std::shared_ptr<const ClaudeClient> client = m_links.client;

    std::optional<QString> answer;
    try {
        if (!client)
            throw std::runtime_error("no AI client");
        answer = co_await client->ask(QString::fromLatin1(kPurpose), system, user, std::move(body),
                                      QString::fromLatin1(kModel), kMaxTokens);
    } catch (...) {
        answer.reset();
    }
    --*running;
    if (!self)
        co_return;
    if (!answer) {
        self->m_failed = true;
        self->endRequest();
        co_return;
    }
    self->readProposals(*answer);
}

void DescribeView::readProposals(const QString& answer)
{
    Reading reading = read(answer);
    switch (reading.kind) {
    case Reading::Kind::failed:
        m_failed = true;
        break;
    case Reading::Kind::onlyFields:
        m_onlyFields = true;
        break;
    case Reading::Kind::kept:
        m_proposals = std::move(reading.proposals);
        m_picked.clear();
        for (const Proposal& p : m_proposals)
            m_picked.insert(p.title);
        emit proposalsChanged();
        emit pickedChanged();
        // The box and Start hide under the tiles: a keyboard that was in the view goes
        // to the first tile.
        emit keyboardMoves(QStringLiteral("describe"), {QStringLiteral("describeTiles")});
        break;
    }
    endRequest();
}

void DescribeView::endRequest()
{
    m_working = false;
    emit stateChanged();
    emit canStartChanged();
}

void DescribeView::createThreads()
{
    if (m_links.threads) {
        ThreadStore& store = *m_links.threads;
        // Titles made into a thread in this run: a second proposal with the same title
        // never makes a second thread, also when its slug is empty.
        QSet<QString> made;
        for (const Proposal& p : std::as_const(m_proposals)) {
            if (!m_picked.contains(p.title) || made.contains(p.title))
                continue;
            QString id = slug(p.title);
            const bool taken = std::any_of(store.threads().cbegin(), store.threads().cend(),
                                           [&](const WorkThread& t) { return t.id == id; });
            if (!id.isEmpty() && taken)
                continue;
            if (id.isEmpty())
                id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            WorkThread thread;
            thread.id = id;
            thread.title = p.title;
            thread.status = QStringLiteral("open");
            thread.relevance = 0.5;
            for (const QString& w : p.words)
                thread.hints.append(w.toLower());
            store.edit([&](QList<WorkThread>& threads) { threads.append(thread); });
            store.save();
            made.insert(p.title);
        }
    }
    m_proposals.clear();
    m_picked.clear();
    emit proposalsChanged();
    emit pickedChanged();
    setText(QString());
    if (m_links.onDone)
        m_links.onDone();
}

void DescribeView::requestStart()
{
    if (!canStart())
        return;
    QCoro::Task<void> task = start();
    Q_UNUSED(task);
}

void DescribeView::toggle(const QString& id)
{
    if (!m_picked.remove(id))
        m_picked.insert(id);
    emit pickedChanged();
}

void DescribeView::describeAgain()
{
    m_proposals.clear();
    m_picked.clear();
    emit proposalsChanged();
    emit pickedChanged();
    // Pressed by key: the keyboard goes back into the box the description is written in.
    emit keyboardMoves(QStringLiteral("describeChoosing"), {QStringLiteral("describeEdit")});
}

void DescribeView::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    emit canStartChanged();
}

void DescribeView::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit focusedChanged();
}

QString DescribeView::title() const
{
    return QStringLiteral("What are you on right now?");
}

QString DescribeView::placeholder() const
{
    return QStringLiteral("Pricing page, client onboarding\u2026");
}

QString DescribeView::startTitle() const
{
    if (m_working)
        return QStringLiteral("Reading\u2026");
    return m_links.compact ? QStringLiteral("Create threads") : QStringLiteral("Start");
}

QString DescribeView::startKeys() const
{
    return QStringLiteral("Ctrl\u21B5");
}

bool DescribeView::canStart() const
{
    return !m_working && visibleLength(m_text) >= kMinimumLength;
}

QString DescribeView::status() const
{
    if (m_failed)
        return QStringLiteral("failed");
    if (m_onlyFields)
        return QStringLiteral("onlyFields");
    // The compact form has no hint: the dictation key it would name does nothing on
    // this desktop.
    return {};
}

QString DescribeView::statusText() const
{
    if (m_failed)
        return QStringLiteral("That did not work. Try again in a moment.");
    if (m_onlyFields)
        return QStringLiteral("Nothing concrete to start from yet. Vesk names threads as you work.");
    return {};
}

QString DescribeView::countLine() const
{
    return QStringLiteral("Vesk found %1. Untick any you do not want.").arg(m_proposals.size());
}

QVariantList DescribeView::tiles() const
{
    QVariantList out;
    for (const Proposal& p : m_proposals)
        out.append(QVariantMap{{QStringLiteral("id"), p.title}, {QStringLiteral("label"), p.title}});
    return out;
}

QStringList DescribeView::pickedList() const
{
    QStringList out(m_picked.cbegin(), m_picked.cend());
    out.sort();
    return out;
}

QString DescribeView::addTitle() const
{
    if (m_picked.size() == 1)
        return QStringLiteral("Add 1 thread");
    return QStringLiteral("Add %1 threads").arg(m_picked.size());
}

} // namespace vesk
