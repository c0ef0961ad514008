#include "shell/LaunchRequest.h"
#include "shell/UrlCommand.h"
#include "design/FontSet.h"

#include <gtest/gtest.h>

using namespace vesk;

TEST(UrlCommandName, HostElsePathKeepingCase)
{
    struct Case {
        const char* address;
        const char* name;
    };
    const Case cases[] = {
        {"tolm://home", "home"},
        {"tolm://Home", "Home"},
        {"tolm://settings/", "settings"},
        {"tolm://font?set=A", "font"},
        {"tolm:///note/", "note"},
        {"tolm:note", "note"},
        {"tolm:/evening//", "evening"},
        {"tolm://auth?code=abc&state=xyz", "auth"},
        {"tolm://user@resume:80/x", "resume"},
        {"tolm://", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlCommand::name(QString::fromUtf8(c.address)), QString::fromUtf8(c.name)) << c.address;
}

TEST(UrlCommandName, OnlyTheFiveArePublic)
{
    for (const char* n : {"resume", "home", "settings", "note", "evening"})
        EXPECT_TRUE(UrlCommand::isPublic(QString::fromLatin1(n))) << n;
    for (const char* n : {"Home", "which", "font", "auth", "", "close"})
        EXPECT_FALSE(UrlCommand::isPublic(QString::fromLatin1(n))) << n;
}

TEST(UrlCommandLog, NeverCarriesQueryFragmentOrUser)
{
    struct Case {
        const char* address;
        const char* logged;
    };
    const Case cases[] = {
        {"tolm://home", "tolm://home"},
        {"tolm://auth?code=123456&state=s", "tolm://auth"},
        {"tolm://font?set=A", "tolm://font"},
        {"tolm://note#code=1", "tolm://note"},
        {"tolm://me:secret@home/x?y", "tolm://home/x"},
        {"tolm://bad host?code=1", "tolm://bad host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlCommand::loggable(QString::fromUtf8(c.address)), QString::fromUtf8(c.logged)) << c.address;
}

TEST(UrlCommandTestCopy, TextBecomesAnAddressUnlessInvalid)
{
    EXPECT_EQ(UrlCommand::fromTestCopyText(QStringLiteral("font?set=C")), QStringLiteral("tolm://font?set=C"));
    EXPECT_EQ(UrlCommand::fromTestCopyText(QStringLiteral("which")), QStringLiteral("tolm://which"));
    EXPECT_FALSE(UrlCommand::fromTestCopyText(QStringLiteral("font set")));
    EXPECT_FALSE(UrlCommand::fromTestCopyText(QStringLiteral("home\nnote")));
}

TEST(UrlCommandFont, FirstSetItemWhenItNamesAFontSetElseDefault)
{
    struct Case {
        const char* address;
        const char* set;
    };
    const Case cases[] = {
        {"tolm://font?set=A", "A"},
        {"tolm://font?set=a", "default"},
        {"tolm://font", "default"},
        {"tolm://font?set=", "default"},
        {"tolm://font?x=1&set=C&set=B", "C"},
        {"tolm://font?set=Q&set=B", "default"},
        {"tolm://font?set", "default"},
        {"tolm://font?set=default", "default"},
        // Whatever else is asked for never reaches the stored preferences.
        {"tolm://font?set=../../../etc/passwd", "default"},
        {"tolm://font?set=A%0Ax", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlCommand::fontSet(QString::fromUtf8(c.address)), QString::fromUtf8(c.set)) << c.address;
}

TEST(UrlCommandFont, KnowsExactlyTheDesignSystemsSets)
{
    QStringList ids;
    for (const Design::FontSet& set : Design::fontSets())
        ids << set.id;
    EXPECT_EQ(UrlCommand::fontSetIds(), ids);
}

TEST(LaunchRequestTest, HowTheProgramWasStarted)
{
    struct Case {
        QStringList args;
        bool byHand;
        bool autostart;
        QStringList addresses;
    };
    const Case cases[] = {
        {{"vesk"}, true, false, {}},
        {{"vesk", "--autostart"}, false, true, {}},
        {{"vesk", "tolm://home"}, false, false, {"tolm://home"}},
        {{"vesk", "TOLM://note", "tolm:resume"}, false, false, {"TOLM://note", "tolm:resume"}},
        {{"vesk", "https://example.com", "-platform", "xcb"}, true, false, {}},
    };
    for (const auto& c : cases) {
        const auto r = LaunchRequest::fromArguments(c.args);
        EXPECT_EQ(r.byHand(), c.byHand) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.autostart, c.autostart) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.addresses, c.addresses) << c.args.join(' ').toStdString();
    }
}

TEST(LaunchRequestTest, TravelsAsLinesAndBack)
{
    const auto r = LaunchRequest::fromArguments(
        {"vesk", "tolm://home", "--testcopy", "font?set=A", "tolm://note"});
    const QStringList lines = r.toLines();
    const auto back = LaunchRequest::fromLines(lines);
    EXPECT_EQ(back.addresses, (QStringList{"tolm://home", "tolm://note"}));
    EXPECT_EQ(back.testCopyTexts, (QStringList{"font?set=A"}));
    // Nothing to do asks the running program to come forward.
    EXPECT_EQ(LaunchRequest::fromArguments({"vesk"}).toLines(), QStringList{"reopen"});
    // Lines that are no request, or addresses of another scheme, are dropped.
    const auto odd = LaunchRequest::fromLines({"open https://example.com", "rm -rf /", "open tolm://home"});
    EXPECT_EQ(odd.addresses, QStringList{"tolm://home"});
    EXPECT_TRUE(odd.testCopyTexts.isEmpty());
}
