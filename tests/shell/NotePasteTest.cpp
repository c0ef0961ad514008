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
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vesk;
using namespace vesk::test;

TEST(NotePaste, AParagraphLongerThanAFieldsUsualLimitIsSavedWhole)
{
    unsavedNoteText().clear();
    ShellRig rig;
    AppDelegate& delegate = rig.start();
    WorkThread plan;
    plan.id = QStringLiteral("plan");
    plan.title = QStringLiteral("Plan");
    WorkThread::Location place;
    place.app = QStringLiteral("Editor");
    place.bundleID = QStringLiteral("org.example.Editor");
    place.title = QStringLiteral("Plan");
    place.at = rig.t.clock.now().addSecs(-600);
    plan.lastLocation = place;
    plan.lastTouched = place.at;
    delegate.threads().setThreads({plan});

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

    // The log keeps the note's start and its length, not the whole paste.
    const QStringList lines = rig.lines();
    const auto commit = std::find_if(lines.cbegin(), lines.cend(),
                                     [](const QString& line) { return line.startsWith(QLatin1String("note commit ")); });
    ASSERT_NE(commit, lines.cend());
    EXPECT_EQ(*commit, QStringLiteral("note commit text=\"") + pasted.first(199) + QStringLiteral("\u2026\" length=")
                           + QString::number(pasted.size()) + QStringLiteral(" target=plan"));
    unsavedNoteText().clear();
}
