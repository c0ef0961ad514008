#pragma once

// Items by object name in a Qt Quick tree, for tests that drive a view.
#include <QQuickItem>

namespace vesk::test {

// The first item of this object name under root, itself included, in the visual tree
// (delegates of repeaters and loaded items hang there only), breadth first.
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem* item = todo.takeFirst();
        if (item && item->objectName() == name)
            return item;
        if (item)
            todo.append(item->childItems());
    }
    return nullptr;
}

} // namespace vesk::test
