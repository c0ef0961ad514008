/*
 * Keeps earlier matches in a hash and decides whether one may be used again. The constructor fills
 * the hash from the file, leaving out expired answers. Lookups then test an answer against the
 * clock, the window title and the current threads, and never change the book. store() and
 * forgetSince() change the hash first and then write all of it, each in its own encoding; decode()
 * takes members in any order, so it reads both.
 */
#include "model/AnswerBook.h"

#include "model/FileHelpers.h"
#include "model/Runtime.h"
#include "sorting/TitleTables.h"

#include <QFile>

#include <algorithm>

namespace vesk {

namespace {

// The same value with every object's keys in sorted order.
Json sorted(const OrderedJson& j)
{
    if (j.is_object()) {
        Json out = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            out[it.key()] = sorted(it.value());
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j)
            out.push_back(sorted(e));
        return out;
    }
    // Copies scalars by their stored type, so a whole number does not turn into a floating-point
    // one. Null, and any type not listed, becomes null.
    switch (j.type()) {
    case Json::value_t::string:
        return j.get<std::string>();
    case Json::value_t::boolean:
        return j.get<bool>();
    case Json::value_t::number_integer:
        return j.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return j.get<std::uint64_t>();
    case Json::value_t::number_float:
        return j.get<double>();
    default:
        return nullptr;
    }
}

QString sortedIDs(const QList<WorkThread>& threads)
{
    // Sorting makes the text independent of list order: ids b, a and a, b both give "a,b". An
    // empty list gives an empty text.
    QList<QString> ids;
    ids.reserve(threads.size());
    for (const auto& t : threads)
        ids.append(t.id);
    // Unicode scalar order: UTF-32 comparison, which UTF-16 code-unit order is not.
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    return ids.join(QLatin1Char(','));
}

} // namespace

// An answer exactly 1209600 seconds old is no longer fresh. For an `at` ahead of `now`, secsTo()
// is negative and so below the limit.
bool AnswerBook::Answer::isFresh(const QDateTime& now) const { return at.secsTo(now) < keep; }

OrderedJson AnswerBook::Answer::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["match"] = match.toJson();
    json::putDate(j, "at", at);
    json::put(j, "threads", threads);
    json::putDate(j, "until", until);
    json::put(j, "leanedTo", leanedTo);
    json::put(j, "title", title);
    return j;
}

AnswerBook::Answer AnswerBook::Answer::fromJson(const OrderedJson& j)
{
    Answer a;
    a.match = Match::fromJson(json::required(j, "match"));
    a.at = json::date(j, "at");
    a.threads = json::text(j, "threads");
    a.until = json::optDate(j, "until");
    a.leanedTo = json::optText(j, "leanedTo");
    a.title = json::optText(j, "title");
    return a;
}

AnswerBook::AnswerBook(Runtime& runtime, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_file(runtime, QStringLiteral("answers.json"))
{
    const auto all = m_file.load(&AnswerBook::decode);
    if (!all)
        return;
    const QDateTime now = m_runtime.now();
    // Expired answers are dropped from memory only; they leave the file with the next write, which
    // encodes just what the hash holds.
    for (auto it = all->constBegin(); it != all->constEnd(); ++it)
        if (it->isFresh(now))
            m_answers.insert(it.key(), it.value());
}

QString AnswerBook::filePath() const { return m_file.path(); }

std::optional<Match> AnswerBook::answerFor(const QString& key, const std::optional<QString>& title,
                                           const QList<WorkThread>& open, const QList<WorkThread>& closed) const
{
    const auto it = m_answers.constFind(key);
    if (it == m_answers.constEnd())
        return std::nullopt;
    const Answer& a = *it;
    const QDateTime now = m_runtime.now();
    if (!a.isFresh(now))
        return std::nullopt;
    // `until` is exclusive: at that very moment the answer has already lapsed, however fresh it
    // is.
    if (a.until && !(*a.until > now))
        return std::nullopt;
    // An answer given for a placeholder title says nothing about a window with a real one.
    if (a.title && isGenericTitle(a.title) && !isGenericTitle(title))
        return std::nullopt;
    // Applies to answers that name a thread too, although their signature is not compared further
    // down.
    if (!a.threads.startsWith(QLatin1String("v2|")))
        return std::nullopt;
    const auto hasID = [](const QList<WorkThread>& list, const QString& id) {
        return std::any_of(list.begin(), list.end(), [&](const WorkThread& t) { return t.id == id; });
    };
    // A match with an open thread rests on that thread alone: others may open or close without
    // voiding it, but once it leaves the open list the answer no longer holds.
    if (a.match.threadID) {
        if (hasID(open, *a.match.threadID))
            return a.match;
        return std::nullopt;
    }
    if (a.match.closedID) {
        if (hasID(closed, *a.match.closedID))
            return a.match;
        return std::nullopt;
    }
    // A match that names no thread was given in view of the whole set, so it holds only while the
    // open and closed ids are exactly the same. One more closed thread is enough to void it.
    if (threadsSignature(open, closed) == a.threads)
        return a.match;
    return std::nullopt;
}

std::optional<QString> AnswerBook::leaning(const QString& key) const
{
    // Checks age only: `until`, the title and the thread set do not count here, so a leaning can
    // outlive the match that answerFor() would return.
    const auto it = m_answers.constFind(key);
    if (it == m_answers.constEnd() || !it->isFresh(m_runtime.now()))
        return std::nullopt;
    return it->leanedTo;
}

void AnswerBook::forgetSince(const QDateTime& time)
{
    const qsizetype before = m_answers.size();
    m_answers.removeIf([&](const auto& item) { return !(item.value().at < time); });
    // removeIf() only takes entries away, so an equal size means nothing went and the file can
    // stay as it is.
    if (m_answers.size() == before)
        return;
    write(encodePlain(m_answers));
}

void AnswerBook::store(const QString& key, const Answer& answer)
{
    m_answers.insert(key, answer);
    write(encodeSorted(m_answers));
}

void AnswerBook::write(const QByteArray& bytes) { m_file.write(bytes); }

QString AnswerBook::threadsSignature(const QList<WorkThread>& open, const QList<WorkThread>& closed)
{
    return QStringLiteral("v2|") + sortedIDs(open) + QStringLiteral("|closed:") + sortedIDs(closed);
}

QByteArray AnswerBook::encodeSorted(const QHash<QString, Answer>& answers)
{
    // QHash iterates in no fixed order; collecting into the key-sorted type gives the same bytes
    // for the same answers.
    Json root = Json::object();
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
        root[it.key().toStdString()] = sorted(it->toJson());
    return json::compact(root);
}

QByteArray AnswerBook::encodePlain(const QHash<QString, Answer>& answers)
{
    OrderedJson root = OrderedJson::object();
    for (auto it = answers.constBegin(); it != answers.constEnd(); ++it)
        root[it.key().toStdString()] = it->toJson();
    // In compact JSON a "/" can only stand inside a text, where "\/" means the same.
    QByteArray bytes = json::compact(root);
    bytes.replace("/", "\\/");
    return bytes;
}

QHash<QString, AnswerBook::Answer> AnswerBook::decode(const QByteArray& bytes)
{
    const OrderedJson root = json::parse<OrderedJson>(bytes);
    if (!root.is_object())
        throw DecodeError("answers: expected an object");
    QHash<QString, Answer> answers;
    answers.reserve(qsizetype(root.size()));
    // An exception from one entry ends the decode, so a caller never receives part of a book.
    for (auto it = root.begin(); it != root.end(); ++it)
        answers.insert(QString::fromStdString(it.key()), Answer::fromJson(it.value()));
    return answers;
}

} // namespace vesk
