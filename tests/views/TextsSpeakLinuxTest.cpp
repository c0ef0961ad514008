#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

// Every text the program shows or logs is written in its sources as a string literal, in
// C++ or in QML. On this desktop none of them may name a thing only a Mac has: this test
// reads every literal under src/ and fails on such a word, wherever a new text puts it.

namespace {

struct Literal {
    int line = 0;
    QString text;
};

bool isIdentifierCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The string literals of a C++, QML or JavaScript source, comments left out. Literals
// with only spaces or comments between them are read as one text, as the compiler joins
// them. Character literals are skipped; a quote inside a number is a digit separator.
QList<Literal> literals(const QString& source)
{
    QList<Literal> out;
    bool joinNext = false;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = source.size();
    const QStringView view(source);
    const auto advanceTo = [&](qsizetype end) {
        line += int(view.mid(i, end - i).count(u'\n'));
        i = end;
    };
    while (i < n) {
        const QChar c = source[i];
        if (view.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = source.indexOf(u'\n', i);
            advanceTo(end < 0 ? n : end);
            continue;
        }
        if (view.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            advanceTo(end < 0 ? n : end + 2);
            continue;
        }
        if (c == u'\'') {
            // A digit separator when the word before the quote starts with a digit (1'000).
            qsizetype start = i;
            while (start > 0 && isIdentifierCharacter(source[start - 1]))
                --start;
            if (start < i && source[start].isDigit()) {
                ++i;
                continue;
            }
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            const int startLine = line;
            QString text;
            qsizetype end = i + 1;
            if (c == u'"' && i > 0 && source[i - 1] == u'R') {
                // A raw string: R"delimiter( ... )delimiter"
                const qsizetype open = source.indexOf(u'(', i + 1);
                const QString close = u')' + source.mid(i + 1, open - i - 1) + u'"';
                const qsizetype stop = source.indexOf(close, open + 1);
                text = source.mid(open + 1, (stop < 0 ? n : stop) - open - 1);
                end = stop < 0 ? n : stop + close.size();
            } else {
                while (end < n && source[end] != c && !(c != u'`' && source[end] == u'\n')) {
                    if (source[end] == u'\\' && end + 1 < n) {
                        text += source.mid(end, 2);
                        end += 2;
                        continue;
                    }
                    text += source[end++];
                }
                end = std::min(end + 1, n);
            }
            advanceTo(end);
            if (c == u'\'' && text.size() <= 2)
                continue; // a character, not a text
            if (joinNext && !out.isEmpty())
                out.last().text += text;
            else
                out.append({startLine, text});
            joinNext = true;
            continue;
        }
        if (!c.isSpace())
            joinNext = false;
        if (c == u'\n')
            ++line;
        ++i;
    }
    return out;
}

// The words of the Mac's own things, as a text would name them, and its keys by their
// Mac names (a Linux keyboard's caps say Ctrl, Alt and Super).
const QRegularExpression& macWords()
{
    static const QRegularExpression words(QStringLiteral(
        R"(\b(macOS|Macs?|menu\s+bar|System\s+Settings|Finder|Safari|App\s+Store|VoiceOver|Keychain|)"
        R"(Control(\s+or)?\s+Option|Command\s+(key|with))\b)"));
    return words;
}

// Application ids such as "com.apple.Safari" are data that the tables match against, not
// texts anybody reads.
bool isApplicationID(const QString& text)
{
    static const QRegularExpression id(QStringLiteral(R"(^[A-Za-z0-9-]+(\.[A-Za-z0-9_-]+)+$)"));
    return id.match(text).hasMatch();
}

// Files whose literals are data rather than texts: the browser names that a window title
// ends with, which are cut off before the title is kept.
const QStringList kDataFiles{QStringLiteral("seeing/FrontWindow.cpp")};

QStringList macWordsIn(const QString& source)
{
    QStringList found;
    for (const Literal& literal : literals(source)) {
        const auto match = macWords().match(literal.text);
        if (match.hasMatch() && !isApplicationID(literal.text))
            found << QStringLiteral("%1: \"%2\" in \"%3\"").arg(literal.line).arg(match.captured(), literal.text);
    }
    return found;
}

} // namespace

TEST(TextsSpeakLinux, TheReaderFindsTextsAndNothingElse)
{
    const struct {
        const char* name;
        QString source;
        QStringList found;
    } cases[] = {
        {"a C++ text", QStringLiteral(R"(f(QStringLiteral("Sign out of this Mac"));)"),
         {QStringLiteral("1: \"Mac\" in \"Sign out of this Mac\"")}},
        {"a QML text", QStringLiteral("Item {\n    text: 'Open it from the menu bar'\n}"),
         {QStringLiteral("2: \"menu bar\" in \"Open it from the menu bar\"")}},
        {"a text across two literals", QStringLiteral("f(\"Open System \"\n  /* two */ \"Settings\");"),
         {QStringLiteral("1: \"System Settings\" in \"Open System Settings\"")}},
        {"a raw text", QStringLiteral("auto s = R\"J(a \"quoted\" Safari)J\";"),
         {QStringLiteral("1: \"Safari\" in \"a \"quoted\" Safari\"")}},
        {"comments", QStringLiteral("// on a Mac\n/* macOS \"Finder\" */ int x; // \"Macs\""), {}},
        {"words inside other words", QStringLiteral(R"(f("Machine", "macs", "thisMacTitle", "Macsimum");)"), {}},
        {"application ids", QStringLiteral(R"(f("com.apple.Safari", "com.readdle.smartemail-Mac");)"), {}},
        {"Mac key names", QStringLiteral(R"(f("Add Control or Option to the key.", "Back to Control Option Space");)"),
         {QStringLiteral("1: \"Control or Option\" in \"Add Control or Option to the key.\""),
          QStringLiteral("1: \"Control Option\" in \"Back to Control Option Space\"")}},
        {"characters and digit separators",
         QStringLiteral("f(u'\"', '\\'', 1'000'000, \"Mac\");"), {QStringLiteral("1: \"Mac\" in \"Mac\"")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macWordsIn(c.source), c.found) << c.name;
}

TEST(TextsSpeakLinux, NoTextOfTheProgramNamesAMacOnlyThing)
{
    const QDir src(QStringLiteral(VESK_SOURCE_DIR));
    ASSERT_TRUE(src.exists()) << VESK_SOURCE_DIR;
    QStringList problems;
    int files = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml"),
                                 QStringLiteral("*.js")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = src.relativeFilePath(path);
        if (kDataFiles.contains(relative))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        ++files;
        for (const QString& found : macWordsIn(QString::fromUtf8(file.readAll())))
            problems << relative + QLatin1Char(':') + found;
    }
    // The whole tree was read, not a folder that happened to be empty.
    EXPECT_GT(files, 300);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}
