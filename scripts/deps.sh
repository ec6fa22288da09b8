# Sourced by ./run and ./test: makes sure the Debian packages the build needs are installed.
# As root it installs what is missing; otherwise it prints the one command to run and fails.

GLYPHROLL_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  nlohmann-json3-dev libstb-dev fonts-dejavu-core libtbb-dev libbullet-dev
  libtinyobjloader-dev
  python3
)

# The browser build and its tests (./run --web, the browser tests of ./test): emscripten with
# the JavaScript parser its optimiser needs, and the browser. Installed on their own, so a
# machine that cannot have them still builds and tests everything else.
GLYPHROLL_WEB_PACKAGES=(emscripten node-acorn chromium)

glyphroll_missing_packages() {  # [packages...] (default: GLYPHROLL_PACKAGES)
  local missing=() pkg
  (($#)) || set -- "${GLYPHROLL_PACKAGES[@]}"
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

glyphroll_install_deps() {  # [packages...] (default: GLYPHROLL_PACKAGES)
  local missing
  missing=$(glyphroll_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "sudo apt-get install -y $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || return 1
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing || return 1
}

# The web packages, and npm when no Node.js install brought it.
glyphroll_install_web_deps() {
  local packages=("${GLYPHROLL_WEB_PACKAGES[@]}")
  command -v npm >/dev/null || packages+=(npm)
  glyphroll_install_deps "${packages[@]}"
}

glyphroll_jobs() {
  nproc 2>/dev/null || echo 2
}
