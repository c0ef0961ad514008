// rules.json and answers.json that cannot be decoded are moved aside before anything
// replaces them; a file that cannot be moved is never overwritten.
#include "DayDataSupport.h"
#include "model/AnswerBook.h"
#include "model/FileHelpers.h"
#include "model/RuleBook.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

struct Store {
    const char* file;
    const char* asidePattern;
    // Opens the store, checks that it started empty, changes it and saves.
    std::function<bool(Runtime&)> openAndWrite;
};

const Store kStores[] = {
    {"rules.json", "rules.unreadable-*.json",
     [](Runtime& rt) {
         RuleBook book(rt);
         const bool empty = book.rules().isEmpty();
         Sighting s;
         s.app = "Browser";
         s.bundleID = "com.google.Chrome";
         s.url = "x.example";
         book.setRule(s, QStringLiteral("t"), true);
         return empty;
     }},
    {"answers.json", "answers.unreadable-*.json",
     [](Runtime& rt) {
         AnswerBook book(rt);
         const bool empty = book.answers().isEmpty();
         AnswerBook::Answer a;
         a.match = threadMatch("t");
         a.at = rt.now();
         a.threads = "v2||closed:";
         book.store("k", a);
         return empty;
     }},
};

} // namespace

TEST(UnreadableStores, AreSetAsideLoggedAndStartEmpty)
{
    const char* bad[] = {"{broken", "[{\"at\":\"2026-05-20T07:00:00.5Z\"}]",
                         "{\"k\":{\"match\":{},\"at\":\"2026-05-20T07:00:00.250Z\",\"threads\":\"v2||closed:\"}}"};
    for (const Store& store : kStores) {
        for (const char* content : bad) {
            TestRuntime t(local(2026, 5, 20, 10, 0));
            const QString path = t.rt().dataPath(store.file);
            writeFile(path, content);
            EXPECT_TRUE(store.openAndWrite(t.rt())) << store.file << ": " << content;
            const auto aside = QDir(t.rt().dataDirectory()).entryList({store.asidePattern});
            ASSERT_EQ(aside.size(), 1) << store.file << ": " << content;
            EXPECT_EQ(readFile(t.rt().dataPath(aside[0])), content);
            EXPECT_NE(readFile(path), content);
            t.flush();
            EXPECT_TRUE(readFile(t.rt().dataPath("debug.log")).contains(store.file));
        }
    }
}

TEST(UnreadableStores, ThatCannotBeMovedAreNeverOverwritten)
{
    for (const Store& store : kStores) {
        TestRuntime t(local(2026, 5, 20, 10, 0, 5));
        const QString path = t.rt().dataPath(store.file);
        writeFile(path, "{broken");
        // The set-aside name is taken, so the move fails.
        const QString blocker = setAsideName(path, "2026-05-20-100005");
        writeFile(blocker, "older copy");
        store.openAndWrite(t.rt());
        EXPECT_EQ(readFile(path), "{broken") << store.file;
        EXPECT_EQ(readFile(blocker), "older copy") << store.file;
    }
}
