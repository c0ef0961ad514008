#include "design/Icon.h"

namespace vesk::icons {

namespace {

const QStringList& names()
{
    static const QStringList list{QStringLiteral("accessibility"), QStringLiteral("account"), QStringLiteral("add"),
        QStringLiteral("arrowDown"), QStringLiteral("back"), QStringLiteral("check"), QStringLiteral("close"),
        QStringLiteral("coffee"), QStringLiteral("done"), QStringLiteral("down"), QStringLiteral("export"),
        QStringLiteral("fine"), QStringLiteral("folder"), QStringLiteral("github"), QStringLiteral("heavy"),
        QStringLiteral("history"), QStringLiteral("home"), QStringLiteral("info"), QStringLiteral("keyboard"),
        QStringLiteral("mac"), QStringLiteral("mail"), QStringLiteral("mic"), QStringLiteral("moon"),
        QStringLiteral("next"), QStringLiteral("note"), QStringLiteral("notes"), QStringLiteral("open"),
        QStringLiteral("pause"), QStringLiteral("pickup"), QStringLiteral("privacy"), QStringLiteral("reflect"),
        QStringLiteral("rename"), QStringLiteral("right"), QStringLiteral("server"), QStringLiteral("settings"),
        QStringLiteral("share"), QStringLiteral("skipped"), QStringLiteral("sorting"), QStringLiteral("sun"),
        QStringLiteral("sunrise"), QStringLiteral("sunset"), QStringLiteral("swap"), QStringLiteral("trash"),
        QStringLiteral("warning")};
    return list;
}

} // namespace

const QList<Icon>& all()
{
    static const QList<Icon> list = [] {
        QList<Icon> out;
        for (int i = 0; i <= int(Icon::warning); ++i)
            out.append(Icon(i));
        return out;
    }();
    return list;
}

QString caseName(Icon icon)
{
    return names().value(int(icon));
}

QString rawValue(Icon icon)
{
    if (icon == Icon::arrowDown)
        return QStringLiteral("icon-arrow-down");
    return QStringLiteral("icon-") + caseName(icon);
}

std::optional<Icon> fromRawValue(QStringView raw)
{
    for (Icon icon : all())
        if (rawValue(icon) == raw)
            return icon;
    return std::nullopt;
}

std::optional<Icon> fromCaseName(QStringView name)
{
    const qsizetype i = names().indexOf(name.toString());
    if (i < 0)
        return std::nullopt;
    return Icon(i);
}

QString resourcePath(Icon icon)
{
    return QStringLiteral(":/vesk/icons/") + rawValue(icon) + QStringLiteral(".svg");
}

} // namespace vesk::icons
