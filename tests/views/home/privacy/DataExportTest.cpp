// The data export: the proposed name on the 04:00 day, an archive read back with libzip
// that unpacks to one folder with every file, links and special files left out, a
// target inside the data folder refused, an existing file kept when the export fails,
// and the exporter's run on a worker with its outcome shown and logged.
#include "model/Runtime.h"
#include "platform/fake/FakeOpener.h"
#include "support/TestRuntime.h"
#include "views/home/privacy/DataExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPromise>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// Every entry of an archive: its name and, for a file, its content.
QMap<QString, QByteArray> readArchive(const QString& path)
{
    QMap<QString, QByteArray> out;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        ADD_FAILURE() << "not a readable archive: " << path.toStdString() << " (" << error << ")";
        return out;
    }
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        EXPECT_EQ(zip_stat_index(zip, zip_uint64_t(i), 0, &st), 0);
        const QString name = QString::fromUtf8(st.name);
        QByteArray content;
        if (!name.endsWith(QLatin1Char('/'))) {
            content.resize(qsizetype(st.size));
            zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
            EXPECT_NE(file, nullptr);
            if (file) {
                EXPECT_EQ(zip_fread(file, content.data(), st.size), zip_int64_t(st.size));
                zip_fclose(file);
            }
        }
        out.insert(name, content);
    }
    zip_close(zip);
    return out;
}

// Names of the files in a folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct DataExportFixture : ::testing::Test {
    TestRuntime t;
    QString data = t.path(QStringLiteral("data"));
    QString out = t.path(QStringLiteral("out"));

    DataExportFixture()
    {
        QDir().mkpath(data);
        QDir().mkpath(out);
    }

    void put(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(data + QLatin1Char('/') + relative).absolutePath());
        writeFile(data + QLatin1Char('/') + relative, bytes);
    }

    // A data folder as the program leaves it.
    void fill()
    {
        put(QStringLiteral("threads.json"), "[\n  {\"id\": \"q3-report\"}\n]\n");
        put(QStringLiteral("state.json"), "{\"prefs\": {}}\n");
        put(QStringLiteral("rules.json"), "[]");
        put(QStringLiteral("settings.json"), "{}");
        put(QStringLiteral("debug.log"), "2026-03-05T09:00:00Z started\n");
        put(QStringLiteral("days/2026-03-05.json"), "{\"entries\": [], \"candidates\": []}");
        put(QStringLiteral("seen/2026-03-05.jsonl"), "{\"app\":\"Mail\"}\n");
        put(QStringLiteral("api-log/2026-03-05.jsonl"), QByteArray("{\"sent\":\"Caf\xC3\xA9\"}\n"));
        put(QStringLiteral(".hidden"), "dot file");
        put(QStringLiteral("empty.json"), "");
        QDir().mkpath(data + QStringLiteral("/pruned"));
    }
};

TEST_F(DataExportFixture, ProposedNameCarriesTheDayThatTurnsAtFour)
{
    struct Case {
        QDateTime now;
        const char* name;
    };
    const Case cases[] = {
        {local(2026, 3, 5, 1, 30), "Vesk data 2026-03-04.zip"},
        {local(2026, 3, 5, 3, 59), "Vesk data 2026-03-04.zip"},
        {local(2026, 3, 5, 4, 0), "Vesk data 2026-03-05.zip"},
        {local(2026, 3, 5, 10, 0), "Vesk data 2026-03-05.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataExport::proposedName(c.now), QString::fromUtf8(c.name));
    }
}

TEST_F(DataExportFixture, ArchiveUnpacksToOneFolderHoldingEveryFile)
{
    fill();
    const QString target = out + QStringLiteral("/Vesk data 2026-03-05.zip");
    const DataExport::Result result = DataExport::writeArchive(data, target);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    const QMap<QString, QByteArray> entries = readArchive(target);
    const QStringList expected = {
        "data/", "data/.hidden", "data/api-log/", "data/api-log/2026-03-05.jsonl", "data/days/",
        "data/days/2026-03-05.json", "data/debug.log", "data/empty.json", "data/pruned/", "data/rules.json",
        "data/seen/", "data/seen/2026-03-05.jsonl", "data/settings.json", "data/state.json", "data/threads.json",
    };
    EXPECT_EQ(QStringList(entries.keys()), expected);
    for (const QString& name : entries.keys()) {
        if (name.endsWith(QLatin1Char('/')))
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(entries.value(name), readFile(t.path(name)));
    }
    // Nothing but the archive is left next to it.
    EXPECT_EQ(filesIn(out), QStringList{"Vesk data 2026-03-05.zip"});
}

TEST_F(DataExportFixture, LinksAndSpecialFilesStayOut)
{
    fill();
    writeFile(t.path(QStringLiteral("elsewhere.txt")), "not the program's");
    QDir().mkpath(t.path(QStringLiteral("elsewhere")));
    writeFile(t.path(QStringLiteral("elsewhere/inside.txt")), "not the program's either");
    ASSERT_EQ(::symlink(QFile::encodeName(t.path(QStringLiteral("elsewhere.txt"))).constData(),
                  QFile::encodeName(data + QStringLiteral("/linked.json")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(t.path(QStringLiteral("elsewhere"))).constData(),
                  QFile::encodeName(data + QStringLiteral("/days/linked")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(data + QStringLiteral("/dangling")).constData()), 0);
    // Opening a pipe for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(data + QStringLiteral("/seen/pipe")).constData(), 0600), 0);

    const QString target = out + QStringLiteral("/export.zip");
    const DataExport::Result result = DataExport::writeArchive(data, target);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QMap<QString, QByteArray> entries = readArchive(target);
    EXPECT_TRUE(entries.contains(QStringLiteral("data/threads.json")));
    EXPECT_TRUE(entries.contains(QStringLiteral("data/seen/2026-03-05.jsonl")));
    for (const QString& name : entries.keys()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.contains(QStringLiteral("linked")));
        EXPECT_FALSE(name.contains(QStringLiteral("dangling")));
        EXPECT_FALSE(name.contains(QStringLiteral("pipe")));
        EXPECT_FALSE(entries.value(name).contains("not the program's"));
    }
}

TEST_F(DataExportFixture, TargetInsideTheDataFolderIsRefused)
{
    fill();
    // A link outside that leads into the data folder counts as inside too.
    ASSERT_EQ(::symlink(QFile::encodeName(data).constData(), QFile::encodeName(out + QStringLiteral("/alias")).constData()), 0);
    const QString targets[] = {
        data + QStringLiteral("/export.zip"),
        data + QStringLiteral("/days/export.zip"),
        data + QStringLiteral("/../data/export.zip"),
        out + QStringLiteral("/alias/export.zip"),
        data,
    };
    const QStringList before = filesIn(data);
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const DataExport::Result result = DataExport::writeArchive(data, target);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, QStringLiteral("the archive cannot be saved inside the data folder"));
    }
    EXPECT_EQ(filesIn(data), before);
    EXPECT_EQ(filesIn(data + QStringLiteral("/days")), QStringList{"2026-03-05.json"});
}

TEST_F(DataExportFixture, AFailedExportLeavesTheExistingTargetAsItWas)
{
    // The data folder is gone: nothing is written.
    const QString target = out + QStringLiteral("/export.zip");
    writeFile(target, "the archive of last week");
    DataExport::Result result = DataExport::writeArchive(t.path(QStringLiteral("missing")), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readFile(target), QByteArray("the archive of last week"));
    EXPECT_EQ(filesIn(out), QStringList{"export.zip"});

    // The archive is complete but cannot take the target's place (a folder stands
    // there): the folder keeps its content and the half-way file goes.
    fill();
    const QString folderTarget = out + QStringLiteral("/taken.zip");
    QDir().mkpath(folderTarget);
    writeFile(folderTarget + QStringLiteral("/keep.txt"), "kept");
    result = DataExport::writeArchive(data, folderTarget);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("cannot replace taken.zip: "))) << result.error.toStdString();
    EXPECT_EQ(readFile(folderTarget + QStringLiteral("/keep.txt")), QByteArray("kept"));
    EXPECT_EQ(filesIn(out), (QStringList{"export.zip", "taken.zip"}));
}

TEST_F(DataExportFixture, ASuccessfulExportReplacesTheTargetWhole)
{
    fill();
    const QString target = out + QStringLiteral("/export.zip");
    writeFile(target, "the archive of last week");
    ASSERT_TRUE(DataExport::writeArchive(data, target).ok);
    EXPECT_TRUE(readArchive(target).contains(QStringLiteral("data/threads.json")));
    EXPECT_EQ(filesIn(out), QStringList{"export.zip"});
}

// The exporter over a worker the test finishes by hand.
struct ExporterFixture : DataExportFixture {
    FakeOpener opener;
    QStringList offered;
    std::optional<QString> answer;
    // True: the dialog stays open until the test answers through `pending`.
    bool hold = false;
    DataExport::Chosen pending;
    QList<std::pair<QString, QString>> started;
    std::unique_ptr<QPromise<DataExport::Result>> promise;
    DataExport exporter{t.rt(), &opener, [this](const QString& name, DataExport::Chosen chosen) {
                            offered << name;
                            if (hold)
                                pending = std::move(chosen);
                            else
                                chosen(answer);
                        }};

    ExporterFixture()
    {
        t.clock.set(local(2026, 3, 5, 1, 30));
        exporter.setWriter([this](const QString& folder, const QString& target) {
            started.append({folder, target});
            promise = std::make_unique<QPromise<DataExport::Result>>();
            promise->start();
            return promise->future();
        });
    }

    void finish(const DataExport::Result& result)
    {
        promise->addResult(result);
        promise->finish();
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(ExporterFixture, CancellingTheDialogWritesAndLogsNothing)
{
    answer = std::nullopt;
    exporter.exportEverything();
    EXPECT_EQ(offered, QStringList{"Vesk data 2026-03-04.zip"});
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(exporter.running());
    t.flush();
    EXPECT_FALSE(QFile::exists(t.rt().dataPath(QStringLiteral("debug.log"))));
}

TEST_F(ExporterFixture, OneExportAtATimeAndTheArchiveIsShownWhenDone)
{
    answer = out + QStringLiteral("/mine.zip");
    QSignalSpy running(&exporter, &DataExport::runningChanged);
    exporter.exportEverything();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].first, t.rt().dataDirectory());
    EXPECT_EQ(started[0].second, *answer);
    EXPECT_TRUE(exporter.running());

    exporter.exportEverything(); // pressed again while it runs: no second dialog
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(started.size(), 1);

    finish({true, {}});
    EXPECT_FALSE(exporter.running());
    EXPECT_EQ(running.count(), 2);
    EXPECT_EQ(opener.revealed, QStringList{*answer});
    EXPECT_TRUE(exporter.problem().isEmpty());
}

// The dialog answers later: nothing runs while the user chooses, a second press asks
// nothing more, and an answer that comes after the exporter went does nothing.
TEST_F(ExporterFixture, TheExportStartsOnlyOnceTheTargetIsChosenAndAsksOneAtATime)
{
    hold = true;
    exporter.exportEverything();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_FALSE(exporter.running());
    exporter.exportEverything();
    EXPECT_EQ(offered.size(), 1) << "the question already shows";
    pending(std::nullopt);
    EXPECT_FALSE(exporter.running());
    EXPECT_TRUE(started.isEmpty());

    exporter.exportEverything();
    ASSERT_EQ(offered.size(), 2);
    pending(out + QStringLiteral("/mine.zip"));
    EXPECT_TRUE(exporter.running());
    EXPECT_EQ(started.size(), 1);
    finish({true, {}});
    EXPECT_EQ(opener.revealed, QStringList{out + QStringLiteral("/mine.zip")});

    DataExport::Chosen late;
    auto gone = std::make_unique<DataExport>(t.rt(), &opener,
        [&](const QString&, DataExport::Chosen chosen) { late = std::move(chosen); });
    gone->exportEverything();
    gone.reset();
    late(out + QStringLiteral("/late.zip"));
    EXPECT_EQ(opener.revealed.size(), 1);
}

TEST_F(ExporterFixture, AFailureIsLoggedAndShownUntilTheNextExport)
{
    answer = out + QStringLiteral("/mine.zip");
    exporter.exportEverything();
    finish({false, QStringLiteral("cannot read seen/2026-03-05.jsonl: Input/output error")});
    EXPECT_FALSE(exporter.running());
    EXPECT_TRUE(opener.revealed.isEmpty());
    EXPECT_EQ(exporter.problem(), QStringLiteral("Export failed: cannot read seen/2026-03-05.jsonl: Input/output error."));
    t.flush();
    EXPECT_TRUE(readFile(t.rt().dataPath(QStringLiteral("debug.log")))
                    .contains("export failed: cannot read seen/2026-03-05.jsonl: Input/output error\n"));

    exporter.exportEverything();
    EXPECT_TRUE(exporter.problem().isEmpty());
    finish({true, {}});
}

TEST_F(DataExportFixture, TheRealWorkerWritesTheArchiveOffTheMainThread)
{
    fill();
    FakeOpener opener;
    const QString target = out + QStringLiteral("/worker.zip");
    DataExport exporter(t.rt(), &opener, [&](const QString&, const DataExport::Chosen& chosen) { chosen(target); });
    QSignalSpy finished(&exporter, &DataExport::finished);
    exporter.exportEverything();
    EXPECT_TRUE(exporter.running());
    ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(opener.revealed, QStringList{target});
    EXPECT_TRUE(readArchive(target).contains(QStringLiteral("data/days/2026-03-05.json")));
}

} // namespace
