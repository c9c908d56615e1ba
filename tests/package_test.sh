#!/usr/bin/env bash
# The Windows package on its own: copied into an empty folder, each program
# must import nothing but DLLs that every Windows has, and vorlix-cli.exe must
# run from there under Wine, report its version and convert a directory.
#   package_test.sh PACKAGE_FOLDER WINE_RUN OBJDUMP
set -euo pipefail
package=$1
wine_run=$2
objdump=$3

fail() { echo "FAILED: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$package" "$work/"
folder=$work/$(basename "$package")

for program in Vorlix.exe vorlix-cli.exe; do
  [ -f "$folder/$program" ] || fail "$program is not in the package"
  imports=$("$objdump" -p "$folder/$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$imports" ] || fail "no import table read from $program"
  for dll in $imports; do
    case $dll in
      kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | msvcrt.dll) ;;
      *) fail "$program needs $dll, which is not part of Windows" ;;
    esac
  done
done
readme=$folder/README.txt
[ -s "$readme" ] || fail "README.txt is missing or empty"
# Notepad's line ends on every line, and nothing of the Markdown README.
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] || fail "README.txt has lines without CR LF"
grep -q -e '](' -e '^#' -e '```' "$readme" && fail "README.txt holds Markdown"
for topic in Vorlix.exe vorlix-cli.exe Standard.pal Uicolorm.cmp --mipmaps; do
  grep -q -- "$topic" "$readme" || fail "README.txt does not mention $topic"
done

cd "$folder"
version=$("$wine_run" ./vorlix-cli.exe --version | tr -d '\r')
[ "$version" = "vorlix-cli 1.3.5.1" ] || fail "--version printed '$version'"

# A palette and a colormap of zeros (768 and 17216 bytes), and one 2 x 2 BM:
# 32-byte header (magic, width 2, height 2, data size 4) and four indices.
head -c 768 /dev/zero >Standard.pal
head -c 17216 /dev/zero >Uicolorm.cmp
mkdir textures
{
  printf 'BM \036\002\000\002\000\000\000\000\000\066\000\000\000\004\000\000\000'
  head -c 12 /dev/zero
  printf '\001\002\003\004'
} >textures/WALL.BM
[ "$(wc -c <textures/WALL.BM)" -eq 36 ] || fail "the test's BM file is not 36 bytes"

output=$("$wine_run" ./vorlix-cli.exe --palette Standard.pal --colormap Uicolorm.cmp textures | tr -d '\r')
[ "$(printf '%s\n' "$output" | tail -n 1)" = "Done." ] || fail "the run printed: $output"
[ -s textures/WALL.mat ] || fail "no textures/WALL.mat was written"
[ "$(head -c 4 textures/WALL.mat)" = "MAT " ] || fail "WALL.mat does not begin with the MAT signature"
echo "package ok: $(ls "$folder" | tr '\n' ' ')"
