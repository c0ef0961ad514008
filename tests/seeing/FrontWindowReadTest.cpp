#include "platform/fake/FakeFrontWindowSource.h"
#include "seeing/FrontWindow.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct ReadCase {
    const char* name;
    std::optional<QString> appName;
    std::optional<QString> title;
    std::optional<QString> document;
    bool withReader;
    // expected
    std::optional<QString> readTitle;
    std::optional<QString> readDocument;
    bool consulted;
};

} // namespace

TEST(FrontWindowRead, TrimsTextsAndConsultsTheReaderOnlyForNamelessWindows)
{
    const auto s = [](const char* v) { return std::optional<QString>(QString::fromUtf8(v)); };
    const ReadCase cases[] = {
        {"plain", s("Mail"), s("  Inbox \n"), s(" file:///a.txt "), true, s("Inbox"), s("file:///a.txt"), false},
        {"blank title", s("Mail"), s(" \t\n"), s(""), true, std::nullopt, std::nullopt, true},
        {"no title", s("Mail"), std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, true},
        {"app name in other letters", s("Mail"), s("mail"), std::nullopt, true, s("mail"), std::nullopt, true},
        {"no reader given", s("Mail"), std::nullopt, std::nullopt, false, std::nullopt, std::nullopt, false},
        {"app without a name", s(""), s("Inbox"), std::nullopt, true, s("Inbox"), std::nullopt, false},
    };
    for (const ReadCase& c : cases) {
        FakeFrontWindowSource source;
        const RunningApp app{*c.appName, QStringLiteral("com.example.mail"), 42, 7};
        source.setWindow(42, c.title, c.document);
        int consulted = 0;
        const FrontWindow::InsideReader inside = [&](const NameReader&, const RunningApp& a) -> std::optional<QString> {
            ++consulted;
            EXPECT_EQ(a.pid, 42);
            return QStringLiteral("Chat with Bo");
        };
        const std::optional<NameReader> reader = c.withReader ? std::optional<NameReader>(NameReader{}) : std::nullopt;
        const auto reading = FrontWindow::read(source, app, true, reader, inside);
        EXPECT_EQ(reading.app, app) << c.name;
        EXPECT_EQ(reading.title, c.readTitle) << c.name;
        EXPECT_EQ(reading.document, c.readDocument) << c.name;
        EXPECT_EQ(consulted, c.consulted ? 1 : 0) << c.name;
        EXPECT_EQ(reading.inside, c.consulted ? s("Chat with Bo") : std::nullopt) << c.name;
    }
}

TEST(FrontWindowRead, WithoutPermissionNothingIsAsked)
{
    FakeFrontWindowSource source;
    source.setWindow(42, QStringLiteral("Inbox"), QStringLiteral("file:///a"));
    bool consulted = false;
    const auto reading = FrontWindow::read(source, RunningApp{QStringLiteral("Mail"), std::nullopt, 42, 0}, false, NameReader{},
                                           [&](const NameReader&, const RunningApp&) -> std::optional<QString> {
                                               consulted = true;
                                               return std::nullopt;
                                           });
    EXPECT_EQ(source.reads, 0);
    EXPECT_FALSE(consulted);
    EXPECT_FALSE(reading.title);
    EXPECT_FALSE(reading.document);
    EXPECT_FALSE(reading.inside);
}
