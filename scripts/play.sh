#!/usr/bin/env bash
# Installs what is missing, builds the Release game and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target twinflip
exec "$root/build/release/app/twinflip" "$@"
