#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vesk::test {

// The messages printed while it lives that contain `text` (our QML's warnings, binding
// loops), each still passed on to the handler before it. One at a time.
class CaughtMessages {
public:
    explicit CaughtMessages(QString text)
    {
        s_text = std::move(text);
        s_caught.clear();
        s_previous = qInstallMessageHandler(&CaughtMessages::take);
    }
    ~CaughtMessages() { qInstallMessageHandler(s_previous); }
    CaughtMessages(const CaughtMessages&) = delete;
    CaughtMessages& operator=(const CaughtMessages&) = delete;

    const QStringList& list() const { return s_caught; }
    std::string text() const { return s_caught.join(QLatin1Char('\n')).toStdString(); }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(s_text))
            s_caught.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QString s_text;
    static inline QStringList s_caught;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace vesk::test
