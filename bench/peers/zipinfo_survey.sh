#!/bin/sh
# The scan's table, made with find, Info-ZIP's zipinfo and awk: the shell peer.
#
# Usage: zipinfo_survey.sh TREE
#
# One find walks the tree, counting every file and listing the .zip files
# (any case); zipinfo -l, one run per archive, lists each entry with both
# sizes (4th field uncompressed, 6th compressed) and the name after the
# time; awk aggregates. Output as zipfile_survey.py's. zipinfo takes its
# archive argument as a wildcard pattern, so archive paths holding * ? [
# would be misread; the benchmark's tree has none.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 TREE" >&2; exit 2; }
tree=$1
export LC_ALL=C   # bytes in, ASCII-only tolower, bytewise sort
list=$(mktemp)
trap 'rm -f "$list"' EXIT

files=$(find "$tree" -type f -printf . -iname '*.zip' -fprint0 "$list" | wc -c)
zips=$(tr -cd '\0' < "$list" | wc -c)

# Broken archives make zipinfo (and so xargs) fail; they are passed over.
{ xargs -0 -r -n 1 zipinfo -l < "$list" 2>/dev/null || true; } |
awk -v files="$files" -v zips="$zips" '
match($0, /^[^ ]+ +[^ ]+ +[^ ]+ +[0-9]+ +[^ ]+ +[0-9]+ +[^ ]+ +[^ ]+ +[0-9]+:[0-9]+ /) {
  u = $4 + 0; c = $6 + 0
  if (u == 0 || c == 0) next
  name = substr($0, RLENGTH + 1)
  # From the last dot on; a space or backslash after it: no extension.
  ext = ""
  if (match(name, /\.[^.]*$/)) {
    ext = substr(name, RSTART)
    if (ext ~ /[ \\]/) ext = ""; else ext = tolower(ext)
  }
  n[ext]++; t[ext] += u; r[ext] += c / u
}
END {
  printf "# files %d\n# zips %d\n", files, zips
  fflush()
  for (e in n) printf "%s\t%d\t%.0f\t%.6f\n", e, n[e], t[e], 100 * r[e] / n[e] | "sort"
  close("sort")
}'
