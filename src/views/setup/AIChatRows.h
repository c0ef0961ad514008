#pragma once

#include "seeing/AppLists.h"
#include "seeing/NameReader.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vesk {

class AppCatalog;
class SeeingLayer;

// The rows of AI chat desktop apps: each app with "Show the name" until a name reader
// is taught for it, then a line saying what the reader reads. Follows the seeing
// layer's readers and last names live; keeps no state of its own.
class AIChatRows : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* seeing READ seeingObject WRITE setSeeingObject NOTIFY seeingChanged)
    // Each app as a map {bundleID, name}, in the order shown.
    Q_PROPERTY(QVariantList apps READ apps WRITE setApps NOTIFY appsChanged)
    // Each row as a map {bundleID, name, taught, reads}, in the order of `apps`.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit AIChatRows(QObject* parent = nullptr);

    // The AI chat apps that are installed here, in the fixed table's order.
    static QList<ChatApp> aiChatApps(const AppCatalog& catalog);
    // The same as maps {bundleID, name}, the form the rows take.
    static QVariantList appsValue(const QList<ChatApp>& apps);

    // The line under a taught app's name: the chat name read in this run, else the
    // name read when the reader was taught, else a general line.
    static QString readsText(const std::optional<QString>& lastName, const NameReader& reader);

    QObject* seeingObject() const;
    void setSeeingObject(QObject* seeing);
    void setSeeing(SeeingLayer* seeing);
    QVariantList apps() const { return m_apps; }
    void setApps(const QVariantList& apps);
    QVariantList rows() const;

signals:
    void seeingChanged();
    void appsChanged();
    void rowsChanged();

private:
    QPointer<SeeingLayer> m_seeing;
    QVariantList m_apps;
};

} // namespace vesk
