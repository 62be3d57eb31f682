#!/usr/bin/env bash
# Scores our English-Spanish output and that of the peer system (apertium eng-spa) by chrF against
# the references of a development set, in one run.
#
#   bash scripts/score-translations.sh [SET.tsv]
#
# SET.tsv holds English<TAB>Spanish reference lines; "#" lines and blank lines are skipped
# (default: resources/evaluation/development-set.tsv). Our translator is $ENGINE_TRANSLATE, or
# build/dev/tools/translate; it is given one sentence at a time on standard input. The outputs stay
# in $SCORE_OUTPUT_DIR when that is set, else in a temporary folder that is removed at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
set_file="${1:-$root/resources/evaluation/development-set.tsv}"
ours="${ENGINE_TRANSLATE:-$root/build/dev/tools/translate}"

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
if [ -x "$ours" ]; then
  : > "$out/ours.es"
  while IFS= read -r line; do
    # One line out per sentence, whatever the translator writes (or fails to write).
    translation="$(printf '%s\n' "$line" | "$ours" 2>>"$out/ours.log" | tr '\n' ' ' | sed 's/[[:space:]]*$//')" || true
    printf '%s\n' "$translation" >> "$out/ours.es"
  done < "$out/source.en"
  scored+=("$out/ours.es")
else
  echo "our translator not found at $ours (build tools/translate or set ENGINE_TRANSLATE): not scored" >&2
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
