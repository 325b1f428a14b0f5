#!/bin/sh
# The Debian package's changelog, made from CHANGELOG.md: one entry a
# version section ("## 1.1.0"; "## Unreleased" becomes VERSION+unreleased,
# not yet released), its "### Fixed" headings as "[ Fixed ]", each list
# item or paragraph as one "*" item.
#   scripts/debchangelog.sh CHANGELOG.md VERSION "NAME <MAIL>" > changelog
# The entries are dated SOURCE_DATE_EPOCH when it is set, else now.
set -eu
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  when=$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")
else
  when=$(LC_ALL=C date -u -R)
fi
awk -v version="$2" -v maintainer="$3" -v when="$when" '
function finish() {
  if (!open) return
  if (items == 0) print "  * No changes listed."
  print ""
  print " -- " maintainer "  " when
  print ""
  open = 0
}
/^## / {
  finish()
  v = substr($0, 4)
  if (v == "Unreleased") print "wtw (" version "+unreleased) UNRELEASED; urgency=medium"
  else print "wtw (" v ") unstable; urgency=medium"
  print ""
  open = 1; items = 0; initem = 0
  next
}
!open { next }
/^### / { if (items > 0) print ""; print "  [ " substr($0, 5) " ]"; initem = 0; next }
/^[ \t]*$/ { initem = 0; next }
/^- / { print "  * " substr($0, 3); items++; initem = 1; next }
{
  sub(/^[ \t]+/, "")
  if (initem) print "    " $0
  else { print "  * " $0; items++; initem = 1 }
}
END { finish() }
' "$1"
