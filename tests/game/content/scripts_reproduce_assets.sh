#!/usr/bin/env bash
# The content scripts, run into a fresh folder, write exactly the files under assets/: generated
# content cannot drift from the scripts that make it. Usage: scripts_reproduce_assets.sh REPO
set -euo pipefail
repo=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The folders of assets/, empty (scripts may expect theirs); make_levels.py patches the bootstrap
# scene rather than writing it whole.
(cd "$repo/assets" && find . -type d -exec mkdir -p "$out/{}" \;)
cp "$repo/assets/scenes/Bootstrap.json" "$out/scenes/"
for script in "$repo"/scripts/make_*.py; do
  GLYPHROLL_CONTENT_DIR="$out" python3 "$script" >/dev/null || { echo "$script failed"; exit 1; }
done
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$out"/}
  if [ ! -f "$repo/assets/$rel" ]; then
    echo "assets/$rel is written by the scripts but not in the repository"
    status=1
  elif ! cmp -s "$file" "$repo/assets/$rel"; then
    echo "assets/$rel differs from what the scripts write (run the scripts again and commit):"
    diff -u "$repo/assets/$rel" "$file" | head -20
    status=1
  fi
done < <(find "$out" -type f -print0)
[ $status -eq 0 ] && echo "$(find "$out" -type f | wc -l) generated files match assets/"
exit $status
