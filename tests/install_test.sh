#!/usr/bin/env bash
# The install rules: cmake --install with a prefix of its own puts vorlix-cli
# into bin/ and its manual page into share/man/man1/; the page reads cleanly
# with groff, and the installed program converts a directory that holds its
# own palette and colormap, started from elsewhere, without naming either.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1

fail() { echo "FAILED: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/bin/vorlix-cli
page=$prefix/share/man/man1/vorlix-cli.1
[ -x "$program" ] || fail "no $program"
[ -f "$page" ] || fail "no $page"
grep -q '^\.TH VORLIX-CLI 1 ' "$page" || fail "the manual page has no .TH line"
grep -q '@[A-Z_]*@' "$page" && fail "the manual page still holds a placeholder"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed on the manual page"
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
  text=$(groff -man -Tascii -P-bcou "$page")
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" SIGNALS; do
    printf '%s\n' "$text" | grep -q "^$section" || fail "the manual page has no $section section"
  done
else
  echo "groff is not installed: the manual page's layout is not checked"
fi

[ "$("$program" --version)" = "vorlix-cli $("$build/vorlix-cli" --version | cut -d' ' -f2)" ] ||
  fail "the installed program reports another version"

# A directory with its palette (768 bytes) and colormap (17216 bytes, flag 0)
# and one 2 x 2 BM: 32-byte header (magic, width 2, height 2, data size 4)
# and four indices.
work=$prefix/work
mkdir -p "$work/textures" "$work/elsewhere"
head -c 768 /dev/zero >"$work/textures/Standard.pal"
head -c 17216 /dev/zero >"$work/textures/Uicolorm.cmp"
{
  printf 'BM \036\002\000\002\000\000\000\000\000\000\000\000\000\004\000\000\000'
  head -c 12 /dev/zero
  printf '\001\002\003\004'
} >"$work/textures/WALL.BM"
output=$(cd "$work/elsewhere" && "$program" ../textures)
[ "$(printf '%s\n' "$output" | tail -n 1)" = "Done." ] || fail "the run printed: $output"
[ "$(head -c 4 "$work/textures/WALL.mat")" = "MAT " ] || fail "no WALL.mat was written"

# The installed data folder is there, empty; a palette and colormap put in it
# are found by png for a BM that has none beside it, and without them the
# message names the three places and the option.
data=$prefix/share/vorlix
[ -d "$data" ] || fail "no $data"
[ -z "$(ls -A "$data")" ] || fail "$data is not empty"
mkdir -p "$work/bare"
cp "$work/textures/WALL.BM" "$work/bare/"
missing=$("$program" png "$work/bare/WALL.BM" 2>&1) && fail "png found a palette nowhere: $missing"
[ "$missing" = "vorlix-cli: Standard.pal was not found in $work/bare/, $prefix/bin/ or $data/; give --palette FILE" ] ||
  fail "png without a palette said: $missing"
cp "$work/textures/Standard.pal" "$data/"
"$program" png "$work/bare/WALL.BM" >/dev/null || fail "png did not find $data/Standard.pal"
rm "$data/Standard.pal"
installed=$(cd "$prefix" && find bin share -type f | sort | tr '\n' ' ')

# The same files as a Debian package, under /usr.
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (cd "$prefix" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$prefix/deb" >/dev/null) ||
    fail "cpack could not make the Debian package"
  deb=$(ls "$prefix"/deb/vorlix-cli_*.deb)
  contents=$(dpkg-deb -c "$deb")
  for file in ./usr/bin/vorlix-cli ./usr/share/man/man1/vorlix-cli.1; do
    printf '%s\n' "$contents" | grep -q " $file\$" || fail "the Debian package lacks $file"
  done
  dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "the Debian package does not depend on libc6"
  installed="$installed $(basename "$deb")"
else
  echo "dpkg-deb or dpkg-shlibdeps is missing: the Debian package is not checked"
fi
echo "install ok: $installed"
