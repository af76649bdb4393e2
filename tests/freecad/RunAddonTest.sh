#!/usr/bin/env bash
# Runs AddonTest.py in freecadcmd: ZELM_PROGRAM SOURCE_DIR BINARY_DIR [DESIGNER]. Exit 77
# (skipped) when FreeCAD is not installed.
set -euo pipefail
program=$1 source=$2 binary=$3 designer=${4:-}
freecadcmd=$(command -v freecadcmd || command -v FreeCADCmd || true)
if [ -z "$freecadcmd" ]; then
  echo "skipped: freecadcmd is not installed (scripts/install-deps installs freecad-python3)"
  exit 77
fi
work=$(mktemp -d "$binary/tests/freecad-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
# FreeCAD keeps its user settings in a home of the test's own; the add-on comes from the source
# tree, the programs and their settings from the build.
export HOME="$work/home" FREECAD_USER_HOME="$work/home"
export ZELM_SETTINGS="$binary/data/ZELM.conf" ZELM_SHAFT_PROGRAM="$program"
export ZELM_SHAFT_TRANSLATIONS="$binary/freecad/translations"
export ZELM_SHAFT_ADDON="$source/freecad/ZelmShaft" ZELM_TEST_SOURCE="$source/tests/freecad"
export ZELM_TEST_WORK="$work" ZELM_TEST_DESIGNER="$designer" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
# The programs' sanitizer reports leaks of their own; FreeCAD's Python is not built with it.
export ASAN_OPTIONS=detect_leaks=0
"$freecadcmd" "$source/tests/freecad/AddonTest.py" > "$work/log" 2>&1 || true
cat "$work/log"
grep -q '^ADDON TESTS PASSED$' "$work/log"
