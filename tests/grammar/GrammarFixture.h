// A small grammar in the engine's table layout, shared by the grammar tests.
#pragma once

#include "grammar/GrammarBuilder.h"

namespace grammar_fixture {

// Noun phrases, verb phrases and sentences over N, ART, ADJ, VT01, PREP, with one anonymous
// symbol, feature set XART on ART, value names "by" and "about", two split patterns and two
// symbol classes.
inline GrammarBuilder SmallGrammar() {
  GrammarBuilder b;
  b.AddFeatureName("about").AddFeatureName("by");
  b.SetSymbolSets("ART", {3, 0, 0}).SetSymbolSets("PREP", {15, 9, 0});
  b.SetPosition(3, 1, 1, 0, "0=1 1=0")
      .SetPosition(3, 2, 2, 1, "S=2 P=1 C=3 D=1")
      .SetPosition(3, 3, 1, 3, "0=1 1=0")
      .SetPosition(3, 4, 1, 4, "0=1 1=0")
      .SetPosition(3, 5, 3, 5, "0=0 1=1 2=2 3=3 4=4 5=5 6=6");
  const uint16_t singular = b.AddValue(3, {0x2000}, {});
  b.AddRule({.result = "NP", .left = "N", .tag = "np-n"});
  b.AddRule({.result = "NP",
             .left = "ART",
             .right = "N",
             .leftConstraint = {singular, 0, 0},
             .tag = "np-art-n"});
  b.AddRule({.result = "@ADJN", .left = "ADJ", .right = "N", .tag = "adj-n"});
  b.AddRule({.result = "NP", .left = "ART", .right = "@ADJN", .tag = "np-art-adjn"});
  b.AddRule({.result = "NP", .left = "@ADJN", .right = "PP", .tag = "adjn-pp"});
  b.AddRule({.result = "VP", .left = "VT01", .right = "NP", .weight = 1.5f, .tag = "vp"});
  b.AddRule({.result = "PP", .left = "PREP", .right = "NP", .tag = "pp"});
  b.AddRule({.result = "NP", .left = "NP", .right = "PP", .tag = "np-pp"});
  b.AddRule({.result = "S", .left = "NP", .right = "VP", .tag = "s"});
  b.AddSplitPattern(0, ":", 0, 1)
      .AddSplitPattern(0, "10", 2, 0)
      .AddSplitPattern(0, ", but he", 0, 2);
  b.AddToClass(18, "N").AddToClass(18, "PRN").AddToClass(19, "VT01");
  return b;
}

// A few rules over named symbols only, so its image stays small (the symbol blocks run up to the
// highest symbol used).
inline GrammarBuilder TinyGrammar() {
  GrammarBuilder b;
  b.AddFeatureName("by");
  b.SetSymbolSets("ART", {3, 0, 0});
  b.SetPosition(3, 1, 1, 0, "0=1 1=0");
  const uint16_t value = b.AddValue(3, {0x8000}, {});
  b.AddRule({.result = "NP", .left = "N"});
  b.AddRule({.result = "NP",
             .left = "ART",
             .right = "N",
             .leftConstraint = {value, 0, 0},
             .operations = {0x1000, 0x2000}});
  b.AddSplitPattern(0, ", but he", 0, 2).AddSplitPattern(0, "10", 2, 0);
  b.AddToClass(18, "N");
  return b;
}

}  // namespace grammar_fixture
