#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Root may write to read-only files and folders, so run as root (as CI does) the score log's
# permission cases skip themselves. This runs them again as the unprivileged user nobody.
# Exit 77 (skipped) when that cannot be done here.
set -euo pipefail
tests=${1:?path of scorelog_tests}

if ((EUID != 0)); then
    echo "skipped: not root, so the permission cases ran in scorelog_tests already"
    exit 77
fi
if ! command -v setpriv >/dev/null; then
    echo "skipped: setpriv (util-linux) is missing"
    exit 77
fi
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$tests"; then
    echo "skipped: the user nobody cannot run $tests (a folder on its way is closed to others)"
    exit 77
fi
# The test binary lists the cases it skips as root.
exec "${as_nobody[@]}" env HOME=/tmp TMPDIR=/tmp QT_QPA_PLATFORM=offscreen "$tests" \
    --gtest_filter='ScoreLogFile.AReadOnlyFileKeepsItsBytesAndTheFailureNamesIt:ScoreLogFailure.*'
