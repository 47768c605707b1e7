#!/usr/bin/env bash
# Redraws the hicolor theme icons from the program's own 16 and 32 px pictures; run after changing app/res/*.xpm.
# Usage: make-icons.sh [output folder], by default data/icons/hicolor of this repository.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
res="$root/app/res"
out="${1:-$root/data/icons/hicolor}"
# -sample is nearest-neighbour, so the larger sizes keep the hard pixel edges of the 32 px art;
# -strip leaves no timestamps, so an unchanged picture gives an unchanged file.
make_icon() { # source size
  mkdir -p "$out/$2x$2/apps"
  convert "$res/$1" -sample "$2x$2" -strip "PNG32:$out/$2x$2/apps/twinflip.png"
}
make_icon twinflip-16.xpm 16
make_icon twinflip-32.xpm 32
make_icon twinflip-32.xpm 48
make_icon twinflip-32.xpm 128
