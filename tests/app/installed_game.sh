#!/usr/bin/env bash
# The game as installed: into a temporary prefix with `cmake --install`, then moved elsewhere, and
# from the .deb that CPack makes, unpacked. Each tree must run `glyphroll --headless` on its own
# assets (no GLYPHROLL_ASSETS_DIR, started from /) and keep the player's progress; the tools
# must run from it too. Usage: installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

play() {  # TREE NAME: runs the game of TREE headless for two seconds of game time
  local tree=$1 name=$2 data="$tmp/data-$2"
  if ! (cd / && env -u GLYPHROLL_ASSETS_DIR "$tree/bin/glyphroll" --headless --frames 120 \
          --data-dir "$data") >"$tmp/$name.out" 2>&1; then
    echo "$name: glyphroll --headless failed:"; cat "$tmp/$name.out"; exit 1
  fi
  if grep -q '^\[error\]' "$tmp/$name.out"; then
    echo "$name: glyphroll reported errors:"; cat "$tmp/$name.out"; exit 1
  fi
  [ -s "$data/SaveGame/data.bin" ] || { echo "$name: no save file written"; exit 1; }
  local assets="$tree/share/glyphroll/assets"
  (cd / && env -u GLYPHROLL_ASSETS_DIR "$tree/bin/glyphroll-glyphs" match \
      --glyphset "$assets/glyphsets/All.json" --drawing "$assets/glyphs/Sigma.json") \
      >"$tmp/$name.match" 2>&1 || { echo "$name: glyphroll-glyphs failed:"; cat "$tmp/$name.match"; exit 1; }
  echo "$name: the game ran headless and saved; the glyph tool ran"
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
mv "$tmp/prefix" "$tmp/moved"  # nothing may point back at where it was installed
play "$tmp/moved" installed

cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.out" 2>&1 \
  || { cat "$tmp/cpack.out"; exit 1; }
deb=$(ls "$tmp"/package/glyphroll_*.deb)
dpkg-deb -x "$deb" "$tmp/root"
for need in libsdl2-2.0-0 libegl1 fonts-dejavu-core; do
  dpkg-deb -f "$deb" Depends | grep -q "$need" || { echo "the .deb does not depend on $need"; exit 1; }
done
play "$tmp/root/usr" deb
