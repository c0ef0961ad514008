#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQuickItem;
class QWindow;

namespace vesk {

class TabFixer;
class ViewEnvironmentAttached;

// The values a hosting window hands to every view it shows:
// - `inCard`: the view is inside a card panel, so lists fold and unfold at once;
// - `tabFixer`: trail rows may move a tab to another thread (the Home window only).
// A window has at most one environment, a child object made on first use. Views read
// it in QML through the attached properties `ViewEnvironment.inCard` and
// `ViewEnvironment.tabFixer`, which follow the item into whatever window shows it.
class ViewEnvironment final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inCard READ inCard WRITE setInCard NOTIFY changed)
    Q_PROPERTY(QObject* tabFixer READ tabFixerObject NOTIFY changed)
    QML_ATTACHED(ViewEnvironmentAttached)

public:
    explicit ViewEnvironment(QObject* parent = nullptr);

    // The window's environment, made when it has none yet.
    static ViewEnvironment& of(QWindow& window);
    // The window's environment, or none (the defaults hold then).
    static ViewEnvironment* find(const QWindow* window);

    bool inCard() const { return m_inCard; }
    void setInCard(bool inCard);
    TabFixer* tabFixer() const;
    void setTabFixer(TabFixer* fixer);

    static ViewEnvironmentAttached* qmlAttachedProperties(QObject* object);

signals:
    void changed();

private:
    QObject* tabFixerObject() const;

    bool m_inCard = false;
    QPointer<TabFixer> m_tabFixer;
};

// The environment as one item sees it: the values of the window that shows the item,
// the defaults while it is in none.
class ViewEnvironmentAttached final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inCard READ inCard NOTIFY changed)
    Q_PROPERTY(QObject* tabFixer READ tabFixer NOTIFY changed)

public:
    explicit ViewEnvironmentAttached(QObject* object);

    bool inCard() const;
    QObject* tabFixer() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QPointer<QQuickItem> m_item;
    QPointer<ViewEnvironment> m_environment;
    QPointer<QWindow> m_watched;
    QMetaObject::Connection m_link;
};

} // namespace vesk
