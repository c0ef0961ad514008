#pragma once

#include "model/Json.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class ClaudeClient;
class ThreadStore;

// "Describe my work": the user writes a few sentences about what they are on, the AI
// turns them into at most seven proposed threads, and the ticked ones become open
// threads at once. Holds the panel's editing state; every text and choice the panel
// shows is decided here. Main thread only.
class DescribeView final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool compact READ compact CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(bool working READ working NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool onlyFields READ onlyFields NOTIFY stateChanged)
    // The choosing part shows while there are proposals; else the writing part.
    Q_PROPERTY(bool choosing READ choosing NOTIFY proposalsChanged)

    // The writing part.
    Q_PROPERTY(bool showsTitle READ compactOff CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY textChanged)
    Q_PROPERTY(int boxHeight READ boxHeight CONSTANT)
    Q_PROPERTY(QString startTitle READ startTitle NOTIFY stateChanged)
    Q_PROPERTY(QString startKeys READ startKeys CONSTANT)
    Q_PROPERTY(bool canStart READ canStart NOTIFY canStartChanged)
    // "failed", "onlyFields" or "" (nothing shown).
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)

    // The choosing part.
    Q_PROPERTY(QString countLine READ countLine NOTIFY proposalsChanged)
    // One tile per proposal: {id, label}, both the proposal's title.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY proposalsChanged)
    Q_PROPERTY(QStringList picked READ pickedList NOTIFY pickedChanged)
    Q_PROPERTY(QString addTitle READ addTitle NOTIFY pickedChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY pickedChanged)
    Q_PROPERTY(QString againTitle READ againTitle CONSTANT)

public:
    // One proposed thread as the model returns it; identified by its title.
    struct Proposal {
        QString title;
        QList<QString> words;
        bool operator==(const Proposal&) const = default;
    };

    // What an answer came to.
    struct Reading {
        enum class Kind { failed, onlyFields, kept };
        Kind kind = Kind::failed;
        QList<Proposal> proposals; // kept: the first seven that are not vague
    };

    static constexpr const char* kPurpose = "describe";
    static constexpr const char* kModel = "claude-sonnet-5-5";
    static constexpr int kMaxTokens = 900;
    static constexpr int kMaxProposals = 7;
    static constexpr int kMinimumLength = 12;

    struct Links {
        ThreadStore* threads = nullptr;
        // The AI client the requests go through; none makes every request fail.
        std::shared_ptr<const ClaudeClient> client;
        bool compact = false;
        std::function<void()> onDone;
    };

    explicit DescribeView(Links links, QObject* parent = nullptr);
    ~DescribeView() override;

    // The system text of the request, built from the open threads' titles.
    static QString describePrompt(const QStringList& openTitles);
    // The body for the hosted route: the typed text and the open threads' titles.
    static OrderedJson describeBody(const QString& text, const QStringList& openTitles);
    // A thread id from a title: lower-cased, every run outside a-z and 0-9 made one
    // dash, dashes trimmed from both ends (empty when nothing is left).
    static QString slug(const QString& title);
    // The answer's proposals, or nothing when it does not decode.
    static std::optional<QList<Proposal>> decodeAnswer(const QString& answer);
    static Reading read(const QString& answer);
    // User-perceived characters, without the white space and line breaks at both ends.
    static int visibleLength(const QString& text);

    // Sends the text to the AI and reads its answer; the length is not checked here.
    QCoro::Task<void> start();
    // The second half of start(): applies the answer to the state.
    void readProposals(const QString& answer);
    // Turns the ticked proposals into open threads, clears the state and calls onDone.
    Q_INVOKABLE void createThreads();

    // The Start button and Ctrl+Return: starts a request when the text allows it.
    Q_INVOKABLE void requestStart();
    Q_INVOKABLE void toggle(const QString& id);
    // "Describe again": back to writing with the text kept.
    Q_INVOKABLE void describeAgain();

    bool compact() const { return m_links.compact; }
    bool compactOff() const { return !m_links.compact; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool working() const { return m_working; }
    bool failed() const { return m_failed; }
    bool onlyFields() const { return m_onlyFields; }
    bool choosing() const { return !m_proposals.isEmpty(); }
    const QList<Proposal>& proposals() const { return m_proposals; }
    const QSet<QString>& picked() const { return m_picked; }

    QString title() const;
    QString placeholder() const;
    bool showsPlaceholder() const { return m_text.isEmpty(); }
    int boxHeight() const { return m_links.compact ? 90 : 84; }
    QString startTitle() const;
    QString startKeys() const;
    bool canStart() const;
    QString status() const;
    QString statusText() const;
    QString countLine() const;
    QVariantList tiles() const;
    QStringList pickedList() const;
    QString addTitle() const;
    bool canAdd() const { return !m_picked.isEmpty(); }
    QString againTitle() const { return QStringLiteral("Describe again"); }
    // How many requests are under way (they outlive the view).
    int running() const { return *m_running; }

signals:
    void textChanged();
    void focusedChanged();
    void stateChanged();
    // The tiles are made anew only when the proposals change, not when one is ticked.
    void proposalsChanged();
    void pickedChanged();
    void canStartChanged();
    // The part the keyboard was in went: the keyboard, if it was in the place keyed
    // `from` ("describe" the whole view, "describeChoosing" the buttons under the tiles),
    // goes to the place keyed `to` ("describeTiles" the first tile, "describeEdit" the box).
    void keyboardMoves(const QString& from, const QStringList& to);

private:
    QStringList openTitles() const;
    void endRequest();

    Links m_links;
    QString m_text;
    bool m_focused = false;
    bool m_working = false;
    bool m_failed = false;
    bool m_onlyFields = false;
    QList<Proposal> m_proposals;
    QSet<QString> m_picked;
    std::shared_ptr<int> m_running = std::make_shared<int>(0);
};

} // namespace vesk
