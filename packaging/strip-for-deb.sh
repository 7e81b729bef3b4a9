#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The strip CPack runs on the package's programs: as Debian's dh_strip does, also drop the
# compiler's .comment and .note sections, which only name the tool chain.
exec strip --remove-section=.comment --remove-section=.note "$@"
