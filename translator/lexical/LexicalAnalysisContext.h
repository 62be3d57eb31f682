// The lexical analysis of one prepared sentence: the passes that fill the sentence state's chart
// with readings from the dictionaries, the recognisers and the word groups.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Dictionary_EX.h"
#include "core/model/FinePOS_EX.h"
#include "core/model/Paraphrase_EX.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "translator/chart/ChartCell.h"
#include "translator/lexical/EntryPreference.h"
#include "translator/sentence/SentenceState.h"

struct SentenceSpan24;
struct SentenceWord;

// Per-word counters of the hyphenated compounds that start and end at the word.
struct SequenceMark {
  int16_t starts = 0;
  int16_t ends = 0;
};

// Made on the caller's stack for one sentence. Every pass reaches the chart, the words, the
// readings and the sentence's temporary dictionaries through State. Cells are named by (extra
// words, last word). Passes that remove items visit a cell's items from the last to the first.
class LexicalAnalysisContext {
 public:
  explicit LexicalAnalysisContext(SentenceState& state) : State(&state) {}

  // Allocates the chart, sets the parse limits, runs the lookups, recognisers, word-group
  // readings, part-of-speech forcing, lattice edits and filters, trims the cells and marks the
  // word cells. Returns the number of words that no dictionary or recogniser knows.
  uint16_t AnalyseSentenceLexically(Dictionary_EX mainDictionary, Dictionary_EX recognisedForms,
                                    Dictionary_EX unknownWords);

  // The beam and pruning limits of the sentence's length and the translation speed.
  void ConfigureParseLimits();

  // --- Chart items and dictionary lookup ---

  // One item over the extra + 1 words from start. The span flag marks the cell for rules
  // reserved for word groups.
  void AddLexicalItem(const FinePOS_EX& reading, uint16_t start, uint16_t extra, bool spanFlag);

  // Looks every word span up with longest-match extension, then the prepared phrases, runs the
  // item filters, the recognisers and the technical adjustments. Returns the unknown-word count.
  uint16_t LookUpSentenceWords(Dictionary_EX mainDictionary, Dictionary_EX recognisedForms,
                               Dictionary_EX unknownWords);

  // Marks the words first..end - 1 with the case the dictionary's headword gives them.
  void NoteHeadwordCase(uint16_t first, uint16_t end, std::string_view headword,
                        std::string_view key);

  // False only when the reading's dictionary learns and the user blocked every translation.
  bool IsFinePOSUsable(const FinePOS_EX& reading) const;

  void LookUpPreparedPhrases(Dictionary_EX mainDictionary);

  // A verb followed by a short object and a particle ("turn it off") also reads as the phrasal
  // verb of the dictionary ("turn off"), in place of its plain transitive readings.
  void AddSeparatedPhrasalVerbReadings(Dictionary_EX mainDictionary);
  // The "on" or "off" that ends the clause after the verb's object of bare nouns, or 0.
  uint16_t OnOffAfterBareObject(uint16_t verb) const;

  // --- Recognisers ---

  void RecogniseAllCapsWords(Dictionary_EX recognisedForms);
  uint16_t RecogniseSpecialForms(Dictionary_EX recognisedForms, Dictionary_EX unknownWords);
  // An unknown "-er" or "-est" form of an adjective of the main dictionary reads as that
  // adjective with "más" (comparatives/ComparativeReadings.cpp).
  void AddComparativeReadings(Dictionary_EX mainDictionary, Dictionary_EX unknownWords);
  // An unknown word of "re" (with a hyphen, or before a vowel) and a form of a verb of the main
  // dictionary reads as that form said with "de nuevo" (repetitions/RepeatedActionReadings.cpp).
  void AddRepeatedActionReadings(Dictionary_EX mainDictionary, Dictionary_EX unknownWords);
  // An unknown word of "un" and the participle of a verb of the main dictionary reads as an
  // adjective, "sin" and that verb's infinitive (negations/NotDoneParticipleReadings.cpp).
  void AddNotDoneParticipleReadings(Dictionary_EX mainDictionary, Dictionary_EX unknownWords);
  bool IsWordCovered(uint16_t word) const;
  bool RecogniseInitialSequence(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseNumberForms(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseInternetAddress(uint16_t word, Dictionary_EX dictionary);
  bool RecognisePhoneNumber(uint16_t word, Dictionary_EX dictionary);
  bool RecogniseIdentifier(uint16_t word, Dictionary_EX dictionary);
  void AddCapitalisedWordReadings(uint16_t word, Dictionary_EX dictionary);

  // --- Filters and sentence features ---

  void DropItemsWithoutCompanions();
  void DropRejectedReadings();
  void ChoosePreferredPriorityReading();
  void AccumulateSentenceFeatures();
  void DropFeatureMismatchedReadings();
  // Drops the noun readings of a word after a subject pronoun that reads as a present agreeing
  // with it (SubjectPronounReadings.cpp).
  void DropNounReadingsAfterSubjectPronouns();
  // Drops the noun readings of a present in "-s" that closes a clause after "and", a second
  // verb of a third person subject (ClosingVerbAfterAnd.cpp).
  void DropNounReadingsOfClosingVerbs();
  // Drops the noun readings of the present in "-s" that follows a clause-opening gerund and its
  // object, the verb of that gerund subject (GerundSubjectVerbs.cpp).
  void DropNounReadingsOfVerbsAfterGerundSubjects();
  // Drops the plural noun readings of a present in "-s" after "this" or ", which", the verb of
  // that pronoun (DemonstrativeSubjectVerbs.cpp).
  void DropNounReadingsAfterDemonstrativeSubjects();
  // Drops the question readings of "which" after a comma or a noun, before a finite verb: there
  // it is the relative pronoun (RelativeWhichReadings.cpp).
  void DropQuestionReadingsOfRelativeWhich();
  // Whether the word reads as a finite verb: a past, a tensed auxiliary, "be" or "have", or a
  // present of a word that is no noun.
  bool HasFiniteVerbReading(uint16_t word) const;
  // Whether the word has readings and every one has a grammar symbol that passes the test.
  bool ReadsOnlyAs(uint16_t word, bool (*test)(std::string_view symbol)) const;
  // Adds a name reading to a command named by its verb: a lower-case first word that only verbs
  // or adjectives read, before a third person verb, and a bare verb after a preposition
  // (CommandNameReadings.cpp).
  void AddCommandNameReadings(Dictionary_EX recognisedForms);
  // Keeps a command named by its verb as a name where it is the object of "use", "run" or
  // "invoke" (command-names/CommandNamesAfterUse.cpp).
  void AddCommandNameReadingsAfterUse(Dictionary_EX recognisedForms);
  // Keeps a command named by its verb, or a standard command named by a noun, as one name with
  // its system's name before it: "GNU find", "GNU tar"
  // (command-names/CommandNamesAfterSystemNames.cpp).
  void AddCommandNameReadingsAfterSystemNames(Dictionary_EX recognisedForms);
  // Keeps a program and its subcommand as one name, "git log", "systemctl start"
  // (command-names/SubcommandsAfterPrograms.cpp).
  void AddSubcommandNameReadings(Dictionary_EX recognisedForms);
  // Keeps a program named by a count noun ("top", "script") as its name where the noun would
  // need an article and has none (command-names/ProgramsNamedByNouns.cpp).
  void AddProgramNamesOfNouns(Dictionary_EX recognisedForms);
  // Keeps a command named by its verb as a name in a list with another program's name, "find and
  // xargs" (command-names/CommandNamesInLists.cpp).
  void AddCommandNameReadingsInLists(Dictionary_EX recognisedForms);
  // Keeps the pager "less" as its name where the comparative cannot stand: after a preposition
  // before a verb or a mark, as a subject, or as the object of "cause" before "to"
  // (command-names/ThePagerLess.cpp).
  void AddPagerNameReadings(Dictionary_EX recognisedForms);
  // Reads the keys that name a command between an article and "command" ("the :n command", "the
  // [[ command") as one name kept as written (command-names/KeyNamesBeforeCommandNouns.cpp).
  void ReadKeyNamesBeforeCommandNouns(Dictionary_EX recognisedForms);
  // Adds the reading of a command's name, kept as written, to the word.
  void AddCommandNameReading(uint16_t word, Dictionary_EX recognisedForms);
  // Reads a run of words written without a blank that holds the signs of code ("src/", "s///",
  // "38;5;0") as one name kept as written (code-text/GluedCodeRuns.cpp).
  void AddGluedCodeRunReadings(Dictionary_EX recognisedForms);
  // Reads the name of a header or field written with its colon ("the Location: header",
  // "\"From:\"") as one name kept as written (code-text/FieldNames.cpp).
  void AddFieldNameReadings(Dictionary_EX recognisedForms);
  // Reads a capitalised word between "the" and the noun "keyword", "directive" or "option"
  // ("the Ciphers keyword") as the setting's name, kept as written (code-text/SettingNames.cpp).
  void AddSettingNameReadings(Dictionary_EX recognisedForms);
  // Reads a one-letter option and the word that is its value ("-o remount,ro", "-o sync and")
  // as one name kept as written (code-text/OptionValues.cpp).
  void AddOptionValueReadings(Dictionary_EX recognisedForms);
  // Reads an acronym written with the small "s" of its plural ("RAIDs", "URLs") as a plural name
  // kept as written (AcronymPlurals.cpp).
  void ReadAcronymPluralsAsNames(Dictionary_EX recognisedForms);
  // Whether a reading of the word alone translates it as the acronym it pluralises ("DVD").
  bool TranslatesAsAcronym(uint16_t word) const;
  // Keeps a word that a manual quotes with a grave accent and an apostrophe ("`configure'") as
  // the literal it names, written as it is (code-text/GraveQuotedWords.cpp).
  void KeepGraveQuotedWordsAsWritten(Dictionary_EX recognisedForms);
  // Keeps a word in quotes where a manual names a value, a command or a keyword ("set to
  // "none"", "the subcommand "help"") as the literal it is (code-text/QuotedValueNames.cpp).
  void KeepQuotedValuesAsWritten(Dictionary_EX recognisedForms);
  // Reads options and other pieces of code written one after another in quotes ("--pty
  // --wait") as one name kept as written with its quotes (code-text/QuotedCommandLines.cpp).
  void AddQuotedCommandLineReadings(Dictionary_EX recognisedForms);
  // Keeps two hyphens standing alone after an option of a typed command, or after an article or
  // a preposition that names them, as the end-of-options mark (code-text/EndOfOptionsMarks.cpp).
  void KeepEndOfOptionsMarksAsWritten(Dictionary_EX recognisedForms);
  // Reads two quotes with nothing between them as the empty string, one name kept as written
  // (code-text/EmptyQuotes.cpp).
  void AddEmptyQuoteReadings(Dictionary_EX recognisedForms);
  // Keeps a letter listed with other letters ("K,M,G,T", "a, s, w") as the letter, a name
  // written as it is: no "g" of the gram, no article "a" (lists/LettersInLists.cpp).
  void KeepLettersInListsAsWritten(Dictionary_EX recognisedForms);
  // Keeps the one-word label that opens a line of an option list ("hold: Allow ...") as the
  // name it is, written as the source writes it (lists/OptionListLabels.cpp).
  void KeepOptionListLabelsAsWritten(Dictionary_EX recognisedForms);
  // Keeps the term that opens an entry of a list and its header in capitals ("suid SUID saved
  // user ID.") as one name written as the source writes it (lists/EntryTerms.cpp).
  void KeepEntryTermsAsWritten(Dictionary_EX recognisedForms);
  // Keeps the label that opens a line before a dash ("NEWS - current version number", "link -
  // network device.") and the dash as one title written as the source writes it
  // (lists/LabelsBeforeDashes.cpp).
  void KeepLabelsBeforeDashesAsWritten(Dictionary_EX recognisedForms);
  // Reads a lone word in capitals among small letters ("WHEN is never", "by SIZE") as the
  // placeholder it names: its noun or question word only (help-text/CapitalPlaceholders.cpp).
  void ReadCapitalPlaceholdersAsNouns();
  bool HasCapitalsEntry(uint16_t word) const;
  // Keeps words in capitals listed with names in capitals that no dictionary knows ("LABEL, UUID
  // or PARTUUID") as names written as the source writes them (help-text/CapitalNamesInLists.cpp).
  void KeepCapitalNamesInListsAsWritten();
  // Reads the heading in capitals that names a manual's section beside the word "section"
  // ("the EXAMPLES section", "see section UNUSUAL FILENAMES") as one name kept as written
  // (manual-references/SectionNamesInCapitals.cpp).
  void ReadSectionNamesInCapitalsAsNames(Dictionary_EX recognisedForms);
  // Whether the words first..last, written without a blank, are such a piece of code.
  bool IsCodeRun(uint16_t first, uint16_t last) const;
  // Drops the one-verb readings of "is used to" ("soler") before a verb, a passive of "use" with
  // an infinitive of purpose (PassiveUsedTo.cpp).
  void DropHabitualReadingsOfPassiveUsedTo();
  // Drops the infinitive-mark reading of "to" before a past participle that is no noun: there
  // "to" is the preposition (ToBeforeParticiples.cpp).
  void DropInfinitiveReadingsOfToBeforeParticiples();
  // Drops the verb readings of an adjective after "it is not" and before a clause-opening word
  // ("it is not clear whether"): there it is the adjective (ImpersonalAdjectiveReadings.cpp).
  void DropVerbReadingsOfAdjectivesAfterItIsNot();
  // Drops the noun readings of a word that is also a base verb after a verb of telling or
  // asking, its object and "to" ("warned residents to stay"): there it is the infinitive
  // (InfinitivesAfterTellingObjects.cpp).
  void DropNounReadingsOfInfinitivesAfterTellingObjects();
  // Drops the noun readings of a present in "-s" of a verb that takes a gerund for its object,
  // right before a gerund ("permits copying"): there it is the verb
  // (verbs-not-plural-nouns/VerbsBeforeGerundObjects.cpp).
  void DropNounReadingsOfVerbsBeforeGerundObjects();
  // Drops the noun readings of a present in "-s" after "and" and before a bare plural noun, a
  // second verb of a third person subject and its object ("and sets permissions")
  // (verbs-not-plural-nouns/JoinedVerbsBeforeBareObjects.cpp).
  void DropNounReadingsOfJoinedVerbsBeforeBareObjects();
  // A word that opens a phrasal verb of the dictionary ("turn off", "set up") is that verb, not a
  // noun, where a command or an infinitive begins: first in the sentence, or after "to".
  void DropNounReadingsOfPhrasalVerbsOpeningCommands();
  // Drops the noun readings of a present in "-s" that ends a clause opened by a subordinating
  // word, a determiner and one word ("when the program exits")
  // (verbs-not-plural-nouns/VerbsEndingShortClauses.cpp).
  void DropNounReadingsOfVerbsEndingShortClauses();
  // Drops the noun readings of a present in "-s" after a clause-opening determiner of one thing
  // ("this", "each", "a") and at most two singular nouns: a singular noun group cannot end in a
  // plural, so the word is the verb ("This option controls")
  // (verbs-not-plural-nouns/VerbsAfterSingularDeterminers.cpp).
  void DropNounReadingsOfVerbsAfterSingularDeterminers();
  // Drops the noun readings of a present in "-s" after an option, a path or a number that opens
  // a clause ("1 means", "-a shows") (verbs-not-plural-nouns/VerbsAfterOptionsAndNumbers.cpp).
  void DropNounReadingsOfVerbsAfterOptionsAndNumbers();
  // The first word of an option, a path or a number that ends right before the word, or the
  // word itself when none does.
  uint16_t FirstWordOfOptionOrNumberBefore(uint16_t word) const;
  // Drops the noun readings of a word in "-s" that opens a verb of two words in the third person
  // singular right after a noun, a name or a pronoun ("the output looks like")
  // (verbs-not-plural-nouns/PhrasalPresentsAfterSubjects.cpp).
  void DropNounReadingsOfPhrasalPresentsAfterSubjects();
  // Drops the noun readings of a present in "-s" between the singular noun that ends a
  // clause-opening subject and an article or a determiner, its object ("the option guarantees
  // this") (verbs-not-plural-nouns/VerbsBeforeDeterminedObjects.cpp).
  void DropNounReadingsOfVerbsBeforeDeterminedObjects();
  // Drops the noun readings of a present in "-s" after a noun and an adverb that stands before
  // verbs ("probing also returns") (verbs-not-plural-nouns/VerbsAfterSubjectAdverbs.cpp).
  void DropNounReadingsOfVerbsAfterSubjectAdverbs();
  // Drops the noun readings of a present in "-s" after "that only" or "it only" and before an
  // article, a determiner or a possessive, the verb and its object ("a commit that only records
  // the changes", "it only changes the order")
  // (verbs-not-plural-nouns/VerbsAfterPronounAndOnly.cpp).
  void DropNounReadingsOfVerbsAfterPronounAndOnly();
  // Drops the adverb readings of "before", "after" and "since" where a word other than a mark
  // that ends a clause follows: there they take an object or a clause (ClauseFinalTimeAdverbs.cpp).
  void DropAdverbReadingsOfTimeWordsInsideClauses();
  // Drops the noun readings of an "s" in parentheses that stands apart from the word before it:
  // there it labels an item, and only "(s)" straight after a noun marks its plural
  // (parentheses/PluralMarkReadings.cpp).
  void DropNounReadingsOfLabelsInParentheses();
  // Drops the third person present readings of a plural noun in "-s" right after "do", "does" or
  // "did", which take the bare verb or an object (verb-agreement/NounsAfterAuxiliaryDo.cpp).
  void DropVerbReadingsOfPluralsAfterDo();
  // Drops the base verb readings of a noun after a clause-opening determiner and a singular noun,
  // before a present in "-s": the subject's last noun, the present its verb
  // (verb-agreement/NounsAfterSingularSubjects.cpp).
  void DropBaseVerbReadingsAfterSingularSubjects();
  // Drops the noun readings of a word that is also a bare verb after a clause-opening
  // determiner and a plural noun: the subject's verb (verb-agreement/VerbsAfterPluralSubjects.cpp).
  void DropNounReadingsOfVerbsAfterPluralSubjects();
  // Drops the base verb readings of a noun right after "have", "has" or "had", which take a
  // participle, not the bare verb (verb-agreement/NounsAfterHave.cpp).
  void DropBaseVerbReadingsAfterHave();
  // Drops the "is" readings of "'s" between a word that reads only as a noun and a noun, or an
  // adjective and a noun: there it is the possessive (possessives/PossessiveReadingsOfS.cpp).
  void DropBeReadingsOfPossessiveS();
  // Drops the object readings of "make sure" before a word that opens a clause's subject: there
  // it takes the clause (clause-verbs/MakeSureBeforeClauses.cpp).
  void DropObjectReadingsOfMakeSureBeforeClauses();
  // Drops the determiner and pronoun readings of "that" before an article, a determiner or a
  // pronoun, or after a verb that takes a clause and before "if" or "when", and the determiner
  // reading before a noun that is only plural: there it opens a clause
  // (clause-verbs/ThatBeforeClauseSubjects.cpp).
  void DropDeterminerReadingsOfThatBeforeClauseSubjects();
  // Drops the bare verb readings of a noun after a verb and "that": there "that" is its
  // demonstrative (clause-verbs/DemonstrativeThatAfterVerbs.cpp).
  void DropBareVerbReadingsAfterDemonstrativeThat();
  // Whether a reading of the word alone is a lexical verb in the base form.
  bool HasBaseVerbReading(uint16_t word) const;
  // Keeps the gerund, adjective or noun readings of a word in "-ing" after a preposition by the
  // word after it (GerundReadingsAfterPrepositions.cpp).
  void SettleGerundReadingsAfterPrepositions();
  // Drops the gerund readings of a word in "-ing" that is a noun too, right before "of": the
  // name of an activity (gerund-nouns/GerundNounsBeforeOf.cpp).
  void DropGerundReadingsOfNounsBeforeOf();
  // Keeps a word in "-ing" after a phrasal verb that takes an object as that verb's gerund
  // object: the particle alone and the verb's intransitive readings give way
  // (GerundReadingsAfterPhrasalVerbs.cpp).
  void SettleReadingsOfGerundsAfterPhrasalVerbs();
  // Drops the adjective readings of a word after "to" that is a verb too, before an article or
  // a determiner: there it is the infinitive; elsewhere drops the verb readings that the lexicon
  // keeps for that place alone (InfinitivesBeforeDeterminers.cpp).
  void SettleAdjectiveReadingsOfInfinitives();
  // Whether the word reads as a past participle, and otherwise only as an adjective or a word
  // that opens no infinitive (no base verb, gerund, noun, adverb, "not", "be" or auxiliary).
  bool ReadsOnlyAsParticipleOrAdjective(uint16_t word) const;
  // Drops the verb readings of "last" except after an auxiliary or a modal, or after the "to"
  // of an infinitive that a verb or an adjective governs (VerbReadingsOfLast.cpp).
  void DropVerbReadingsOfLastOutsideVerbGroups();
  // Reads "about" before an amount as the adverb of a guess where what stands before it cannot
  // take it for a topic ("after about 10 seconds"), else as the preposition
  // (amounts/AboutBeforeAmounts.cpp).
  void ReadAboutBeforeAmountsAsGuesses();
  // The number of words of the amount (a number, or "a"/"an" and a unit) that starts at word.
  uint16_t AmountLengthAt(uint16_t word) const;
  // Whether the "about" at the word is a guess at the amount after it.
  bool GuessesAmountAt(uint16_t about) const;
  // Whether the word follows an auxiliary or a modal, or such a "to", with "not" between or not.
  bool StandsWhereBaseVerbStands(uint16_t word) const;
  // Drops the adjective readings of a participle after "was" or "were" and before the point in
  // time when it happened: the passive of an event (DatedPassiveParticiples.cpp).
  void DropAdjectiveReadingsOfDatedPassives();
  // Whether a reading of the word alone is a lexical verb's past participle.
  bool HasParticipleReading(uint16_t word) const;
  // Whether the word is "in", "on" or "during" before a year, a number, a version or the name
  // of a month or a day.
  bool OpensPointInTime(uint16_t word) const;
  // Drops the word's lexical noun readings, leaving its others (SubjectPronounReadings.cpp).
  void DropNounReadingsOf(uint16_t word);
  // Drops the word's lexical readings whose grammar symbol passes the test.
  void DropReadingsWhere(uint16_t word, bool (*test)(std::string_view symbol));
  // Whether a reading of the word alone has a grammar symbol that passes the test; whether one
  // is a noun.
  bool HasReadingWhere(uint16_t word, bool (*test)(std::string_view symbol)) const;
  // Drops the word's lexical readings that pass the test.
  void DropLexicalReadingsWhere(uint16_t word, bool (*test)(const FinePOS_EX& reading));
  // Whether a reading of the word alone passes the test.
  bool HasLexicalReadingWhere(uint16_t word, bool (*test)(const FinePOS_EX& reading)) const;
  bool HasNounReading(uint16_t word) const;
  // A verb reading of the word alone in the third person singular present; with intransitive,
  // of a verb that takes no object.
  bool HasThirdPersonPresentReading(uint16_t word, bool intransitive) const;
  bool HasPluralNounReading(uint16_t word) const;
  // Whether the words from word on are only marks that end a clause.
  bool OnlyClauseEndsFrom(uint16_t word) const;
  // Takes the option-prefix mark from a dash that is punctuation (PunctuationDashes.cpp).
  void UnmarkPunctuationDashes();
  // Takes the option-prefix mark from a hyphen inside a compound, or the hyphen out of the chart
  // where a part of the compound has no translation (CompoundHyphens.cpp).
  void UnmarkCompoundHyphens();
  // Whether a reading of the word alone (with a test, one whose grammar symbol passes it) has a
  // translation other than the word as written, or is an adjective with a translation.
  bool HasOwnTranslation(uint16_t word, bool (*test)(std::string_view symbol) = nullptr);
  // Whether every reading of the word alone is a verb.
  bool ReadsOnlyAsVerb(uint16_t word) const;
  void MarkWordCells();

  bool AreAllTranslationsRejected(const FinePOS_EX& reading) const;
  bool HasLearnedTranslation(const FinePOS_EX& reading) const;

  // --- Technical-dictionary readings ---

  void AdjustTechnicalReadings();
  bool IsRedundantTechnicalReading(const ChartCell& cell, uint16_t item) const;
  std::unique_ptr<Paraphrase_EX> FindSystemNounWithSameTranslation(const ChartCell& cell,
                                                                   uint16_t item) const;
  void InheritSemanticCodes(uint16_t lastWord, uint16_t extra, uint16_t item);
  void CollectNounSemanticCodes(std::set<uint16_t>& codes, const ChartCell& cell) const;
  FinePOS_EX MakeAdjustedTechnicalReading(const FinePOS_EX& reading, const ArgumentFrame& frame);
  Dictionary_EX GetSentenceCopyDictionary(uint16_t dictionaryNumber);

  // --- Word groups ---

  void FindHyphenSequences();
  void RecogniseCapitalisedSequences(Dictionary_EX recognisedForms);
  void AddHyphenSequenceReading(const SentenceSpan24& group, const char* category,
                                Dictionary_EX dictionary);
  void MarkHyphenSequenceBoundaries();

  // --- Part-of-speech forcing and lattice edits ---

  // Called for a cell related to a reference span; 0 goes on, any other value ends the walk.
  using RelatedCellAction = int32_t (*)(uint16_t extra, uint16_t lastWord, SentenceState& state,
                                        void* argument);

  // Makes the span of every part-of-speech setting an island that requires the setting's code,
  // empties the spans that contain or cross it and offers its SETPOS readings. A setting whose
  // start or end is no word boundary is passed over.
  void ForceSetPOS(Dictionary_EX recognisedForms);
  void AddSetPOSReading(ChartCell& cell, const char* category, Dictionary_EX dictionary);
  // The first word whose start (or end) offset is value; 0 when none is.
  static uint16_t WordIndexAtOffset(uint16_t value, bool useEnd, const SentenceState& state);

  // Commits the most preferred class-5 spans one after another, empties the spans in conflict
  // with them and protects (flag 0x80) the spans around the words they cover.
  void EditPriorityLattice();
  // Per start word, the end of its most preferred class-5 span (the longer on a tie), or none.
  void CollectClass5Spans(std::vector<uint16_t>& table);
  void CommitClass5Spans(std::vector<uint16_t>& table);
  // The start of the most preferred span of the table, or -1 when it has none.
  int16_t SelectBestClass5Span(const std::vector<uint16_t>& table) const;
  // Drops the entries that reach into the committed span start..end; starts before it fall back
  // to their best class-5 span that ends before it.
  void RetargetClass5Spans(std::vector<uint16_t>& table, uint16_t start, uint16_t end);
  // Keeps the cell's items of its attached reading or of the reading's broad category.
  void KeepCommittedReadings(uint16_t extra, uint16_t lastWord);
  void ProtectCoveredRuns(const std::vector<uint8_t>& covered);

  // Visits the cells that share a word with the reference span, by extra words and then last
  // word, calling the action on those in the first enabled relation that holds: the cell
  // contains the span, crosses it, lies inside it, or equals it. Returns the first non-zero
  // result of the action, else 0.
  int32_t ForEachRelatedCell(uint16_t extra, uint16_t lastWord, bool contains, bool crosses,
                             bool inside, bool equal, RelatedCellAction action, void* argument);
  void ClearRelatedCells(uint16_t extra, uint16_t lastWord, bool contains, bool crosses,
                         bool inside, bool equal);
  // Actions: release the attached reading and empty the items (the array stays); set the flag
  // bits *argument (a uint16_t); mark the words of a cell with an attached reading in the
  // covered table *argument (a std::vector<uint8_t>).
  static int32_t ClearCell(uint16_t extra, uint16_t lastWord, SentenceState& state, void*);
  static int32_t OrCellFlags(uint16_t extra, uint16_t lastWord, SentenceState& state, void* flags);
  static int32_t MarkCoveredWords(uint16_t extra, uint16_t lastWord, SentenceState& state,
                                  void* covered);

  // Longest spans first: commits each unprotected span with a class-4 item to its class-4
  // items and empties the spans inside it, unless a crossing span is committed or an island.
  void CommitClass4Readings();
  void CommitClass4Span(uint16_t extra, uint16_t lastWord);
  // Whether a cell that starts before the span and ends inside it (before its last word), or
  // starts inside it (after its first word) and ends after it, has one of the mask bits.
  bool HasFlaggedCrossingCell(uint16_t extra, uint16_t lastWord, uint16_t mask) const;

  // The cell of the span of extra + 1 words ending at lastWord. Inline: the passes visit every
  // cell of the chart, and the call cost more than the cell's index.
  ChartCell& Cell(uint16_t extra, uint16_t lastWord) const {
    return State->cells[ChartCellIndex(extra, lastWord)];
  }

  // The reading of a lexical item.
  FinePOS_EX ReadingOf(const ChartItem& item) const;

  // Reports a word that no dictionary knows through the state's callback, when it has one.
  void ReportUnknownWord(uint16_t word) const;

  uint16_t WordCount() const;

  SentenceState* State;
  // The hyphenated-compound counters, only while RecogniseCapitalisedSequences runs.
  std::vector<SequenceMark>* SequenceMarks = nullptr;

 private:
  // Calls visit(cell, extra, lastWord) for every cell that may hold items (see ItemExtraLimit),
  // by extra words, then by last word.
  template <class Visit>
  void ForEachCell(Visit visit) const;

  // The cells of spans with this many extra words or more hold no item and so no attached
  // reading: only AddLexicalItem gives a cell items, and most cells of a long sentence span more
  // words than any dictionary phrase. The word count while the chart was not made by this
  // context.
  uint16_t ItemExtraLimit() const;

  // The most extra words of a span given an item since the chart was made, plus one; the whole
  // chart until AnalyseSentenceLexically makes it.
  uint16_t itemExtraBound_ = UINT16_MAX;

  // The reading's priority class with the sentence's HonorPriority bytes applied.
  int EffectiveClass(const FinePOS_EX& reading) const;
  bool HasClass5Reading(uint16_t extra, uint16_t lastWord) const;
  // CompareEntryPreference of copies of the attached readings of two spans (first and last
  // word each).
  int32_t CompareSpanReadings(uint16_t firstStart, uint16_t firstEnd, uint16_t secondStart,
                              uint16_t secondEnd) const;

  // One item over a number and the time suffix split from it, kept as written.
  void AddTimeWithSuffixReading(uint16_t word, Dictionary_EX dictionary);

  // AddRecognisedReading, then one item over the word.
  void AddWordReading(uint16_t word, Dictionary_EX dictionary, const std::string& translation,
                      const char* category);
  // One code-text name kept as written over words first..last, in place of every reading of a
  // part of them or of a part and a word beside them.
  void AddCodeTextSpan(uint16_t first, uint16_t last, Dictionary_EX dictionary,
                       const char* category = "N_CODE_TEXT");
};

inline uint16_t LexicalAnalysisContext::ItemExtraLimit() const {
  const uint16_t count = WordCount();
  return itemExtraBound_ < count ? itemExtraBound_ : count;
}

template <class Visit>
void LexicalAnalysisContext::ForEachCell(Visit visit) const {
  const uint16_t count = WordCount();
  const uint16_t extras = ItemExtraLimit();
  for (uint16_t extra = 0; extra < extras; ++extra) {
    for (uint16_t last = extra; last < count; ++last) visit(Cell(extra, last), extra, last);
  }
}

// A new fine part of speech under the headword's entry of the dictionary, with one translation,
// both filled from the grammar-code row named category. Returns the translation.
Paraphrase_EX AddRecognisedReading(Dictionary_EX dictionary, const std::string& headword,
                                   const std::string& translation, const char* category);

// Multiplies the reading's first weight by factor, kept within 16 bits.
void ScaleReadingWeight(const FinePOS_EX& reading, int factor);
