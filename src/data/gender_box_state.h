// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace beugung {

// The state of one gender box as the check reads it. Clear: not ticked. Ticked: the pupil gives
// that gender. Greyed: a check box's third, "partially checked" state; neither the drill nor the
// keys set it, and the check takes it for neither, so a greyed box always makes the genders wrong.
enum class GenderBoxState : quint8 { Clear = 0, Ticked = 1, Greyed = 2 };

} // namespace beugung
