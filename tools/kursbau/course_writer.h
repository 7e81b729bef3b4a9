// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_plan.h"

#include <QString>
#include <optional>
#include <system_error>

namespace beugung {

// Writes the index file `indexName` and the files of every set that got words into `folder`
// (created when missing), in code page 1252 with CR LF, the bundled course's layout. A file that
// exists and was not written by an earlier run (or was changed since), or that another index in
// the folder names, is never overwritten: then nothing is written and the German reason is
// returned. Every file is written first into a hidden folder beside its place and loaded from there
// by the trainer's own load; only a course that loads as planned, every word with its gender and
// its ten forms, is moved into place, so a failed write or a course the trainer would refuse leaves
// the folder as it was. The record of what was written is the file ".kursbau" in the folder.
std::optional<QString> writeCourse(const CoursePlan &plan, const QString &folder,
                                   const QString &indexName);

// Moves the file `from` to the name `to`, which must be free: a file or link there, also one that
// appears meanwhile, is never replaced; then `failure` is file_exists. False on any failure.
bool moveToFreeName(const QString &from, const QString &to, std::error_code &failure);

// The name of that record.
inline constexpr char16_t writtenFilesRecord[] = u".kursbau";

} // namespace beugung
