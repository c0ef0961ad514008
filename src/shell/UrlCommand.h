#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The "tolm:" addresses the program answers: how a command is named, which ones
// every run honours, and how an address is written to the debug log.
namespace UrlCommand {

// The five commands honoured outside a test copy.
const QStringList& publicCommands();
bool isPublic(const QString& name);

// The address's host; without a host, its path with every leading and trailing "/"
// removed. Case is kept.
QString name(const QString& address);

// The address as the debug log may carry it: without its query and fragment, where
// sign-in codes and states would travel.
QString loggable(const QString& address);

// A test-copy command text as an address: "tolm://" and the text unchanged; nothing
// when that is no valid address (for example when the text holds a space).
std::optional<QString> fromTestCopyText(const QString& text);

// The ids of the program's font sets (the design system's sets, in their order).
const QStringList& fontSetIds();

// The font set a "font" command asks for: the first "set" item of its query when it
// names one of the program's font sets, else "default".
QString fontSet(const QString& address);

// Whether a launch argument is an address of the program's own scheme.
bool isOwnScheme(const QString& argument);

} // namespace UrlCommand
} // namespace vesk
