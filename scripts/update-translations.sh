#!/usr/bin/env bash
# Remakes po/twinflip.pot from the sources and brings every catalogue named in po/LINGUAS up to it:
# a new message comes in untranslated, a changed one fuzzy, until a translator has seen to it (the
# tests fail until then).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/po/make-template.sh" "$root/po/twinflip.pot"
while read -r language; do
  [[ -z "$language" || "$language" == \#* ]] && continue
  msgmerge --quiet --update --backup=none "$root/po/$language.po" "$root/po/twinflip.pot"
  msgfmt --check --statistics -o /dev/null "$root/po/$language.po"
done < "$root/po/LINGUAS"
