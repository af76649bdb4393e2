#!/usr/bin/env bash
# Installs the build the way a user or a packager does and checks what lands where, then runs the
# installed program on its installed data.
# Usage: InstallTest.sh tree|package|desktop BUILD_DIR SOURCE_DIR WITH_DESIGNER(0|1)
# CMAKE and CPACK name the tools in the environment, ZELM_VERSION the project version.
set -euo pipefail

mode=$1 build=$2 source=$3 designer=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/zelm-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The user's own settings of whoever runs the tests play no part.
export HOME=$work/home
unset XDG_CONFIG_HOME ZELM_SETTINGS
export LC_ALL=C
mkdir -p "$HOME"
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_files() { # ROOT FILE...
    local root=$1 file
    shift
    for file in "$@"; do
        [ -f "$root/$file" ] || fail "$root/$file is not installed"
    done
}

# The data every installation carries, relative to its prefix.
data_files=(
    share/zelm-shaft/resources/en/Shaft.drx share/zelm-shaft/resources/de/Shaft.drx
    share/zelm-shaft/resources/en/shafts/20.html share/zelm-shaft/resources/en/shafts/30.html
    share/zelm-shaft/resources/de/shafts/20.html share/zelm-shaft/resources/de/shafts/30.html
    share/zelm-shaft/templates/ZELM_Shaft.par
    share/zelm-shaft/materials/ZELMstd01.db share/zelm-shaft/materials/ZELMstd02.db
    share/zelm-shaft/materials/ZELMstd03.db share/zelm-shaft/materials/ZELMstd04.db
    share/man/man1/zelm-shaft.1.gz
    share/doc/zelm-shaft/copyright share/doc/zelm-shaft/changelog.gz
    share/freecad/Mod/ZelmShaft/Init.py share/freecad/Mod/ZelmShaft/InitGui.py
    share/freecad/Mod/ZelmShaft/ZelmShaftObject.py share/freecad/Mod/ZelmShaft/package.xml
    share/freecad/Mod/ZelmShaft/Resources/icons/ZelmShaft.svg
    share/freecad/Mod/ZelmShaft/Resources/translations/ZelmShaft_de.qm
)
program_files=(bin/zelm-shaft)
desktop_files=()
if [ "$designer" = 1 ]; then
    program_files+=(bin/zelm-shaft-designer share/man/man1/zelm-shaft-designer.1.gz)
    desktop_files=(share/applications/de.zelm.Shaft.desktop
                   share/icons/hicolor/scalable/apps/de.zelm.Shaft.svg
                   share/metainfo/de.zelm.Shaft.metainfo.xml)
fi

# Settings that name folders of the source or build tree would make an installation depend on them.
expect_no_tree_paths() { # SETTINGS_FILE
    local tree
    for tree in "$source" "$build" "$(realpath "$source")" "$(realpath "$build")"; do
        if grep -F -- "$tree" "$1"; then
            fail "$1 names a folder of the source or build tree ($tree)"
        fi
    done
}

expect_settings_for_prefix() { # SETTINGS_FILE PREFIX
    local key folder
    for key in DataPath:materials ParPath:templates ResourcePath:resources/en; do
        folder="$2/share/zelm-shaft/${key#*:}"
        grep -qx "${key%%:*}=$folder" "$1" || fail "$1 does not set ${key%%:*}=$folder"
    done
    grep -q '^DatabasePassword=.' "$1" || fail "$1 has no DatabasePassword"
}

# Runs the installed program ($1) on the default shaft and on every material table, with the
# settings the environment selects.
expect_installed_program_works() {
    local program=$1 standard
    "$program" default >shaft.txt
    "$program" calc shaft.txt >report.txt || fail "$program calc failed"
    [ -s report.txt ] || fail "$program calc wrote nothing"
    for standard in 1 2 3 4; do
        "$program" materials --standard "$standard" >materials.txt || fail "materials --standard $standard"
        [ "$(wc -l <materials.txt)" -ge 11 ] || fail "materials --standard $standard lists too few"
    done
}

expect_materials_refused() { # PROGRAM MESSAGE, with the settings the environment selects
    local status=0
    "$1" materials >materials.txt 2>error.txt || status=$?
    [ "$status" = 3 ] || fail "materials with ${ZELM_SETTINGS:-the found settings}: status $status, not 3"
    grep -q "$2" error.txt || fail "not the message '$2': $(cat error.txt)"
}

case $mode in
tree)
    # 1. A system installation, staged as a package build does: prefix /usr, settings in /etc.
    stage=$work/stage
    DESTDIR=$stage "$CMAKE" --install "$build" --prefix /usr >install.log || fail "$(cat install.log)"
    expect_files "$stage/usr" "${data_files[@]}" "${program_files[@]}" "${desktop_files[@]}"
    settings=$stage/etc/xdg/ZELM/ZELM.conf
    expect_files / "$settings"
    [ ! -e "$stage/usr/etc" ] || fail "a /usr installation wrote $stage/usr/etc"
    expect_no_tree_paths "$settings"
    expect_settings_for_prefix "$settings" /usr
    if grep -qF "$build/data" "$stage/usr/bin/zelm-shaft"; then
        fail "the installed program holds the build tree's data folder"
    fi
    # Both programs print the project's version.
    [ "$("$stage/usr/bin/zelm-shaft" --version)" = "zelm-shaft $ZELM_VERSION" ] || fail "zelm-shaft --version"
    if [ "$designer" = 1 ]; then
        [ "$(QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$stage/usr/bin/zelm-shaft-designer" --version)" = \
            "zelm-shaft-designer $ZELM_VERSION" ] || fail "zelm-shaft-designer --version"
    fi
    # The staged program is no build-tree program: with no settings of its own it reads none.
    expect_materials_refused "$stage/usr/bin/zelm-shaft" "texts of the installation cannot be read.*(none found"
    # The installed settings with their folders moved into the stage.
    sed "s#=/usr/#=$stage/usr/#" "$settings" >staged.conf
    ZELM_SETTINGS=$work/staged.conf expect_installed_program_works "$stage/usr/bin/zelm-shaft"

    # 2. An installation under its own prefix, run as installed: it finds its settings by itself,
    #    from any folder, and reads the data from the prefix.
    prefix=$work/opt/zelm-shaft
    "$CMAKE" --install "$build" --prefix "$prefix" >install.log || fail "$(cat install.log)"
    expect_files "$prefix" "${data_files[@]}" "${program_files[@]}" etc/xdg/ZELM/ZELM.conf
    settings=$prefix/etc/xdg/ZELM/ZELM.conf
    expect_no_tree_paths "$settings"
    expect_settings_for_prefix "$settings" "$prefix"
    expect_installed_program_works "$prefix/bin/zelm-shaft"
    ZELM_SETTINGS=$settings expect_installed_program_works "$prefix/bin/zelm-shaft"

    # The material files open with the installed password only.
    sed 's/^DatabasePassword=.*/DatabasePassword=not-the-password/' "$settings" >wrong.conf
    ZELM_SETTINGS=$work/wrong.conf expect_materials_refused "$prefix/bin/zelm-shaft" "material database cannot be opened"
    # A user's own settings come before the installation's.
    mkdir -p "$HOME/.config/ZELM"
    cp wrong.conf "$HOME/.config/ZELM/ZELM.conf"
    expect_materials_refused "$prefix/bin/zelm-shaft" "material database cannot be opened"
    XDG_CONFIG_HOME=$work/elsewhere "$prefix/bin/zelm-shaft" materials >materials.txt ||
        fail "XDG_CONFIG_HOME does not replace ~/.config"
    ;;

package)
    # The package from the same install rules, as `cpack -G DEB` builds it.
    (cd "$work" && "$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >cpack.log 2>&1) ||
        fail "cpack failed: $(cat cpack.log)"
    debs=("$work"/package/zelm-shaft_*_*.deb)
    [ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "no single zelm-shaft_<version>_<arch>.deb: ${debs[*]}"
    deb=${debs[0]}
    [ "$(basename "$deb")" = "zelm-shaft_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
        fail "package file name $(basename "$deb")"
    dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' >contents.txt
    for file in "${data_files[@]}" "${program_files[@]}" "${desktop_files[@]}"; do
        grep -qx "/usr/$file" contents.txt || fail "the package lacks /usr/$file"
    done
    grep -qx /etc/xdg/ZELM/ZELM.conf contents.txt || fail "the package lacks /etc/xdg/ZELM/ZELM.conf"
    if grep -v -e '^/usr/' -e '^/etc/$' -e '^/etc/xdg/' -e '^/$' contents.txt; then
        fail "the package installs outside /usr and /etc/xdg"
    fi
    # No grep -q after a pipe: under pipefail its early exit fails the writer with SIGPIPE.
    dpkg-deb --info "$deb" conffiles | grep -x /etc/xdg/ZELM/ZELM.conf >/dev/null || fail "ZELM.conf is no conffile"
    # Depends comes from dpkg-shlibdeps: the material files' library and the C++ runtime at least.
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libsqlcipher0 libstdc++6 libc6; do
        [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
    done
    dpkg-deb -f "$deb" Description | grep "stepped shaft" >/dev/null || fail "no description"
    # The packaged settings point at the packaged data.
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/xdg/ZELM/ZELM.conf >packaged.conf
    expect_no_tree_paths packaged.conf
    expect_settings_for_prefix packaged.conf /usr
    # Debian's own checks: no errors (warnings are printed for the reader of the log).
    lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"
    ;;

desktop)
    if [ "$designer" = 1 ]; then
        desktop-file-validate "$source/data/desktop/de.zelm.Shaft.desktop" || fail "desktop entry"
    fi
    appstreamcli validate --no-net "$build/desktop/de.zelm.Shaft.metainfo.xml" || fail "AppStream metainfo"
    man_pages=("$build"/man/*.1.gz)
    [ "${#man_pages[@]}" = $((designer + 1)) ] || fail "man pages: ${man_pages[*]}"
    for page in "${man_pages[@]}"; do
        # A page with its NAME and the program's options, which man renders without a warning.
        zcat "$page" | grep '^\.SH NAME' >/dev/null || fail "$page has no NAME"
        zcat "$page" | grep -F -- '\-\-version' >/dev/null || fail "$page lacks the options"
        if command -v groff >/dev/null; then
            warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
            [ -z "$warnings" ] || fail "$page: $warnings"
        fi
    done
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
echo "ok: $mode"
