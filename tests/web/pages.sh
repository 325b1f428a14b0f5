#!/bin/sh
# The Chromium test of the web pages: installs playwright-core when it is
# missing, then runs pages.js on the cases given (see there).
# Usage: pages.sh BIN REPO ARTIFACTS CASE...
here=$(dirname "$0")
sh "$here/setup.sh" || exit $?
exec node "$here/pages.js" "$@"
