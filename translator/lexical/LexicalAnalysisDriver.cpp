// The lexical analysis of one sentence, step by step, and the chart it fills.
#include "translator/lexical/LexicalAnalysisContext.h"
#include "translator/lexical/ParseLimits.h"
#include "translator/sentence/SentenceState.h"

// Rebuilds the chart of one sentence and returns the unknown-word count that the dictionary lookup
// reported. The passes take no chart as argument: they share the cells and sentence features held
// in State, so their order is part of the result. Cells and parse limits are set up first, then
// the lookup and the passes that add or fix readings run, then the features are summed, and the
// dropping passes work on what is there. Trimming the cells and flagging the word cells come last.
uint16_t LexicalAnalysisContext::AnalyseSentenceLexically(Dictionary_EX mainDictionary,
                                                          Dictionary_EX recognisedForms,
                                                          Dictionary_EX unknownWords) {
  const uint16_t count = WordCount();
  // Assigning a new vector discards the cells of an earlier analysis, so no old reading or flag
  // survives; the word count must be final by now, since it sets the size.
  State->cells = std::vector<ChartCell>(ChartCellCount(count));
  itemExtraBound_ = 0;
  ConfigureParseLimits();
  const uint16_t unknownCount = LookUpSentenceWords(mainDictionary, recognisedForms, unknownWords);
  FindHyphenSequences();
  RecogniseCapitalisedSequences(recognisedForms);
  AddGluedCodeRunReadings(recognisedForms);
  AddFieldNameReadings(recognisedForms);
  AddSettingNameReadings(recognisedForms);
  AddOptionValueReadings(recognisedForms);
  AddEmptyQuoteReadings(recognisedForms);
  AddQuotedCommandLineReadings(recognisedForms);
  KeepEndOfOptionsMarksAsWritten(recognisedForms);
  KeepGraveQuotedWordsAsWritten(recognisedForms);
  KeepQuotedValuesAsWritten(recognisedForms);
  ReadAcronymPluralsAsNames(recognisedForms);
  ReadKeyNamesBeforeCommandNouns(recognisedForms);
  AddCommandNameReadings(recognisedForms);
  AddPagerNameReadings(recognisedForms);
  AddCommandNameReadingsAfterUse(recognisedForms);
  AddCommandNameReadingsAfterSystemNames(recognisedForms);
  AddSubcommandNameReadings(recognisedForms);
  AddProgramNamesOfNouns(recognisedForms);
  AddCommandNameReadingsInLists(recognisedForms);
  KeepLettersInListsAsWritten(recognisedForms);
  KeepOptionListLabelsAsWritten(recognisedForms);
  KeepEntryTermsAsWritten(recognisedForms);
  KeepLabelsBeforeDashesAsWritten(recognisedForms);
  KeepCapitalNamesInListsAsWritten();
  ReadCapitalPlaceholdersAsNouns();
  ReadSectionNamesInCapitalsAsNames(recognisedForms);
  ForceSetPOS(recognisedForms);
  EditPriorityLattice();
  // Alternates runs keep every class-4 reading open.
  if ((State->flags & kSingleBestParseFlag) != 0) CommitClass4Readings();
  // Must follow the passes that add readings and precede the mismatch test below, which compares
  // against these sums. Each cell adds only its strongest value per feature: readings with 3 and 5
  // for one feature add 5, not 8. The sums go on top of what State already holds, so a second call
  // would count the cells twice.
  AccumulateSentenceFeatures();
  DropFeatureMismatchedReadings();
  // Readings dropped from here on have already been counted in the sentence features, and nothing
  // is subtracted for them.
  DropNounReadingsAfterSubjectPronouns();
  UnmarkPunctuationDashes();
  UnmarkCompoundHyphens();
  DropNounReadingsOfClosingVerbs();
  DropNounReadingsOfJoinedVerbsBeforeBareObjects();
  DropNounReadingsOfPhrasalVerbsOpeningCommands();
  DropNounReadingsOfVerbsEndingShortClauses();
  DropNounReadingsOfVerbsAfterGerundSubjects();
  DropNounReadingsAfterDemonstrativeSubjects();
  DropQuestionReadingsOfRelativeWhich();
  DropHabitualReadingsOfPassiveUsedTo();
  DropInfinitiveReadingsOfToBeforeParticiples();
  DropVerbReadingsOfAdjectivesAfterItIsNot();
  DropNounReadingsOfInfinitivesAfterTellingObjects();
  DropNounReadingsOfVerbsBeforeGerundObjects();
  DropNounReadingsOfVerbsAfterSingularDeterminers();
  DropNounReadingsOfVerbsAfterOptionsAndNumbers();
  DropNounReadingsOfPhrasalPresentsAfterSubjects();
  DropNounReadingsOfVerbsBeforeDeterminedObjects();
  DropNounReadingsOfVerbsAfterSubjectAdverbs();
  DropNounReadingsOfVerbsAfterPronounAndOnly();
  DropAdverbReadingsOfTimeWordsInsideClauses();
  DropVerbReadingsOfPluralsAfterDo();
  DropBaseVerbReadingsAfterSingularSubjects();
  DropNounReadingsOfVerbsAfterPluralSubjects();
  DropBaseVerbReadingsAfterHave();
  DropBeReadingsOfPossessiveS();
  DropObjectReadingsOfMakeSureBeforeClauses();
  DropDeterminerReadingsOfThatBeforeClauseSubjects();
  DropBareVerbReadingsAfterDemonstrativeThat();
  DropVerbReadingsOfLastOutsideVerbGroups();
  ReadAboutBeforeAmountsAsGuesses();
  DropAdjectiveReadingsOfDatedPassives();
  DropNounReadingsOfLabelsInParentheses();
  DropGerundReadingsOfNounsBeforeOf();
  SettleReadingsOfGerundsAfterPhrasalVerbs();
  SettleGerundReadingsAfterPrepositions();
  SettleAdjectiveReadingsOfInfinitives();
  // Placed after the last pass that settles readings, so that each cell is trimmed at its final
  // number of items.
  ForEachCell([](ChartCell& cell, uint16_t, uint16_t) { cell.ShrinkItems(); });
  // Only ORs flags into the cells of single words and leaves their items alone, so it can follow
  // the trimming.
  MarkWordCells();
  return unknownCount;
}

void LexicalAnalysisContext::ConfigureParseLimits() {
  // Both the word count and the speed setting must be in State before this call.
  const ParseLimits limits = ParseLimitsFor(WordCount(), State->speed);
  State->beamWidth = limits.beamWidth;
  State->beamMargin = limits.beamMargin;
  State->pruneMargin = limits.pruneMargin;
}

// Loops over the words use this stored count as their bound, so it must not exceed the size of
// State's word list.
uint16_t LexicalAnalysisContext::WordCount() const { return State->wordCount; }

FinePOS_EX LexicalAnalysisContext::ReadingOf(const ChartItem& item) const {
  // An item holds an index rather than the reading itself; the copy returned here stays usable
  // after the item is removed from its cell.
  return State->EntryOfWord(item.firstIndex);
}
