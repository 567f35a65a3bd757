#!/usr/bin/env bash
# No program or module of the build tree or of an install searches the current directory for
# libraries: every entry of every run path (RPATH, RUNPATH) is absolute or relative to the object's
# own place ($ORIGIN), never empty or relative to where the program is started; and the libraries
# they need, put in the directory they are started from, are not loaded from there.
set -u
build=${1:?usage: run_paths_test.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# check_tree DIR [installed]: every ELF object under DIR; prints the offending ones. An installed
# object may only name places relative to itself: the build tree's directories are not there.
check_tree() {
    local file kind paths entry count=0 installed=${2:-}
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
        count=$((count + 1))
        for kind in RPATH RUNPATH; do
            paths=$(readelf -d "$file" 2>/dev/null | sed -n "s/.*($kind).*\[\(.*\)\]\$/\1/p")
            [ -n "$paths" ] || continue
            # An empty entry anywhere (leading, trailing, doubled separator) is the current directory.
            case ":$paths:" in *::*) echo "$file: $kind '$paths' has an empty entry" ;; esac
            local IFS=:
            for entry in $paths; do
                case "$entry" in
                    '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
                    /*) [ -z "$installed" ] || echo "$file: $kind '$paths' names the absolute '$entry'" ;;
                    *) echo "$file: $kind '$paths' has the relative entry '$entry'" ;;
                esac
            done
        done
    done < <(find "$1" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0)
    [ "$count" -gt 0 ] || echo "$1: no ELF object found"
}

bad=$(check_tree "$build")
[ -z "$bad" ] || fail "build tree:"$'\n'"$bad"
for must in "$build/lantorix" "$build/lib/lantorix/modules/liblantorix-atk.so"; do
    [ -f "$must" ] || fail "$must was not built"
done

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install"
bad=$(check_tree "$work/prefix" installed)
[ -z "$bad" ] || fail "install:"$'\n'"$bad"

# Where the loader finds each library an object needs, started from DIR: one line "name path".
loaded_from() {
    (cd "$1" && ldd "$2") | sed -n -e 's/^\s*\(\S*\) => \(\S*\) (0x.*/\1 \2/p' \
        -e 's/^\s*\([^/ ]\S*\) (0x.*/\1 \1/p' | grep -v '^linux-vdso'
}

# Copies of every library they need, in the directory they are started from: they must still be
# found where they were (a library found through an empty or relative entry shows without a path).
mkdir "$work/here"
for object in "$build/lantorix" "$build/lib/lantorix/modules/liblantorix-atk.so" "$work/prefix/bin/lantorix" \
    "$work/prefix/lib/lantorix/modules/liblantorix-atk.so"; do
    before=$(loaded_from / "$object")
    [ -n "$before" ] || fail "ldd $object"
    while read -r _ path; do cp -n "$path" "$work/here/" 2>/dev/null; done <<<"$before"
    after=$(loaded_from "$work/here" "$object")
    [ "$after" = "$before" ] || fail "$object, started beside copies of its libraries, loads:"$'\n'"$after"
done
echo "PASS"
