// The app delegate's part in teaching a window's name.
#include "shell/AppDelegate.h"

#include "model/Runtime.h"
#include "seeing/NameTeacher.h"
#include "seeing/SeeingLayer.h"
#include "seeing/TeachModel.h"
#include "shell/ViewMemory.h"
#include "design/Theme.h"
#include "views/setup/TeachOverlay.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace vesk {

void AppDelegate::installNameTeacher(AppWindows& windows, AppCatalog& catalog)
{
    // Other applications' windows can be pointed into only on X11 (XWayland windows
    // included when the session itself is X11).
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb")
        && !m_runtime.env().equals(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    m_teacher = std::make_unique<NameTeacher>(NameTeacher::Services{
        .runtime = m_runtime,
        .workspace = m_platform.workspace,
        .windows = windows,
        .catalog = catalog,
        .tree = m_platform.accessibility,
        .accessibilityQueue = m_platform.accessibilityQueue,
        .delays = m_platform.delays,
        .ownPid = QCoreApplication::applicationPid(),
        .overlayPossible = x11,
        .openPanel = [this](TeachModel& model) -> std::unique_ptr<TeachPanel> {
            // A view like the others: what was handed back at rest comes back first.
            if (m_viewMemory)
                m_viewMemory->viewComing();
            auto overlay = std::make_unique<TeachOverlay>(engine(), model, m_theme->translucentWindows());
            if (!overlay->open())
                return nullptr;
            return overlay;
        },
        .scaleFor = [](const QRectF&) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? screen->devicePixelRatio() : 1.0;
        },
    });
    m_teacher->save = [this](const QString& bundleID, const NameReader& reader) {
        auto readers = m_seeing->readers();
        readers.insert(bundleID, reader);
        m_seeing->setReaders(std::move(readers)); // writes settings.json
    };
    m_teacher->say = [this](const QString& text) { showToast(text); };
}

void AppDelegate::teachName(const QString& bundleID, const QString& name)
{
    if (m_teacher)
        m_teacher->teach(bundleID, name);
}

} // namespace vesk
