#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

// Everything the program itself keeps in its data folder, and its removal for "Delete
// everything". Only entries the program names are touched: its stores, the day-key
// files of seen/, days/ and api-log/ (each folder goes once empty), debug.log and the
// set-aside copies of unreadable stores. state.json, settings.json and any other file
// of the folder stay. A link is removed as a link and never followed.
namespace KeptFiles {

// Removes them from `folder`; returns the entries (relative to the folder) that exist
// but could not be removed. Missing entries are no failure.
QStringList remove(const QString& folder);

// Whether a file name is one of the program's set-aside copies.
bool isSetAsideCopy(const QString& name);

} // namespace KeptFiles

} // namespace vesk
