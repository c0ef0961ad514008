#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The [Desktop Entry] group of one .desktop file, as the freedesktop.org Desktop
// Entry format defines it: keys with optional [locale] suffixes, escaped string
// values and ";"-separated lists. Other groups (actions) are not kept.
class DesktopEntry {
public:
    // Nothing when the bytes hold no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(const QByteArray& bytes, const QString& id, const QString& path);
    static std::optional<DesktopEntry> load(const QString& path, const QString& id);

    // The desktop-file id, such as "org.gnome.TextEditor.desktop", and where it was read.
    const QString& id() const { return m_id; }
    const QString& path() const { return m_path; }
    // The id without its ".desktop" suffix.
    QString baseId() const;

    bool has(const QString& key) const { return m_values.contains(key); }
    // The unescaped string value (\s, \n, \t, \r, \\); empty when missing.
    QString string(const QString& key) const;
    // The value for the best matching locale ("de_DE.UTF-8@euro" tries de_DE@euro,
    // de_DE, de@euro, de), else the plain key.
    QString localized(const QString& key, const QString& locale) const;
    bool boolean(const QString& key) const;
    // A ";"-separated list ("\;" stands for a literal semicolon); empty items dropped.
    QStringList list(const QString& key) const;

    // Convenience for the keys every caller reads.
    QString type() const { return string(QStringLiteral("Type")); }

private:
    QString m_id;
    QString m_path;
    QHash<QString, QString> m_values; // raw values by key, locale suffix included
};

} // namespace vesk
