// Whether a rewriting lookup passes over candidates whose outcome it already knows within the
// same run (a text the wrapped dictionary answered with nothing shortly before, and a rewritten
// text whose entries its acceptor would all refuse without doing anything), and makes the
// acceptors of rule sets that only judge when an entry is first found instead of for every text.
#pragma once

// On unless switched off. Off, every such candidate is made, looked up or replayed and judged,
// and every acceptor is made with its candidate; the switch is there so that tests and
// benchmarks compare the two.
void SetCandidatePassOver(bool on);
bool CandidatePassOver();
