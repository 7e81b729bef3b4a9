// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

// What the Windows half of appendDurably reports in AppendFailure beside the system's own error
// codes (which `error` holds there, from GetLastError()).
namespace windows_append {

// `fileType` of a NotARegularFile failure for a symbolic link or junction that the user running
// the trainer does not own, or whose target they do not own. MinGW's mode_t knows no S_IFLNK;
// this is its POSIX value.
constexpr mode_t foreignLink = 0120000;
// `fileType` for a device or pipe name (what GetFileType does not call a disk file).
constexpr mode_t notADiskFile = 0020000;

// How long another program's hold on Bilanz.txt (its lock, or an open without sharing) is waited
// for, in short tries, before the row is given up with a message.
constexpr unsigned long busyWaitMilliseconds = 4000;

} // namespace windows_append
