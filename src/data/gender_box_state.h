// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// A gender box's state as the drill counts it: the check box values of the original trainer.
enum class GenderBoxState : quint8 { Clear = 0, Ticked = 1, Greyed = 2 };
