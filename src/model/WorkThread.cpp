/*
 * Converts a thread and its places to and from JSON, and keeps the note that is shown for next
 * time. Notes and the next step work together: noteForNextTime() prefers the last note and falls
 * back to a step marked "wrote", while addNote() clears the step so that the notes alone decide. A
 * field added to the struct has to be handled in both toJson() and fromJson() to survive a save
 * and reload.
 */
#include "model/WorkThread.h"

namespace vesk {

Json WorkThread::Location::toJson() const
{
    Json j = Json::object();
    json::put(j, "app", app);
    json::put(j, "bundleID", bundleID);
    json::put(j, "title", title);
    json::put(j, "url", url);
    json::putDate(j, "at", at);
    json::put(j, "document", document);
    // Written only when set, so that "not known" stays distinct from false after a reload.
    if (nameInside)
        j["nameInside"] = *nameInside;
    return j;
}

WorkThread::Location WorkThread::Location::fromJson(const Json& j)
{
    Location l;
    l.app = json::text(j, "app");
    l.bundleID = json::optText(j, "bundleID");
    l.title = json::optText(j, "title");
    l.url = json::optText(j, "url");
    l.at = json::date(j, "at");
    l.document = json::optText(j, "document");
    l.nameInside = json::optBool(j, "nameInside");
    return l;
}

// Only the last note is looked at: if it is blank, the written step is tried next, not an earlier
// note. A step from any other source is never returned.
std::optional<QString> WorkThread::noteForNextTime() const
{
    if (!notes.isEmpty()) {
        const QString last = notes.last().text.trimmed();
        if (!last.isEmpty())
            return last;
    }
    if (nextStepSource == QLatin1String("wrote") && nextStep) {
        const QString step = nextStep->trimmed();
        if (!step.isEmpty())
            return step;
    }
    return std::nullopt;
}

// An empty or blank text takes away the last note, so the one before it shows again. Any other
// text also marks the thread as adopted, and an empty one never takes that mark back.
void WorkThread::addNote(const QString& text, const QDateTime& now)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        adopted = true;
    // Has to be read before the resets below, which wipe the source it depends on.
    const bool fromWrittenStep = nextStepSource == QLatin1String("wrote") && notes.isEmpty();
    // Dropped on every call, even for an empty text; otherwise removing the only note would bring
    // an old written step back into view.
    nextStep.reset();
    nextStepSource.reset();
    if (trimmed.isEmpty()) {
        if (!fromWrittenStep && !notes.isEmpty())
            notes.removeLast();
        return;
    }
    // The user's calendar day (midnight to midnight), not the 04:00 day of the day key.
    if (!notes.isEmpty() && notes.last().at.toLocalTime().date() == now.toLocalTime().date())
        notes.last() = Note{now, trimmed};
    else
        notes.append(Note{now, trimmed});
}

// List fields are written even when empty, while "lastLocation" is left out when there is none.
Json WorkThread::toJson() const
{
    Json j = Json::object();
    j["adopted"] = adopted;
    json::put(j, "area", area);
    json::putDate(j, "closedAt", closedAt);
    json::put(j, "doneWhen", doneWhen);
    json::put(j, "fromCandidate", fromCandidate);
    j["hints"] = json::textList<Json>(hints);
    json::put(j, "id", id);
    if (lastLocation)
        j["lastLocation"] = lastLocation->toJson();
    json::putDate(j, "lastTouched", lastTouched);
    j["named"] = named;
    Json needList = Json::array();
    for (const auto& n : needs)
        needList.push_back(Json{{"exists", n.exists}, {"title", n.title.toStdString()}});
    j["needs"] = std::move(needList);
    json::put(j, "nextStep", nextStep);
    json::put(j, "nextStepSource", nextStepSource);
    Json noteList = Json::array();
    for (const auto& n : notes) {
        Json o = Json::object();
        json::putDate(o, "at", n.at);
        json::put(o, "text", n.text);
        noteList.push_back(std::move(o));
    }
    j["notes"] = std::move(noteList);
    json::putDate(j, "quietAskedAt", quietAskedAt);
    j["relevance"] = relevance;
    json::putDate(j, "reopenedAt", reopenedAt);
    j["settled"] = settled;
    json::putDate(j, "startedByTolm", startedByTolm);
    json::put(j, "status", status);
    json::put(j, "title", title);
    return j;
}

// Starts from the struct's defaults and overwrites what the JSON holds, so a thread without
// "status" is open and one without "relevance" gets 0.5. The three flags fall back to false.
WorkThread WorkThread::fromJson(const Json& j)
{
    WorkThread t;
    t.id = json::text(j, "id");
    t.title = json::text(j, "title");
    t.area = json::optText(j, "area");
    if (auto s = json::optText(j, "status"))
        t.status = *s;
    if (const Json* r = json::member(j, "relevance"))
        t.relevance = json::toDouble(*r);
    if (const Json* h = json::member(j, "hints"))
        t.hints = json::toTextList(*h);
    if (const Json* n = json::member(j, "needs")) {
        // A value of another type is an error rather than an empty list, since the next save would
        // then write the loss to the file.
        if (!n->is_array())
            throw DecodeError("needs: expected a list");
        for (const auto& e : *n)
            t.needs.append(Need{json::text(e, "title"), json::toBool(json::required(e, "exists"))});
    }
    t.doneWhen = json::optText(j, "doneWhen");
    t.nextStep = json::optText(j, "nextStep");
    t.nextStepSource = json::optText(j, "nextStepSource");
    if (const Json* l = json::member(j, "lastLocation"))
        t.lastLocation = Location::fromJson(*l);
    t.lastTouched = json::optDate(j, "lastTouched");
    t.quietAskedAt = json::optDate(j, "quietAskedAt");
    t.reopenedAt = json::optDate(j, "reopenedAt");
    if (const Json* n = json::member(j, "notes")) {
        if (!n->is_array())
            throw DecodeError("notes: expected a list");
        for (const auto& e : *n)
            t.notes.append(Note{json::date(e, "at"), json::text(e, "text")});
    }
    t.closedAt = json::optDate(j, "closedAt");
    t.named = json::optBool(j, "named").value_or(false);
    t.startedByTolm = json::optDate(j, "startedByTolm");
    t.settled = json::optBool(j, "settled").value_or(false);
    t.adopted = json::optBool(j, "adopted").value_or(false);
    t.fromCandidate = json::optText(j, "fromCandidate");
    return t;
}

} // namespace vesk
