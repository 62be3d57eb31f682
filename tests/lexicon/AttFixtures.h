// Test support: ATT texts written from readable pair lists, the way the transducer printer
// writes them (one chain of arcs per pair, tags as single symbols, "ε" for nothing).
#pragma once

#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One section holding a path per pair, all ending in one final state.
std::string PrintedSection(const Pairs& pairs);

// Sections joined by the printer's "--" lines.
std::string PrintedTransducer(const std::vector<std::string>& sections);
