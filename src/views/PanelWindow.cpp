#include "views/PanelWindow.h"

#include "design/Theme.h"

#include <QQuickItem>

namespace vesk {

PanelWindow::PanelWindow(QQmlEngine& engine, bool translucent)
    : QQuickView(&engine, nullptr)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setResizeMode(QQuickView::SizeRootObjectToView);
    if (translucent) {
        QSurfaceFormat format = this->format();
        format.setAlphaBufferSize(8);
        setFormat(format);
        setColor(Qt::transparent);
        return;
    }
    // Without a compositor the window is opaque: in the theme's surface colour.
    setColor(Qt::white);
    if (Theme* theme = Theme::instance()) {
        setColor(theme->surface());
        connect(theme, &Theme::changed, this, [this, theme] { setColor(theme->surface()); });
    }
}

bool PanelWindow::host(const QUrl& source, const QVariantMap& properties)
{
    setInitialProperties(properties);
    setSource(source);
    return rootObject() != nullptr;
}

void PanelWindow::update(const QVariantMap& properties)
{
    QQuickItem* root = rootObject();
    if (!root)
        return;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        root->setProperty(it.key().toUtf8().constData(), it.value());
}

void PanelWindow::release()
{
    setSource(QUrl());
}

QSizeF PanelWindow::fittingSize() const
{
    const QQuickItem* root = rootObject();
    if (!root)
        return {};
    return QSizeF(root->implicitWidth(), root->implicitHeight());
}

} // namespace vesk
