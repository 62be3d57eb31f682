#!/usr/bin/env bash
# Measures translation quality on real text, ours and the peer system's (apertium eng-spa) side by
# side, and prints one table: chrF against references, and measures that need no reference over
# English prose that every Debian machine installs. docs/evaluation.md defines every figure and
# keeps them over time.
#
#   bash scripts/evaluate-quality.sh [--quick] [--technical FILE.tdes] [SOFTWARE_MESSAGES.tsv]
#
# SOFTWARE_MESSAGES.tsv (English<TAB>Spanish<TAB>catalog), else $SOFTWARE_MESSAGES_CORPUS, else
# ../shared/corpora/software-messages-dev.tsv beside the project root (beside the main checkout's
# root when this is a linked worktree); without it that row is left out, and the script says so.
# The development and held-out sets come from resources/evaluation/. --quick takes every fourth
# message and every fourth sentence of the documentation and leaves the peer out (its figures
# do not change with our work; docs/evaluation.md has them): about half a minute instead of one.
# --technical adds a technical dictionary to ours (the build's computing terms are
# build/release/data/computing.tdes), to measure what it does to each figure.
#
# Our translator is tools/translate-lines with the default system dictionary, built in the
# Release build folder build/release (ENGINE_BUILD_DIR to change it; see
# scripts/evaluation/release-tools.sh). The inputs, outputs, per-sentence records and the lines
# behind each reference-free figure go to build/evaluation (EVALUATION_OUTPUT_DIR to change it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

every=1
peer=1
corpus=""
technical=()
usage="usage: bash scripts/evaluate-quality.sh [--quick] [--technical FILE.tdes] [SOFTWARE_MESSAGES.tsv]"
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) every=4; peer=0 ;;
    --technical)
      [ $# -ge 2 ] && [ -r "$2" ] || { echo "$usage (--technical needs a readable file)" >&2; exit 2; }
      technical+=(--technical "$2"); shift ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) corpus="$1" ;;
  esac
  shift
done
if [ -z "$corpus" ]; then
  corpus="${SOFTWARE_MESSAGES_CORPUS:-}"
fi
if [ -z "$corpus" ]; then
  corpus="$root/../shared/corpora/software-messages-dev.tsv"
  # A linked worktree's root lies elsewhere; the corpus sits beside the main checkout.
  common="$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
  if [ ! -r "$corpus" ] && [ -n "$common" ]; then
    corpus="$(dirname "$common")/../shared/corpora/software-messages-dev.tsv"
  fi
fi

out="${EVALUATION_OUTPUT_DIR:-$root/build/evaluation}"
mkdir -p "$out"
started=$SECONDS

# shellcheck source=evaluation/release-tools.sh
source "$here/evaluation/release-tools.sh"
engine_release_tools "$root"
have_apertium=$peer
if [ "$peer" = 1 ] && ! command -v apertium > /dev/null; then
  have_apertium=0
  echo "apertium not installed (scripts/install-deps.sh installs apertium-eng-spa): no peer figures" >&2
fi

# translate NAME: NAME.en into NAME.ours.es (with NAME.records.tsv) and NAME.apertium.es, one line
# out for every line in.
translate() {
  local name="$1" lines
  rm -f "$out/$name.apertium.es"
  "$TRANSLATE_LINES" --dictionary "$SYSTEM_DICTIONARY" "${technical[@]}" --records "$out/$name.records.tsv" \
    "$out/$name.en" > "$out/$name.ours.es" 2> "$out/$name.ours.log" \
    || { cat "$out/$name.ours.log" >&2; echo "our translator failed on $name" >&2; exit 1; }
  if [ "$have_apertium" = 1 ]; then
    apertium -u eng-spa < "$out/$name.en" > "$out/$name.apertium.es"
    lines=$(wc -l < "$out/$name.apertium.es")
    if [ "$lines" -ne "$(wc -l < "$out/$name.en")" ]; then
      echo "apertium gave $lines lines for $(wc -l < "$out/$name.en") on $name: not scored" >&2
      rm -f "$out/$name.apertium.es"
    fi
  fi
}

# score NAME LABEL TSV [EVERY]: the chrF row of a set with references.
score() {
  local name="$1" label="$2" set_file="$3" step="${4:-1}" ours theirs="-"
  grep -v -e '^#' -e '^[[:space:]]*$' "$set_file" | awk -v step="$step" '(NR - 1) % step == 0' \
    > "$out/$name.tsv" || true
  cut -f1 "$out/$name.tsv" > "$out/$name.en"
  cut -f2 "$out/$name.tsv" > "$out/$name.reference.es"
  translate "$name"
  ours=$(python3 "$here/chrf.py" "$out/$name.reference.es" "$out/$name.ours.es" | awk '{print $1}')
  if [ -f "$out/$name.apertium.es" ]; then
    theirs=$(python3 "$here/chrf.py" "$out/$name.reference.es" "$out/$name.apertium.es" | awk '{print $1}')
  fi
  printf '%-34s %-10s %-10s %s\n' "$label" "$ours" "$theirs" "$(wc -l < "$out/$name.en")"
}

commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  commit="$commit with changes"
fi
mode=full
[ "$every" = 1 ] || mode="quick (every fourth message and documentation sentence, no peer)"
[ ${#technical[@]} = 0 ] || mode="$mode, with technical dictionary ${technical[1]}"
echo "Translation quality, $(date -u +%Y-%m-%d), commit $commit, Debian $(cat /etc/debian_version 2>/dev/null || echo '?'), $mode"
echo
printf '%-34s %-10s %-10s %s\n' "chrF" "ours" "apertium" "sentences"
if [ -r "$corpus" ]; then
  score messages "software messages" "$corpus" "$every"
else
  echo "software messages: corpus not found at $corpus (give its path or set SOFTWARE_MESSAGES_CORPUS)" >&2
  printf '%-34s %s\n' "software messages" "corpus not found"
fi
score development "development set" "$root/resources/evaluation/development-set.tsv"
score held-out "held-out set" "$root/resources/evaluation/held-out-set.tsv"

python3 "$here/evaluation/documentation_sample.py" --every "$every" --manifest "$out/documentation.sources" \
  > "$out/documentation.en"
translate documentation
sentences=$(wc -l < "$out/documentation.en")
words=$(wc -w < "$out/documentation.en")
sources=$(grep -vc '^missing' "$out/documentation.sources" || true)
echo
echo "Installed documentation: $sentences lines, $words words, from $sources sources (list: $out/documentation.sources)"
if grep -q '^missing' "$out/documentation.sources"; then
  echo "missing on this machine, so the figures are not comparable with others: $(grep '^missing' "$out/documentation.sources" | cut -f2 | tr '\n' ' ')"
fi
apertium_output=()
[ -f "$out/documentation.apertium.es" ] && apertium_output=(--apertium "$out/documentation.apertium.es")
python3 "$here/evaluation/reference_free.py" "$out/documentation.en" --ours "$out/documentation.ours.es" \
  --records "$out/documentation.records.tsv" "${apertium_output[@]}" --details "$out/details"

# The held-out sample: the same measures over other READMEs and man pages that no change is chosen
# by, to show whether what was gained on the sample above holds on prose nobody tuned for.
python3 "$here/evaluation/documentation_sample.py" --sample held-out --every "$every" \
  --manifest "$out/held-out-documentation.sources" > "$out/held-out-documentation.en"
translate held-out-documentation
echo
echo "Held-out documentation (never read to choose a rule or a word): $(wc -l < "$out/held-out-documentation.en") lines, $(wc -w < "$out/held-out-documentation.en") words, from $(grep -vc '^missing' "$out/held-out-documentation.sources" || true) sources"
apertium_output=()
[ -f "$out/held-out-documentation.apertium.es" ] && apertium_output=(--apertium "$out/held-out-documentation.apertium.es")
python3 "$here/evaluation/reference_free.py" "$out/held-out-documentation.en" \
  --ours "$out/held-out-documentation.ours.es" --records "$out/held-out-documentation.records.tsv" \
  "${apertium_output[@]}" --details "$out/details-held-out-documentation"
echo
echo "($((SECONDS - started)) s; the lines behind the figures are in $out/details)"
