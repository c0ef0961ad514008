#include "BrainFixture.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

struct BrainProperties : ::testing::Test, BrainFixture {};

QString text(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Views bind to the published fields, so each is a property whose notify signal fires
// when the field changes and whose value then reads as the new one.
TEST_F(BrainProperties, EveryPublishedFieldNotifiesItsChange)
{
    WorkThread old = makeThreadRecord(text("old"), text("Old"), text("closed"));
    old.closedAt = t.clock.now().addDays(-1);
    addThreads({makeThreadRecord(text("a"), text("Alpha")), makeThreadRecord(text("b"), text("Beta")), old});
    start();
    const Sighting w = editor(text("Plan.md"));

    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool(const QVariant&)> holds;
    };
    // In this order: each step builds on the state the steps before it left.
    const Case cases[] = {
        {"currentSighting", [&] { brain->see(w); }, [&](const QVariant& v) { return v.value<Sighting>() == w; }},
        {"current", [&] { brain->setCurrent(kindMatch(Match::Kind::unknown, text("none"))); },
         [](const QVariant& v) { return v.value<Match>().how == text("none"); }},
        {"savePoints", [&] { brain->applyAnswer(threadMatch(text("a"), Match::Label::confirmed, 1, text("rule")), w); },
         [](const QVariant& v) { return v.toInt() == 1; }},
        {"pulses", [&] { brain->applyAnswer(threadMatch(text("b"), Match::Label::confirmed, 1, text("rule")), w); },
         [](const QVariant& v) { return v.toInt() == 2; }},
        {"recent", [&] { brain->see(std::nullopt); },
         [](const QVariant& v) { return v.value<Brain::Recent>().threadID == text("b"); }},
        {"candidates",
         [&] {
             Candidate c;
             c.id = text("bundle|folder:org.example.Editor:deck");
             c.name = text("Deck");
             c.app = w.app;
             c.bundleID = w.bundleID;
             c.title = text("deck.key — deck");
             c.lastSeen = t.clock.now();
             brain->makeThread(c, false, false);
         },
         [](const QVariant& v) { return v.value<QList<Candidate>>().size() == 1; }},
        {"undoOffer", [&] { brain->offerUndo(text("Alpha is removed."), [] {}); },
         [](const QVariant& v) { return v.value<Brain::UndoOffer>().text == text("Alpha is removed."); }},
        {"reopened", [&] { brain->noteReopened(text("old")); },
         [](const QVariant& v) { return v.value<Brain::Reopened>().id == text("old"); }},
        {"stuck",
         [&] {
             brain->see(w);
             brain->setCurrent(kindMatch(Match::Kind::unknown, text("none")));
             t.clock.advance(901);
             idle.idle = 10;
             brain->refreshStuck();
         },
         [&](const QVariant& v) { return v.value<Brain::Stuck>() == Brain::Stuck::unplaced(*brain->currentSighting()); }},
        {"question", [&] { brain->setQuestion(Brain::Stuck::unplaced(w)); },
         [&](const QVariant& v) { return v.value<Brain::Stuck>() == Brain::Stuck::unplaced(w); }},
        {"pausedUntil", [&] { brain->pause(true); },
         [&](const QVariant& v) { return v.toDateTime() == t.clock.now().addSecs(3600); }},
        {"pausedSince", [&] { brain->unpause(); }, [](const QVariant& v) { return !v.toDateTime().isValid(); }},
    };

    const QMetaObject* meta = brain->metaObject();
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), int(std::size(cases))) << "a property without a case";
    for (const Case& c : cases) {
        const int index = meta->indexOfProperty(c.name);
        ASSERT_GE(index, 0) << c.name;
        const QMetaProperty property = meta->property(index);
        ASSERT_TRUE(property.hasNotifySignal()) << c.name;
        SignalCounter notices;
        notices.listen(brain.get(), property.notifySignal());
        c.change();
        EXPECT_GE(notices.count, 1) << c.name;
        EXPECT_TRUE(c.holds(property.read(brain.get()))) << c.name;
    }
    // An absent field reads as no value.
    brain->clearQuestion();
    EXPECT_FALSE(brain->property("question").isValid());
}
