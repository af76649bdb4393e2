#!/usr/bin/env bash
# Builds python3-zelm-shaft_<version>_<arch>.deb beside the zelm-shaft package: the module and its
# type stubs as `cmake --install --component python` puts them under /usr, the copyright and a
# changelog, Depends from dpkg-shlibdeps plus the Python the module was built for, NumPy and the
# zelm-shaft package (its settings, texts and material files).
# Usage: debian-package.sh BUILD_DIR OUT_DIR VERSION PYTHON_MAJOR.MINOR SOURCE_DIR
set -euo pipefail
build=$1 out=$2 version=$3 python=$4 source=$5
# The maintainer of the zelm-shaft package.
maintainer=$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=python3-zelm-shaft
arch=$(dpkg --print-architecture)
mkdir -p "$out"
stage=$(mktemp -d "$out/stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage/root" cmake --install "$build" --component python --prefix /usr >/dev/null
module=$(find "$stage/root/usr/lib/python3/dist-packages" -name 'zelm_shaft*.so')
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$module"
chmod 0644 "$module"

docs="$stage/root/usr/share/doc/$package"
mkdir -p "$docs"
install -m 0644 "$source/data/debian/copyright" "$docs/copyright"
{
    echo "$package ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version of the ZELM Shaft Python module."
    echo
    echo " -- $maintainer  $(date -u -R ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})"
} | gzip -9n >"$docs/changelog.gz"
chmod 0644 "$docs/changelog.gz"

# dpkg-shlibdeps reads the package's name from a control file of a source tree.
mkdir -p "$stage/src/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/src/debian/control"
shlibs=$(cd "$stage/src" && dpkg-shlibdeps -O --ignore-missing-info -e"$module" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
next=${python%.*}.$((${python#*.} + 1))

mkdir -p "$stage/root/DEBIAN"
cat >"$stage/root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage/root" | cut -f1)
Depends: ${shlibs:+$shlibs, }python3 (>= $python), python3 (<< $next), python3-numpy, zelm-shaft (= $version)
Suggests: python3-distributed, python3-pandas, python3-matplotlib
Section: python
Priority: optional
Description: Python module of ZELM Shaft: stepped shafts calculated from Python
 zelm_shaft reads and builds shaft designs, calculates them on two bearings
 (reactions, slopes, deflections, stresses, the per-millimetre tables as NumPy
 arrays), runs the strength, critical speed, bearing slope, fatigue and
 bearing life checks, writes the calculation report and builds the part as a
 STEP file, with the same numbers as the zelm-shaft command line.
 The calculation releases the GIL, so threads and dask.distributed workers
 calculate many designs side by side.
CONTROL
dpkg-deb --root-owner-group -Zxz --build "$stage/root" "$out/${package}_${version}_${arch}.deb" >/dev/null
echo "$out/${package}_${version}_${arch}.deb"
