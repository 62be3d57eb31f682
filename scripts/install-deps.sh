#!/usr/bin/env bash
# Installs the Debian packages that building and testing the engine need.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config flex libgtest-dev libgmock-dev libbenchmark-dev
          libicu-dev libxml2-dev libfl-dev
          apertium-eng-spa lttoolbox-dev)  # the imported lexicon's data, and lt-print to read it
packages+=(python3)  # scripts/chrf.py, used by scripts/score-translations.sh
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
