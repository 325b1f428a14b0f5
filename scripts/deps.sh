#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Run as root (or with sudo available); otherwise it lists what to install.
set -e
# Build: the compiler toolchain, googletest and clang-format (a test checks
# that the sources are formatted). Windows: FLTK 1.3 with the
# X libraries it links against and a font for it. Window tests: a virtual X
# server, xdotool to type and click, ImageMagick for screenshots,
# python3-xlib to close a window as a window manager does, x11-utils, and
# xclip to read what a window put on the clipboard. Packaging and the
# system around it: dpkg-dev (the package's library dependencies), man-db
# and groff-base (the manual pages), desktop-file-utils and libglib2.0-bin
# (checking and launching desktop entries), bash-completion, vim (the
# Vim syntax and error format). Terminal tests: tmux. The debug adapter
# reads and writes its messages with nlohmann-json3-dev (header only).
need="cmake g++ make libgtest-dev clang clang-format libclang-rt-14-dev
  dpkg-dev man-db groff-base desktop-file-utils libglib2.0-bin bash-completion vim
  libfltk1.3-dev libx11-dev libxft-dev libfontconfig-dev libxext-dev libxinerama-dev libxcursor-dev
  libxfixes-dev libxrender-dev fonts-dejavu-core
  xvfb xdotool imagemagick python3-xlib x11-utils xclip
  tmux nlohmann-json3-dev"
# The bitmap console fonts the program's window draws its cells with (the
# VGA face and the Terminus faces); the build turns them into tables.
need="$need console-data console-setup-linux"
# The web host: emscripten builds the run time into WebAssembly, node runs
# the program tests with it, and chromium opens the pages in the web tests
# (node and npm from Debian unless a node with its own npm is installed).
need="$need emscripten chromium"
command -v node >/dev/null 2>&1 || need="$need nodejs"
command -v npm >/dev/null 2>&1 || need="$need npm"
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
else
  echo "Missing packages:$missing" >&2
  echo "Install them as root: apt-get install$missing" >&2
  exit 1
fi
