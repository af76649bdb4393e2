#!/usr/bin/env bash
# Runs GuiSmoke.py in FreeCAD under Xvfb: ZELM_PROGRAM SOURCE_DIR BINARY_DIR [SCREENSHOT.png].
# Exit 77 (skipped) when FreeCAD or Xvfb is not installed.
set -euo pipefail
program=$1 source=$2 binary=$3 screenshot=${4:-}
if ! command -v freecad >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "skipped: freecad or xvfb-run is not installed (scripts/install-deps installs freecad, xvfb, xauth)"
  exit 77
fi
work=$(mktemp -d "$binary/tests/freecad-gui.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/Mod"
# The add-on as a user installs it: in the Mod folder of FreeCAD's user data.
ln -s "$source/freecad/ZelmShaft" "$work/home/Mod/ZelmShaft"
export HOME="$work/home" FREECAD_USER_HOME="$work/home"
export ZELM_SETTINGS="$binary/data/ZELM.conf" ZELM_SHAFT_PROGRAM="$program"
export ZELM_SHAFT_TRANSLATIONS="$binary/freecad/translations"
export ZELM_TEST_SOURCE="$source/tests/freecad" ZELM_GUI_RESULT="$work/result"
export ZELM_GUI_SCREENSHOT="$screenshot" LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
# FreeCAD's start page is a web view, whose sandbox refuses to run as root (CI containers).
export QTWEBENGINE_DISABLE_SANDBOX=1
timeout 300 xvfb-run -a -s "-screen 0 1280x800x24" freecad "$source/tests/freecad/GuiSmoke.py" \
  >"$work/log" 2>&1 || true
if [ "$(cat "$work/result" 2>/dev/null)" != passed ]; then
  cat "$work/log" "$work/result" 2>/dev/null
  echo "the GUI smoke run failed"
  exit 1
fi
echo "FreeCAD loaded the workbench, New shaft put a shaft into the document, Edit shaft updated it"
