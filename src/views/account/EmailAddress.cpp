#include "views/account/EmailAddress.h"

#include <array>
#include <utility>

namespace vesk {

namespace {

// The common slips of the big mail domains: letters swapped, dropped or mistyped, and
// top-level parts cut short.
constexpr std::array<std::pair<const char*, const char*>, 10> kDomainTypos{{
    {"gmial.com", "gmail.com"},
    {"gamil.com", "gmail.com"},
    {"gmai.com", "gmail.com"},
    {"gmail.co", "gmail.com"},
    {"gmail.con", "gmail.com"},
    {"hotmial.com", "hotmail.com"},
    {"outlok.com", "outlook.com"},
    {"iclod.com", "icloud.com"},
    {"icloud.co", "icloud.com"},
    {"yaho.com", "yahoo.com"},
}};

// Spaces and tabs off both ends; line breaks stay.
QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::optional<QString> suggestEmail(const QString& typed)
{
    const QString t = trimmedBlanks(typed).toLower();
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    if (at < 0)
        return std::nullopt;
    const QString domain = t.mid(at + 1);
    for (const auto& [wrong, right] : kDomainTypos)
        if (domain == QLatin1String(wrong))
            return t.left(at) + QLatin1Char('@') + QLatin1String(right);
    return std::nullopt;
}

bool looksLikeEmail(const QString& typed)
{
    const QString t = trimmedBlanks(typed);
    if (t.count(QLatin1Char('@')) != 1)
        return false;
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    if (at == 0)
        return false;
    const QString domain = t.mid(at + 1);
    if (!domain.contains(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')))
        return false;
    return !t.contains(QLatin1Char(' '));
}

bool isGmailAddress(const QString& address) { return address.endsWith(QLatin1String("@gmail.com")); }

} // namespace vesk
