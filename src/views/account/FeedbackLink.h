#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

class Opener;

// The feedback link: one line that opens a feedback e-mail to the maker. There is none
// without a mail link (no support address in this build).
class FeedbackLink final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)

public:
    FeedbackLink(QUrl mail, Opener& opener, QObject* parent = nullptr);

    // The link for this mail address, or none without one.
    static FeedbackLink* make(const std::optional<QUrl>& mail, Opener& opener, QObject* parent = nullptr);

    static QString text() { return QStringLiteral("Send feedback"); }
    static QString help() { return QStringLiteral("Write to us by e-mail"); }
    const QUrl& mail() const { return m_mail; }

    // Hands the mail link to the desktop's mail program.
    Q_INVOKABLE void open();

private:
    QUrl m_mail;
    Opener& m_opener;
};

} // namespace vesk
