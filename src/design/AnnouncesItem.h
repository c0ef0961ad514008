#pragma once

#include <QQuickItem>
#include <QString>

namespace vesk {

// Says its text to a running screen reader as the text comes (the shown line it stands
// beside: a refusal, an error, a banner, a result), once: when it is made with a text,
// and each time the text turns to another line. A line that goes and comes back is said
// again. Draws nothing. QML's `Announces`.
class AnnouncesItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    explicit AnnouncesItem(QQuickItem* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);

signals:
    void textChanged();

protected:
    void componentComplete() override;

private:
    void sayWhenNew();

    QString m_text;
    QString m_said; // the line said last, or empty once the line went
};

} // namespace vesk
