// A long paste into the quick note, through the real card: the note is saved whole,
// and the debug line of the commit stays short.
#include "ShellRig.h"

#include "model/ThreadStore.h"
#include "shell/CardPanel.h"
#include "shell/CommandBarPanel.h"
#include "shell/ToastPanel.h"
#include "shell/ToastWindow.h"
#include "views/cards/NoteModel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vesk;
using namespace vesk::test;

namespace {

// The program with one thread, "Plan", last at a place in the editor ten minutes ago.
AppDelegate& startWithPlan(ShellRig& rig)
{
    AppDelegate& delegate = rig.start();
    WorkThread plan;
    plan.id = QStringLiteral("plan");
    plan.title = QStringLiteral("Plan");
    plan.lastLocation = ShellRig::editorPlace(QStringLiteral("Plan"), rig.t.clock.now().addSecs(-600));
    plan.lastTouched = plan.lastLocation->at;
    delegate.threads().setThreads({plan});
    return delegate;
}

} // namespace

TEST(NotePaste, AParagraphLongerThanAFieldsUsualLimitIsSavedWhole)
{
    unsavedNoteText().clear();
    ShellRig rig;
    AppDelegate& delegate = startWithPlan(rig);

    delegate.showNote();
    QCoreApplication::processEvents();
    QQuickWindow* card = delegate.resume().panel();
    ASSERT_NE(card, nullptr);
    card->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    auto* field = delegate.resume().panel()->card()->findChild<QQuickItem*>(QStringLiteral("noteField"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->hasActiveFocus());

    // Over 40,000 characters; the one that the log's quote would cut in half (it takes
    // two units) stays out of the quote whole.
    QString pasted = QStringLiteral("call notes ").repeated(19).left(199) + QStringLiteral("\U0001F4DE ");
    while (pasted.size() < 40000)
        pasted += QStringLiteral("and the numbers for the third quarter, ");
    pasted += QStringLiteral("last words");
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(card, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(card, Qt::Key_Return);

    const auto stored = delegate.threads().threadWithID(QStringLiteral("plan"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->notes.size(), 1);
    EXPECT_EQ(stored->notes.first().text.size(), pasted.size());
    EXPECT_TRUE(stored->notes.first().text == pasted);
    EXPECT_EQ(delegate.toastPanel()->panel()->rootObject()->property("title").toString(), QStringLiteral("Saved to Plan."));

    // The log keeps the note's length and where it went, none of its words.
    const QStringList lines = rig.lines();
    const auto commit = std::find_if(lines.cbegin(), lines.cend(),
                                     [](const QString& line) { return line.startsWith(QLatin1String("note commit ")); });
    ASSERT_NE(commit, lines.cend());
    EXPECT_EQ(*commit, QStringLiteral("note commit length=%1 target=plan").arg(pasted.size()));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("call notes")));
    unsavedNoteText().clear();
}

// A note that cannot be written (a full disk; here a folder stands where the threads
// file goes, which stops root as well) is told as not saved, its words wait in the next
// quick note, and nothing of it lands in the thread twice. A change that could not be
// written is tried again at quit.
TEST(NotePaste, ANoteThatCannotBeWrittenIsToldSoAndWaitsForAnotherTry)
{
    unsavedNoteText().clear();
    ShellRig rig;
    AppDelegate& delegate = startWithPlan(rig);
    ASSERT_TRUE(delegate.threads().save());
    const QString file = delegate.threads().filePath();
    const auto block = [&] {
        QFile::remove(file);
        QDir().mkpath(file + QStringLiteral("/inside"));
    };
    const auto unblock = [&] { QDir(file).removeRecursively(); };
    const auto writeInNote = [&](const QString& typed) {
        delegate.showNote();
        QCoreApplication::processEvents();
        CommandBarPanel* card = delegate.resume().panel();
        ASSERT_NE(card, nullptr);
        card->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card));
        auto* field = card->card()->findChild<QQuickItem*>(QStringLiteral("noteField"));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->hasActiveFocus());
        for (const QChar c : typed)
            QTest::keyClick(card, c.toLatin1());
        QTest::keyClick(card, Qt::Key_Return);
    };
    const auto toast = [&](const char* key) {
        return delegate.toastPanel()->panel()->rootObject()->property(key);
    };

    block();
    writeInNote(QStringLiteral("call Ana"));
    EXPECT_FALSE(delegate.resume().isShowing());
    EXPECT_EQ(toast("title").toString(), QStringLiteral("The note was not saved."));
    EXPECT_TRUE(toast("missed").toBool());
    EXPECT_TRUE(delegate.threads().threadWithID(QStringLiteral("plan"))->notes.isEmpty());
    EXPECT_EQ(unsavedNoteText(), QStringLiteral("call Ana"));

    // Space again: the words are in the note, and saved once.
    unblock();
    writeInNote(QString());
    EXPECT_EQ(toast("title").toString(), QStringLiteral("Saved to Plan."));
    ASSERT_EQ(delegate.threads().threadWithID(QStringLiteral("plan"))->notes.size(), 1);
    EXPECT_EQ(delegate.threads().threadWithID(QStringLiteral("plan"))->notes.first().text,
              QStringLiteral("call Ana"));
    EXPECT_TRUE(unsavedNoteText().isEmpty());
    EXPECT_EQ(ThreadStore::decode(readFile(file)).first().notes.size(), 1);

    // A change that could not be written is written at quit.
    block();
    delegate.threads().editThread(QStringLiteral("plan"), [](WorkThread& t) { t.title = QStringLiteral("Plan B"); });
    EXPECT_FALSE(delegate.threads().save());
    unblock();
    rig.delegate.reset();
    const QList<WorkThread> stored = ThreadStore::decode(readFile(file));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().title, QStringLiteral("Plan B"));
    EXPECT_EQ(stored.first().notes.size(), 1);
    unsavedNoteText().clear();
}
