#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons from the two drawings (rsvg-convert from librsvg2-bin): 16 px from the
# drawing made for that size, the larger ones from the full icon.
set -eu
cd "$(dirname "$0")"
rsvg-convert -w 16 -h 16 beugungstraining-16.svg -o beugungstraining-16.png
for size in 32 48 128; do
    rsvg-convert -w "$size" -h "$size" ../beugungstraining.svg -o "beugungstraining-$size.png"
done
