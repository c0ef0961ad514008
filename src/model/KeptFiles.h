#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

// Everything the program itself keeps in its data folder, and its removal for "Delete
// everything". Only entries the program names are touched: its stores, the day-key
// files of seen/, days/ and api-log/ (each folder goes once empty), debug.log, the
// set-aside copies of unreadable stores and the copies a save cut short left behind.
// state.json, settings.json and any other file of the folder stay. A link is removed
// as a link and never followed; a day folder that links to a folder elsewhere holding
// the program's day files stays, link and all, and is named among what could not be
// removed (nothing outside the data folder is deleted).
namespace KeptFiles {

// Removes them from `folder`; returns the entries (relative to the folder) that exist
// but could not be removed. Missing entries are no failure.
QStringList remove(const QString& folder);

// Whether a file name is one of the program's set-aside copies.
bool isSetAsideCopy(const QString& name);

// A save writes "<file>.<random>.tmp" beside its file and renames it into place; one
// cut short (a kill, a power cut) leaves that whole copy behind. These remove the
// copies of the program's own files from `folder` at the start of a run: only plain
// files of exactly that form beside the stores (threads.json, state.json, rules.json,
// answers.json, settings.json, days/<day key>.json), or beside the logs (debug.log,
// seen/ and api-log/<day key>.jsonl), never a link nor anything in a linked folder.
// Stores are written on the main thread and logs on the logs queue: each part runs
// where its files are written, so it never takes a save that is under way. Return how
// many copies went.
int removeStoreTemporaries(const QString& folder);
int removeLogTemporaries(const QString& folder);

} // namespace KeptFiles

} // namespace vesk
