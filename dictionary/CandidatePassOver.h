// Whether a rewriting lookup passes over candidates whose outcome it already knows within the
// same run: a text the wrapped dictionary answered with nothing shortly before, and a rewritten
// text whose entries its acceptor would all refuse without doing anything.
#pragma once

// On unless switched off. Off, every such candidate is made, looked up or replayed and judged;
// the switch is there so that tests and benchmarks compare the two.
void SetCandidatePassOver(bool on);
bool CandidatePassOver();
