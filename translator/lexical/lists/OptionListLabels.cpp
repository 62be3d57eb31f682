// A label that opens a line of an option list is the name the user types, kept as written: "hold:
// Allow automatic installs ...", "all: Turns on (or off) all force options", "overwrite:
// Overwrite one package's file with another's file" (dpkg(1)), "depends: Turn all dependency
// problems into warnings" (dpkg(1)). There "hold" is no "control" and "overwrite" no verb: a
// one-word label keeps only the reading of a name. A hyphenated label ("remove-protected") is
// read as written already.
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/sentence/OpeningLabel.h"
#include "translator/sentence/SentenceState.h"

void LexicalAnalysisContext::KeepOptionListLabelsAsWritten(Dictionary_EX recognisedForms) {
  if (ColonAfterOpeningLabel(State->words) != 1) return;
  ChartCell& cell = Cell(0, 0);
  for (uint16_t k = cell.ItemCount; k-- > 0;) {
    if (cell.Items[k].IsLexical()) cell.RemoveItem(k);
  }
  AddCommandNameReading(0, recognisedForms);
}
