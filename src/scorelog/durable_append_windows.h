// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

namespace beugung {

// What the Windows half of appendDurably reports in AppendFailure beside the system's own error
// codes (which `error` holds there, from GetLastError()).
namespace windows_append {

// `fileType` for a device or pipe name (what GetFileType does not call a disk file).
constexpr mode_t notADiskFile = 0020000;

} // namespace windows_append

} // namespace beugung
