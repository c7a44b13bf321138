# Shared by the scripts: packages, the display, and the build trees. Source it from the
# repository's top folder.

OVRA_ROOT=$(pwd)
OVRA_BUILD=${OVRA_BUILD:-$OVRA_ROOT/build}
OVRA_JOBS=${OVRA_JOBS:-$(nproc)}

say() { printf '\n=== %s\n' "$*"; }

# Installs the Debian packages of scripts/packages.txt that are missing. --no-install-recommends
# keeps the 32-bit wine32 out (these machines run no 32-bit programs).
install_packages() {
  local missing=() pkg
  while read -r pkg; do
    pkg=${pkg%%#*}
    pkg=${pkg//[[:space:]]/}
    [ -n "$pkg" ] || continue
    dpkg-query -W -f='${Status}' "$pkg" 2> /dev/null | grep -q '^install ok installed$' || missing+=("$pkg")
  done < "$OVRA_ROOT/scripts/packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Programs with windows need an X display: use the user's, or start Xvfb on a free one.
ensure_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local n=99
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp < /dev/null > /dev/null 2>&1 &
  OVRA_XVFB_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  export DISPLAY=":$n"
  trap 'kill $OVRA_XVFB_PID 2> /dev/null || true' EXIT
  echo "started Xvfb on $DISPLAY"
}

# configure_and_build TREE [cmake options...]: one build tree under build/, with Ninja.
configure_and_build() {
  local tree=$1
  shift
  say "building $tree"
  mkdir -p "$OVRA_BUILD"  # the configure log lands beside the trees, on a fresh clone too
  cmake -S "$OVRA_ROOT" -B "$OVRA_BUILD/$tree" -G Ninja "$@" > "$OVRA_BUILD/$tree.configure.log" 2>&1 ||
    { cat "$OVRA_BUILD/$tree.configure.log"; return 1; }
  cmake --build "$OVRA_BUILD/$tree" -j "$OVRA_JOBS"
}

build_native() { configure_and_build native -DCMAKE_BUILD_TYPE=Release; }
build_sanitize() {
  CC=clang CXX=clang++ configure_and_build sanitize -DOVRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
}
build_windows() {  # build_windows win64|win32
  local file=x86_64
  [ "$1" = win32 ] && file=i686
  configure_and_build "$1" -DCMAKE_TOOLCHAIN_FILE="$OVRA_ROOT/cmake/mingw-w64-$file.cmake" \
    -DCMAKE_BUILD_TYPE=Release
}
