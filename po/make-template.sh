#!/usr/bin/env bash
# Writes the template of every message of ours, from the sources, the menu entry and the AppStream
# metadata, to the file given (po/twinflip.pot by default). scripts/update-translations.sh and the
# test that the template is up to date both make it this way.
# Usage: po/make-template.sh [OUTPUT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(realpath -m "${1:-$root/po/twinflip.pot}")"
cd "$root"
# The game's own code only: tests, benchmarks and the fuzzers have no messages for the player.
mapfile -t sources < <(find app cards core render words worker -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
common=(--package-name=twinflip --msgid-bugs-address=twinflip@example.org --from-code=UTF-8 --add-comments=TRANSLATORS:
  --sort-by-file --add-location=file)
xgettext "${common[@]}" -o "$output.tmp" -L C++ --keyword= --keyword=AfxTranslate --keyword=AFX_TRANSLATABLE "${sources[@]}"
xgettext "${common[@]}" -o "$output.tmp" -j -L Desktop data/twinflip.desktop
xgettext "${common[@]}" -o "$output.tmp" -j --its=/usr/share/gettext/its/metainfo.its data/twinflip.metainfo.xml.in
# The header by hand, without the date of the run, so that the template changes only with its messages.
# xgettext's own is made all the same (up to the first blank line), for without it the messages that
# hold a "·" or "…" would be written in ASCII.
sed -i '1,/^$/d' "$output.tmp"
{
  printf '%s\n' '# The messages of Twinflip, made by po/make-template.sh; do not edit.' \
    'msgid ""' 'msgstr ""' '"Project-Id-Version: twinflip\n"' '"Report-Msgid-Bugs-To: twinflip@example.org\n"' \
    '"MIME-Version: 1.0\n"' '"Content-Type: text/plain; charset=UTF-8\n"' '"Content-Transfer-Encoding: 8bit\n"' ''
  cat "$output.tmp"
} > "$output"
rm -f "$output.tmp"
