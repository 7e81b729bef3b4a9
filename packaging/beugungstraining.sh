#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the trainer installed in ../lib/beugungstraining: its folder holds the course, the
# dialog opens there and Bilanz.txt is written there.
here=$(dirname -- "$(readlink -f -- "$0")")
exec "$here/../lib/beugungstraining/beugungstraining" "$@"
