#!/usr/bin/env bash
# Scores our English-Spanish output and that of the peer system (apertium eng-spa) by chrF against
# the references of one set, in one run.
#
#   bash scripts/score-translations.sh [SET.tsv]
#
# SET.tsv holds English<TAB>Spanish reference lines (further fields are ignored); "#" lines and
# blank lines are skipped (default: resources/evaluation/development-set.tsv). Our translator is
# tools/translate-lines, built with the default system dictionary in the Release build folder
# build/release (ENGINE_BUILD_DIR to change it; scripts/evaluation/release-tools.sh says how); it
# translates the whole set in one run, each line on its own. The outputs stay in
# $SCORE_OUTPUT_DIR when that is set, else in a temporary folder that is removed at the end.
# scripts/evaluate-quality.sh scores every set and adds the measures that need no reference.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
set_file="${1:-$root/resources/evaluation/development-set.tsv}"

[ -r "$set_file" ] || { echo "cannot read $set_file" >&2; exit 2; }
if [ -n "${SCORE_OUTPUT_DIR:-}" ]; then
  out="$SCORE_OUTPUT_DIR"
  mkdir -p "$out"
else
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi

grep -v -e '^#' -e '^[[:space:]]*$' "$set_file" > "$out/set.tsv" || true
cut -f1 "$out/set.tsv" > "$out/source.en"
cut -f2 "$out/set.tsv" > "$out/reference.es"
count=$(wc -l < "$out/source.en")
[ "$count" -gt 0 ] || { echo "$set_file holds no sentences" >&2; exit 2; }
echo "sentences: $count ($set_file)"

scored=()
# shellcheck source=evaluation/release-tools.sh
source "$here/evaluation/release-tools.sh"
if engine_release_tools "$root"; then
  "$TRANSLATE_LINES" --dictionary "$SYSTEM_DICTIONARY" "$out/source.en" > "$out/ours.es" 2> "$out/ours.log" || {
    cat "$out/ours.log" >&2
    echo "our translator failed" >&2
    exit 1
  }
  scored+=("$out/ours.es")
else
  echo "our translator could not be built: not scored" >&2
fi

if command -v apertium > /dev/null; then
  # -u: unknown words without the asterisk that marks them.
  apertium -u eng-spa < "$out/source.en" > "$out/apertium.es"
  scored+=("$out/apertium.es")
else
  echo "apertium not installed (scripts/install-deps.sh installs apertium-eng-spa): peer not scored" >&2
fi

[ "${#scored[@]}" -gt 0 ] || { echo "nothing to score" >&2; exit 1; }
echo "chrF   output"
python3 "$here/chrf.py" "$out/reference.es" "${scored[@]}"
