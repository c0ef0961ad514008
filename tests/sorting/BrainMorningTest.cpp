// A morning on the fake platform: the observation loop notes the windows, the Brain
// sorts them, and the files it leaves are compared as parsed JSON.
#include "BrainFixture.h"
#include "MorningFixture.h"

#include "model/IsoDate.h"
#include "model/Json.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }
std::string iso(const QDateTime& d) { return IsoDate::format(d).toStdString(); }

Json fileJson(const QString& path) { return Json::parse(readFile(path).toStdString()); }

QList<Json> lines(const QString& path)
{
    QList<Json> out;
    for (const QByteArray& line : readFile(path).split('\n')) {
        if (!line.isEmpty())
            out.append(Json::parse(line.toStdString()));
    }
    return out;
}

struct Stay {
    QDateTime start;
    QDateTime end;
};

} // namespace

// The sorting seam answers what the pipeline would: the rule, the thread words, the AI.
TEST(BrainMorning, AMorningLeavesTheFilesItShould)
{
    MorningFixture m(local(2026, 3, 5, 9, 0));
    WorkThread budget = makeThreadRecord(text("budget"), text("Budget 2027"));
    WorkThread acme = makeThreadRecord(text("acme-site"), text("Acme website"));
    acme.hints = {text("acme")};
    WorkThread launch = makeThreadRecord(text("launch"), text("Product launch"));
    m.store->setThreads({budget, acme, launch});
    m.store->save();

    ScriptedSorter sorter;
    sorter.answer = [](const Sighting& s) {
        const QString title = s.title.value_or(QString());
        if (title == text("Budget.ods — Finance"))
            return threadMatch(text("budget"), Match::Label::confirmed, 1.0, text("rule"));
        if (title == text("Acme pricing draft"))
            return threadMatch(text("acme-site"), Match::Label::guessed, 0.7, text("hints"));
        if (title == text("Launch checklist"))
            return threadMatch(text("launch"), Match::Label::guessed, 0.9, text("claude"));
        if (title == text("Press kit"))
            return threadMatch(text("launch"), Match::Label::guessed, 0.79, text("claude"));
        return kindMatch(Match::Kind::new_, text("claude"), text("Roadmap Q3"));
    };
    m.start(sorter);
    m.brain->rules().setRule(Sighting{text("Editor"), text("org.example.Editor"), text("Budget.ods — Finance"), std::nullopt,
                                      m.t.clock.now(), std::nullopt, false},
                             text("budget"), true);

    QList<Stay> stays;
    const auto place = [&](const RunningApp& app, const char* title, std::optional<QString> address, int seconds) {
        m.show(app, text(title), address);
        m.run(2); // the browser's tab answer takes a tick
        const QDateTime start = m.frontStart();
        m.run(seconds - 2);
        stays.append({start, QDateTime()});
    };
    place(MorningFixture::editorApp(), "Budget.ods — Finance", std::nullopt, 120);
    place(MorningFixture::chromeApp(), "Acme pricing draft", text("https://acme.example.com/pricing"), 60);
    place(MorningFixture::chromeApp(), "Launch checklist", text("https://notes.example.com/launch-checklist"), 60);
    place(MorningFixture::chromeApp(), "Press kit", text("https://drive.example.com/presskit"), 60);
    place(MorningFixture::slackApp(), "general - Team", std::nullopt, 30);
    m.brain->pause(true);
    m.run(300);
    EXPECT_FALSE(m.brain->currentSighting());
    m.brain->unpause();
    place(MorningFixture::chromeApp(), "Roadmap Q3", text("https://docs.example.com/d/roadmap/edit"), 310);
    m.showNothing();
    m.run(1);
    const QDateTime leftAt = m.t.clock.now();
    for (int i = 0; i < stays.size(); ++i)
        stays[i].end = i + 1 < stays.size() ? stays[i + 1].start : leftAt;
    stays[4].end = stays[4].start.addSecs(30); // the pause ended the talk stay
    m.settle();
    m.t.flush();

    // --- threads.json
    const Json threads = fileJson(m.store->filePath());
    ASSERT_EQ(threads["threads"].size(), 4u) << threads.dump(2);
    const Json& budgetJson = threads["threads"][0];
    EXPECT_EQ(budgetJson["lastLocation"]["title"], "Budget.ods — Finance");
    EXPECT_EQ(budgetJson["lastLocation"]["at"], iso(stays[0].start));
    EXPECT_EQ(budgetJson["lastTouched"], iso(stays[0].start));
    EXPECT_FALSE(threads["threads"][1].contains("lastLocation")); // words alone do not move it
    const Json& launchJson = threads["threads"][2];
    EXPECT_EQ(launchJson["lastLocation"]["url"], "notes.example.com/launch-checklist"); // 0.9 moved it, 0.79 did not
    EXPECT_EQ(launchJson["lastLocation"]["at"], iso(stays[2].start));
    const Json& roadmap = threads["threads"][3];
    EXPECT_EQ(roadmap["id"], "roadmap-q3");
    EXPECT_EQ(roadmap["title"], "Roadmap Q3");
    EXPECT_EQ(roadmap["status"], "open");
    EXPECT_EQ(roadmap["fromCandidate"], "bundle|site:docs.example.com/d/roadmap");
    EXPECT_EQ(roadmap["hints"], Json::array());
    EXPECT_TRUE(roadmap.contains("startedByTolm"));
    EXPECT_EQ(roadmap["lastLocation"]["url"], "docs.example.com/d/roadmap/edit");

    // --- days/2026-03-05.json
    const Json day = fileJson(m.t.rt().dataPath(QStringLiteral("days/2026-03-05.json")));
    const Json expectedEntries = Json::parse(R"([
      {"app":"Editor","bundleID":"org.example.Editor","title":"Budget.ods — Finance",
       "match":{"kind":"thread","threadID":"budget","label":"confirmed","confidence":1.0,"how":"rule"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Acme pricing draft","url":"acme.example.com/pricing",
       "match":{"kind":"thread","threadID":"acme-site","label":"guessed","confidence":0.7,"how":"hints"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Launch checklist","url":"notes.example.com/launch-checklist",
       "match":{"kind":"thread","threadID":"launch","label":"guessed","confidence":0.9,"how":"claude"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Press kit","url":"drive.example.com/presskit",
       "match":{"kind":"thread","threadID":"launch","label":"guessed","confidence":0.79,"how":"claude"}},
      {"app":"Slack","bundleID":"com.tinyspeck.slackmacgap","title":"general - Team",
       "match":{"kind":"unknown","label":"seen","confidence":0.0,"how":"talk"}},
      {"app":"Google Chrome","bundleID":"com.google.Chrome","title":"Roadmap Q3","url":"docs.example.com/d/roadmap/edit",
       "match":{"kind":"new","label":"guessed","confidence":0.0,"newName":"Roadmap Q3","how":"claude"}}
    ])");
    ASSERT_EQ(day["entries"].size(), expectedEntries.size()) << day.dump(2);
    for (size_t i = 0; i < expectedEntries.size(); ++i) {
        Json expected = expectedEntries[i];
        expected["start"] = iso(stays[int(i)].start);
        expected["end"] = iso(stays[int(i)].end);
        EXPECT_EQ(day["entries"][i], expected) << i;
    }
    ASSERT_EQ(day["candidates"].size(), 1u);
    const Json& candidate = day["candidates"][0];
    EXPECT_EQ(candidate["id"], "bundle|site:docs.example.com/d/roadmap");
    EXPECT_EQ(candidate["decision"], "auto");
    EXPECT_EQ(candidate["workLike"], true);
    EXPECT_EQ(candidate["seconds"], 310);
    EXPECT_EQ(candidate["visits"], 1);
    EXPECT_EQ(candidate["places"], Json::array({"docs.example.com/d/roadmap/edit"}));

    // --- seen/2026-03-05.jsonl
    const QList<Json> seen = lines(m.t.rt().dataPath(QStringLiteral("seen/2026-03-05.jsonl")));
    // A visit younger than two minutes when a pause begins is dropped, not logged.
    QList<Stay> logged = stays;
    logged.removeAt(4);
    ASSERT_EQ(seen.size(), logged.size());
    for (int i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(seen[i]["start"], iso(logged[i].start)) << i;
        EXPECT_EQ(seen[i]["end"], iso(logged[i].end)) << i;
        EXPECT_EQ(seen[i]["seconds"], logged[i].start.secsTo(logged[i].end)) << i;
    }
    EXPECT_EQ(m.brain->savePoints(), 4);
    EXPECT_EQ(m.brain->pulses(), 3);
}
