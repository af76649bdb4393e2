#!/usr/bin/env bash
# The python3-zelm-shaft package: its name, contents and dependencies, Debian's own checks, and
# the module imported from the unpacked package.
# Usage: PackageTest.sh BUILD_DIR SOURCE_DIR VERSION PYTHON_MAJOR.MINOR PYTHON
set -euo pipefail
build=$1 source=$2 version=$3 python=$4 interpreter=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"
deb=$(bash "$source/python/debian-package.sh" "$build" "$work/package" "$version" "$python" "$source")
[ "$(basename "$deb")" = "python3-zelm-shaft_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $deb"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents.txt"
for file in /usr/share/doc/python3-zelm-shaft/copyright /usr/lib/python3/dist-packages/zelm_shaft.pyi; do
    grep -qx "$file" "$work/contents.txt" || fail "the package lacks $file"
done
grep -q '^/usr/lib/python3/dist-packages/zelm_shaft\.cpython-.*\.so$' "$work/contents.txt" || fail "no module"
if grep -v -e '^/usr/' -e '^/$' "$work/contents.txt"; then
    fail "the package installs outside /usr"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in "zelm-shaft (= $version)" "python3-numpy" "python3 (>= $python)" "libstdc++6"; do
    [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/root"
# Run from $work: "python -c" looks in the working folder first, which may hold the built module.
cd "$work"
PYTHONPATH="$work/root/usr/lib/python3/dist-packages" "$interpreter" -c '
import sys, zelm_shaft
assert zelm_shaft.__file__.startswith(sys.argv[1]), zelm_shaft.__file__
print(zelm_shaft.__version__)' "$work/root" | grep -qx "$version" || fail "the unpacked module does not import"
echo "python3-zelm-shaft: OK"
