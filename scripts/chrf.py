#!/usr/bin/env python3
"""Corpus chrF (character 1- to 6-grams, spaces left out, beta 2) of hypothesis files against one
reference file, one sentence a line. Usage: chrf.py REFERENCES HYPOTHESES...
Prints one line per hypothesis file: its chrF (0-100) and its name."""
import sys
from collections import Counter

ORDER = 6
BETA = 2.0


def ngrams(line, n):
    text = "".join(line.split())
    return Counter(text[i:i + n] for i in range(len(text) - n + 1))


def chrf(references, hypotheses):
    matches = [0] * ORDER
    hyp_total = [0] * ORDER
    ref_total = [0] * ORDER
    for ref, hyp in zip(references, hypotheses):
        for n in range(1, ORDER + 1):
            r, h = ngrams(ref, n), ngrams(hyp, n)
            matches[n - 1] += sum((r & h).values())
            hyp_total[n - 1] += sum(h.values())
            ref_total[n - 1] += sum(r.values())
    precisions = [m / t for m, t in zip(matches, hyp_total) if t > 0]
    recalls = [m / t for m, t in zip(matches, ref_total) if t > 0]
    if not precisions or not recalls:
        return 0.0
    p = sum(precisions) / len(precisions)
    r = sum(recalls) / len(recalls)
    if p + r == 0:
        return 0.0
    b2 = BETA * BETA
    return 100.0 * (1 + b2) * p * r / (b2 * p + r)


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: chrf.py REFERENCES HYPOTHESES...")
    references = read_lines(sys.argv[1])
    status = 0
    for path in sys.argv[2:]:
        hypotheses = read_lines(path)
        if len(hypotheses) != len(references):
            print(f"{path}: {len(hypotheses)} lines for {len(references)} references", file=sys.stderr)
            status = 1
            continue
        print(f"{chrf(references, hypotheses):6.2f}  {path}")
    sys.exit(status)


if __name__ == "__main__":
    main()
