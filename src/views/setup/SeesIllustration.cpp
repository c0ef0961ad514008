#include "views/setup/SeesIllustration.h"

#include <QVariantMap>

#include <array>

namespace vesk {

SeesIllustration::SeesIllustration(QObject* parent)
    : QObject(parent)
{
}

QVariantList SeesIllustration::columns()
{
    const auto column = [](const char* heading, const char* description, const char* window) {
        return QVariantMap{{QStringLiteral("heading"), QString::fromUtf8(heading)},
                           {QStringLiteral("description"), QString::fromUtf8(description)},
                           {QStringLiteral("window"), QString::fromUtf8(window)}};
    };
    return {
        column("In your browser", "The name and address of the tab in front.", "browser"),
        column("In your apps", "The name of the file you have open.", "app"),
        column("Never",
               "What is inside pages, files, emails and chats. Passwords. Private windows, except in browsers "
               "that do not mark them: pause Vesk there.",
               "never"),
    };
}

int SeesIllustration::lineWidth(int line)
{
    static constexpr std::array<int, 5> widths{88, 64, 76, 50, 70};
    const int at = ((line % 5) + 5) % 5;
    return widths[static_cast<size_t>(at)];
}

} // namespace vesk
