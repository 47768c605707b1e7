#!/usr/bin/env bash
# Renders the hicolor theme icons from the scalable one; run after changing scalable/apps/twinflip.svg.
# Usage: make-icons.sh [output folder], by default data/icons/hicolor of this repository.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$here/hicolor/scalable/apps/twinflip.svg"
out="${1:-$here/hicolor}"
for size in 16 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$out/${size}x${size}/apps/twinflip.png"
done
