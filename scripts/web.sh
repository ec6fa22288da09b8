# Sourced by ./run and ./test (after deps.sh): the browser build in build/web (the page in
# build/web/site) and the node modules of the browser tests.

# Builds build/web with emscripten. Arguments: the number of parallel jobs.
glyphroll_web_build() {
  # emcc's JavaScript optimiser needs acorn, which Debian keeps in its shared Node folder.
  local acorn
  acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$')
  [ -n "$acorn" ] && export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"
  mkdir -p build
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >build/web.configure.log 2>&1 \
    || { cat build/web.configure.log; return 1; }
  cmake --build build/web --target glyphroll -j "$1"
}

# playwright-core in web/test/node_modules, at the version the lock file names. It drives
# Debian's chromium and never downloads a browser of its own.
glyphroll_web_test_modules() {
  local dir=web/test
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
     [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) \
      || return 1
  fi
}
