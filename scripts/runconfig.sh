#!/bin/sh
# Configures the build folder for `make run` on a fresh machine: installs
# what is missing first, as `make test` does (scripts/deps.sh); where the
# window's packages are still missing (deps.sh could not install them: not
# root and no sudo), configures without the windows and says so in one line.
#   scripts/runconfig.sh BUILD [CMAKE ARGUMENTS...]
# WTW_DEPS names the installer (default scripts/deps.sh) and WTW_FLTK_CONFIG
# the FLTK configuration program (default fltk-config on PATH); the tests set
# them to stand for a machine where nothing can be installed.
set -u
build=$1
shift
here=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] && exit 0 # configured before: kept as it is
${WTW_DEPS:-"$here/scripts/deps.sh"} > /dev/null 2>&1 || true
fltk=${WTW_FLTK_CONFIG:-$(command -v fltk-config || true)}
gui=ON
if [ -z "$fltk" ] || [ ! -x "$fltk" ]; then
  gui=OFF
  echo "make run: FLTK is missing and cannot be installed (not root): building without the windows (WTW_GUI=OFF), programs run in the terminal"
fi
exec cmake -S "$here" -B "$build" -DWTW_GUI=$gui ${fltk:+-DWTW_FLTK_CONFIG="$fltk"} "$@"
