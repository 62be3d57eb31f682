// The user-dictionary entry view: categories, headwords, code strings, translation texts, frames
// and codes computed from the entry group's fields.
#include "userdict/model/EntryRep_EX_50UserDict.h"

#include <cstring>

#include "core/handles/SingleEltForwardIteratorRep_.h"
#include "core/symbols/UserSemantics.h"
#include "core/handles/VectorByValueForwardIteratorRep_.h"
#include "dictionary/codes/GrammarCodeTable.h"
#include "dictionary/model/NotSupportedOnDictionary.h"
#include "dictionary/userentries/UDCategoryTable.h"
#include "dictionary/userentries/UDEntryGroupCategory.h"
#include "platform/CodePage.h"

using namespace platform;

namespace {

// Part-of-speech numbers as get_POS reports them, compared with pos_ throughout. A number outside
// this list falls to the default branches: no argument slots, translation part of speech 1 and an
// empty translation code.
constexpr int32_t kAdjective = 1, kAdverb = 2, kNoun = 3, kVerb = 4, kConjunction = 5,
                  kPreposition = 6, kPhrase = 7;
// The grammar symbol of the noun categories.
constexpr uint32_t kNounSymbol = 22;

// Calls one numeric getter of the group through a member pointer, so each field read has the same
// failure path: a failed HRESULT is thrown instead of the value being returned.
int32_t ReadNumber(IUDEntryGroup* group, HRESULT (IUDEntryGroup::*getter)(int32_t*)) {
  int32_t value = 0;
  ThrowIfFailed((group->*getter)(&value));
  return value;
}

// Code page 1252 is tried first, and the system's ANSI code page only when that conversion gives
// no result. If both fail the text becomes empty, so callers can't tell a failed conversion from
// an empty field.
std::string Narrow(const std::u16string& wide) {
  if (wide.empty()) return {};
  if (auto narrow = WideToMultiByte(CP_WINDOWS_1252, wide)) return *narrow;
  return WideToMultiByte(CP_ACP, wide).value_or(std::string());
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Splits on runs of any white space and yields no empty words. GetCodes relies on this when it
// counts words from the end of a form.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Cuts at the first blank only, not at tabs. A text that starts with a blank gives an empty word,
// and a text without one is returned whole.
std::string FirstWord(const std::string& text) {
  const std::size_t space = text.find(' ');
  return space == std::string::npos ? text : text.substr(0, space);
}

// Folds A to Z only, whatever the locale; accented letters of code page 1252 pass through
// unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The ending must be given in lower case, because only the word's letters are folded before the
// comparison.
bool EndsWithIgnoringCase(const std::string& word, const char* ending) {
  const std::size_t n = std::strlen(ending);
  if (word.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (LowerAscii(word[word.size() - n + i]) != ending[i]) return false;
  }
  return true;
}

// The category must be a valid index into the category table, which isn't checked here; the view
// passes category_, set by LookupUDCategory. A category whose row has no grammar code is a
// mismatch between the two tables, not a user's mistake, hence the logic_error.
const GrammarCodeRecord& RecordOfCategory(uint32_t category) {
  const GrammarCodeRecord* record = FindGrammarCodeRecord(UDCategoryTable()[category].grammarCodeRow);
  if (record == nullptr) throw std::logic_error("a user-dictionary category names no grammar code");
  return *record;
}

// How many argument slots a category has.
uint32_t SlotCount(int32_t pos, int32_t verbType, int32_t adjectiveType) {
  switch (pos) {
    case kAdjective:
      return adjectiveType == 2 ? 2 : adjectiveType == 1 ? 1 : 0;
    case kNoun:
    case kPreposition:
      return 1;
    case kVerb: {
      // Indexed by verb type 0 to 9, so the range test below must change with the table's length.
      // A verb of type 2 has three slots, one of type 5 has one.
      static constexpr uint32_t byType[] = {0, 2, 3, 3, 3, 1, 2, 1, 2, 1};
      return verbType >= 0 && verbType <= 9 ? byType[verbType] : 0;
    }
    default:
      return 0;
  }
}

}  // namespace

// Cuts words off the end by moving back from blank to blank. "look up" as a verb of type 2 gives
// "look", and "put up with" as type 4 gives "put". It is all or nothing: "go on" as type 4 has
// only one blank for two words to drop, so the whole form comes back, not "go".
std::string UDHeadwordOfForm(const std::string& form, int32_t pos, int32_t verbType,
                             int32_t adjectiveType) {
  uint32_t drop = 0;
  if (pos == kAdjective && adjectiveType == 2) drop = 1;
  if (pos == kVerb && (verbType == 2 || verbType == 3 || verbType == 6)) drop = 1;
  if (pos == kVerb && (verbType == 4 || verbType == 8)) drop = 2;
  std::size_t end = form.size();
  for (uint32_t i = 0; i < drop; ++i) {
    // Searching from end - 1 skips the blank found in the previous round. The test for zero keeps
    // the subtraction from wrapping when that blank was the form's first character.
    const std::size_t space = end == 0 ? std::string::npos : form.rfind(' ', end - 1);
    if (space == std::string::npos) return form;
    end = space;
  }
  return form.substr(0, end);
}

// Part of speech, types, category and headword are read once here and kept, while translations,
// slots and forms are read from the group at each call. A view made before the entry's types are
// changed therefore goes on answering with the old ones.
EntryRep_EX_50UserDict::EntryRep_EX_50UserDict(const Dictionary_EX& owner,
                                               const UDFileInterfaces& file, IUDEntryGroup* group,
                                               uint32_t formIndex)
    : owner_(owner), file_(file), group_(group), form_(formIndex) {
  if (!group_) throw E_POINTER;
  pos_ = ReadNumber(group, &IUDEntryGroup::get_POS);
  verbType_ = ReadNumber(group, &IUDEntryGroup::get_VerbType);
  subTypeB_ = ReadNumber(group, &IUDEntryGroup::get_SubTypeB);
  adjectiveType_ = ReadNumber(group, &IUDEntryGroup::get_AdjectiveType);
  const std::optional<uint32_t> category = LookupUDCategory(group, static_cast<int32_t>(formIndex));
  // Computed before the category is tested, because the exception's message names the headword. It
  // needs pos_ and the types read above.
  headword_ = UDHeadwordOfForm(FormText(), pos_, verbType_, adjectiveType_);
  if (!category) {
    throw UncategorisedUDEntry("user-dictionary entry \"" + headword_ + "\" (part of speech " +
                               std::to_string(pos_) + ", form " + std::to_string(formIndex) +
                               ") fits no category; correct its types or forms");
  }
  category_ = *category;
}

std::string EntryRep_EX_50UserDict::FormText() {
  return GetUDSourceInflectionA(group_.Get(), static_cast<int32_t>(form_));
}

// Reads one text field afresh from the group. The ScopedBstr owns the returned string, which is
// released even when the HRESULT makes ThrowIfFailed throw.
std::string EntryRep_EX_50UserDict::NarrowText(HRESULT (IUDEntryGroup::*getter)(BSTR*)) {
  ScopedBstr text;
  ThrowIfFailed((group_.Get()->*getter)(text.Receive()));
  return Narrow(BstrToString(text.Get()));
}

// Never returns, which is why the refused operations with a result type need no return statement
// after calling it.
void EntryRep_EX_50UserDict::Refuse(const char* operation) {
  throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(owner_, operation);
}

// A view covers one form, so another form needs a new view over the same group. Its constructor
// can throw UncategorisedUDEntry, since the category is looked up per form. The callers wrap the
// result in a FinePOS_EX at once.
EntryRep_EX_50UserDict* EntryRep_EX_50UserDict::ViewOfForm(uint32_t formIndex) {
  if (formIndex == form_) return this;
  return new EntryRep_EX_50UserDict(owner_, file_, group_.Get(), formIndex);
}

Dictionary_EX EntryRep_EX_50UserDict::GetDictionary() { return owner_; }

uint32_t EntryRep_EX_50UserDict::GetHeadwordLength() {
  return static_cast<uint32_t>(headword_.size());
}

// Copies at most size bytes. strncpy adds no terminator when the headword fills the buffer, so a
// terminated copy needs GetHeadwordLength() + 1 bytes; any space beyond that is filled with zeros.
void EntryRep_EX_50UserDict::CopyHeadword(char* buffer, uint32_t size) {
  std::strncpy(buffer, headword_.c_str(), size);
}

// No pointer is offered; the headword is obtained through GetHeadwordLength and CopyHeadword.
const char* EntryRep_EX_50UserDict::GetHeadword() { return nullptr; }

// Compares entries, not forms: two views of different forms of one entry are equal. Both must
// belong to the same dictionary object. IsSameEntry answers "no" with a success code other than
// S_OK, so the result is compared with S_OK, while a failure is thrown.
bool EntryRep_EX_50UserDict::Equals(const EntryRep_LangPair_* other) {
  if (other == this) return true;
  const auto* view = dynamic_cast<const EntryRep_EX_50UserDict*>(other);
  if (view == nullptr || view->owner_.GetSharedRep() != owner_.GetSharedRep()) return false;
  return ThrowIfFailed(group_->IsSameEntry(view->group_.Get())) == S_OK;
}

// The view has exactly one fine part of speech, index 0, so the methods taking an index ignore it.
ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetFinePOSes() {
  return ForwardIterator<FinePOS_EX>(new SingleEltForwardIteratorRep_<FinePOS_EX>(FinePOS_EX(this, 0)));
}

FinePOS_EX EntryRep_EX_50UserDict::AddFinePOS() { Refuse("AddFinePOS"); }
void EntryRep_EX_50UserDict::RemoveFinePOS(FinePOS_EX) { Refuse("RemoveFinePOS"); }

// The base is the form the group names as its headword form; when that is this view's own form,
// the handle refers to this same view.
FinePOS_EX EntryRep_EX_50UserDict::GetCFBase(uint32_t) {
  int32_t headwordIndex = 0;
  ThrowIfFailed(group_->get_HeadwordIndex(&headwordIndex));
  return FinePOS_EX(ViewOfForm(static_cast<uint32_t>(headwordIndex)), 0);
}

void EntryRep_EX_50UserDict::SetCFBase(uint32_t, FinePOS_EX) { Refuse("SetCFBase"); }

// Collects the non-empty forms among indices 0 to 4, this view's own form and the headword form
// included. One form that fits no category makes the whole call throw.
ForwardIterator<FinePOS_EX> EntryRep_EX_50UserDict::GetCFs(uint32_t) {
  std::vector<FinePOS_EX> forms;
  for (uint32_t i = 0; i < 5; ++i) {
    if (GetUDSourceInflectionA(group_.Get(), static_cast<int32_t>(i)).empty()) continue;
    forms.emplace_back(ViewOfForm(i), 0);
  }
  return ForwardIterator<FinePOS_EX>(new VectorByValueForwardIteratorRep_<FinePOS_EX, std::vector<FinePOS_EX>>(forms));
}

int16_t EntryRep_EX_50UserDict::GetGrammarSymbol(uint32_t) {
  return static_cast<int16_t>(GrammarCodeSymbol(RecordOfCategory(category_)));
}
void EntryRep_EX_50UserDict::SetGrammarSymbol(uint32_t, int16_t) { Refuse("SetGrammarSymbol"); }
bool EntryRep_EX_50UserDict::IsPrimed(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetPrimed(uint32_t, bool) { Refuse("SetPrimed"); }
bool EntryRep_EX_50UserDict::GetLexicalFlag(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetLexicalFlag(uint32_t, bool) { Refuse("SetLexicalFlag"); }

// Maps the group's CodeC at each call, without caching: 1 gives 2, 2 gives 5 and anything else 0.
int EntryRep_EX_50UserDict::GetPriority(uint32_t) {
  switch (ReadNumber(group_.Get(), &IUDEntryGroup::get_CodeC)) {
    case 1:
      return 2;
    case 2:
      return 5;
    default:
      return 0;
  }
}
void EntryRep_EX_50UserDict::SetPriority(uint32_t, int) { Refuse("SetPriority"); }
bool EntryRep_EX_50UserDict::IsParaphraseBlocked(uint32_t) { return false; }
bool EntryRep_EX_50UserDict::IsBlocked(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetParaphraseBlocked(uint32_t, bool) { Refuse("SetParaphraseBlocked"); }
void EntryRep_EX_50UserDict::SetBlocked(uint32_t, bool) { Refuse("SetBlocked"); }
bool EntryRep_EX_50UserDict::IsHidden(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetHidden(uint32_t, bool) { Refuse("SetHidden"); }
bool EntryRep_EX_50UserDict::CannotBeginSent(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetCannotBeginSent(uint32_t, bool) { Refuse("SetCannotBeginSent"); }
bool EntryRep_EX_50UserDict::CannotEndSent(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetCannotEndSent(uint32_t, bool) { Refuse("SetCannotEndSent"); }
bool EntryRep_EX_50UserDict::CannotBeginAndEndSent(uint32_t) { return false; }
void EntryRep_EX_50UserDict::SetCannotBeginAndEndSent(uint32_t, bool) {
  Refuse("SetCannotBeginAndEndSent");
}
int16_t EntryRep_EX_50UserDict::GetParaphrasePValue(uint32_t) { return 0; }
// Both values of the flag get the same answer, the value in the category's grammar code row.
int16_t EntryRep_EX_50UserDict::GetPValue(uint32_t, bool) {
  return RecordOfCategory(category_).pValue;
}
void EntryRep_EX_50UserDict::SetParaphrasePValue(uint32_t, int16_t) { Refuse("SetParaphrasePValue"); }
void EntryRep_EX_50UserDict::SetPValue(uint32_t, int16_t, bool) { Refuse("SetPValue"); }

// Starts from the category's code row and replaces each "#" placeholder with text from the form.
// For adjectives and verbs the words are dealt out from the end: with "look up" and two
// placeholders, the later gets "up" and the earlier "look".
FinePOSCodes EntryRep_EX_50UserDict::GetCodes(uint32_t) {
  const GrammarCodeRecord& record = RecordOfCategory(category_);
  FinePOSCodes codes;
  for (std::size_t i = 0; i < FinePOSCodes::kCodeCount; ++i) codes.Set(i, record.codes[i]);
  const std::string form = FormText();
  const std::vector<std::string> words = Words(form);
  uint32_t next = 0;
  // Runs from the last code to the first, since the decrement happens inside the test; this
  // matches the words being taken from the end.
  for (std::size_t i = FinePOSCodes::kCodeCount; i-- > 0;) {
    if (codes.Get(i) != "#") continue;
    std::string word;
    if (pos_ == kAdjective || pos_ == kVerb) {
      // With more placeholders than words, word stays empty and the leftover placeholders become
      // empty codes.
      if (next < words.size()) word = words[words.size() - 1 - next];
    } else {
      // Other parts of speech put the whole form into each placeholder, with blanks turned into
      // underscores: "ice cream" gives "ice_cream".
      word = form;
      for (char& c : word) {
        if (c == ' ') c = '_';
      }
    }
    ++next;
    if (!word.empty()) {
      // Makes the code begin with a letter a to z. Only the first character changes: "NATO" gives
      // "nATO", and "3D" gives "qD". An accented first letter also becomes 'q'.
      const char first = word[0];
      if (first >= 'A' && first <= 'Z') {
        word[0] = LowerAscii(first);
      } else if (!(first >= 'a' && first <= 'z')) {
        word[0] = 'q';
      }
    }
    codes.Set(i, word);
  }
  return codes;
}

void EntryRep_EX_50UserDict::SetCodes(uint32_t, const FinePOSCodes*) { Refuse("SetCodes"); }
// The codes are built at each call and not stored, so there is nothing to point to; GetCodes
// returns them by value.
const FinePOSCodes* EntryRep_EX_50UserDict::GetCodesPointer(uint32_t) { return nullptr; }
uint32_t EntryRep_EX_50UserDict::GetFeatureCount(uint32_t) { return 0; }
std::vector<FeatureSetting> EntryRep_EX_50UserDict::GetFeatures(uint32_t) { return {}; }
void EntryRep_EX_50UserDict::SetFeatures(uint32_t, const std::vector<FeatureSetting>&) {
  Refuse("SetFeatures");
}

ForwardIterator<Paraphrase_EX> EntryRep_EX_50UserDict::GetParaphrases(uint32_t) {
  return ForwardIterator<Paraphrase_EX>(
      new SingleEltForwardIteratorRep_<Paraphrase_EX>(Paraphrase_EX(this, 0)));
}
Paraphrase_EX EntryRep_EX_50UserDict::AddParaphrase(uint32_t) { Refuse("AddParaphrase"); }
void EntryRep_EX_50UserDict::RemoveParaphrase(uint32_t, Paraphrase_EX) { Refuse("RemoveParaphrase"); }
FinePOS_EX EntryRep_EX_50UserDict::GetParaphraseFinePOS(uint32_t) { return FinePOS_EX(this, 0); }

std::string EntryRep_EX_50UserDict::GetStoredTranslationInflection(uint32_t, uint32_t key) {
  // Only bit 1 of the key matters here. Bit 0, which GetTranslationInflectionKeys sets for
  // feminine, selects no other text, so keys 2 and 3 both read TextB.
  if (pos_ == kNoun && (key & 2u) != 0) return NarrowText(&IUDEntryGroup::get_TextB);
  return NarrowText(&IUDEntryGroup::get_TextA);
}

void EntryRep_EX_50UserDict::SetStoredTranslationInflection(uint32_t, uint32_t, const std::string&) {
  Refuse("SetStoredTranslationInflection");
}

// Only verbs are rewritten. The four letters of the ending are replaced by its two-letter
// infinitive, so "irse" alone leaves an empty stem and gives "se ir".
std::string EntryRep_EX_50UserDict::GetTranslationInflection(uint32_t p, uint32_t key) {
  const std::string text = GetStoredTranslationInflection(p, key);
  if (pos_ != kVerb) return text;
  const std::string word = FirstWord(text);
  static constexpr const char* kReflexive[][2] = {{"arse", "ar"}, {"erse", "er"}, {"irse", "ir"}};
  for (const auto& ending : kReflexive) {
    if (EndsWithIgnoringCase(word, ending[0])) {
      return "se " + word.substr(0, word.size() - 4) + ending[1];
    }
  }
  return text;
}

void EntryRep_EX_50UserDict::SetTranslationInflection(uint32_t, uint32_t, const std::string&) {
  Refuse("SetTranslationInflection");
}

std::vector<uint32_t> EntryRep_EX_50UserDict::GetTranslationDialects(uint32_t) { return {}; }

// Bit 0 marks feminine, bit 1 the noun's second text. A feminine noun with TextB filled gives 1
// and 3, a noun without gender or TextB gives 0. Parts of speech other than noun and adjective
// have the single key 0.
std::vector<uint32_t> EntryRep_EX_50UserDict::GetTranslationInflectionKeys(uint32_t) {
  const uint32_t feminine = NarrowText(&IUDEntryGroup::get_TextD) == "Feminine" ? 1u : 0u;
  if (pos_ == kNoun) {
    std::vector<uint32_t> keys{feminine};
    if (!NarrowText(&IUDEntryGroup::get_TextB).empty()) keys.push_back(feminine | 2u);
    return keys;
  }
  if (pos_ == kAdjective) return {feminine};
  return {0};
}

uint32_t EntryRep_EX_50UserDict::GetTranslationPOS(uint32_t) {
  switch (pos_) {
    case kAdjective:
      return 2;
    case kNoun:
      return 3;
    case kVerb:
      return 6;
    case kPreposition:
      return 4;
    default:
      return 1;
  }
}
void EntryRep_EX_50UserDict::SetTranslationPOS(uint32_t, uint32_t) { Refuse("SetTranslationPOS"); }
int32_t EntryRep_EX_50UserDict::GetTranslationKey(uint32_t) { return 0; }
void EntryRep_EX_50UserDict::SetTranslationKey(uint32_t, int32_t) { Refuse("SetTranslationKey"); }

// A noun starts from a ready-made frame, anything else from an empty one; the entry's own slot
// labels are then parsed into it.
ArgumentFrame EntryRep_EX_50UserDict::GetArgumentFrame(uint32_t) {
  ArgumentFrame frame;
  const bool noun = GrammarCodeSymbol(RecordOfCategory(category_)) == kNounSymbol;
  if (noun) {
    const std::string headword = NarrowText(&IUDEntryGroup::get_Headword);
    // Judged by the entry's Headword field, not by this view's form, so all forms of an entry
    // start from the same frame. Only A to Z counts as a capital.
    const bool named = !headword.empty() && headword[0] >= 'A' && headword[0] <= 'Z';
    frame = named ? NamedNounFrame() : PlainNounFrame();
  }
  const uint32_t slots = SlotCount(pos_, verbType_, adjectiveType_);
  // The second bound keeps k within the three slots read here, whatever SlotCount returns. Slots
  // with no labels keep what the starting frame holds.
  for (uint32_t k = 0; k < slots && k < 3; ++k) {
    ScopedBstr text;
    ThrowIfFailed(group_->get_SemanticSlot(static_cast<int32_t>(k), text.Receive()));
    const std::string labels = Narrow(BstrToString(text.Get()));
    if (!labels.empty()) UserSemantics::ParseLabels(frame.slots[k], labels, noun, nullptr);
  }
  return frame;
}

void EntryRep_EX_50UserDict::SetArgumentFrame(uint32_t, const ArgumentFrame*) {
  Refuse("SetArgumentFrame");
}
const ArgumentFrame* EntryRep_EX_50UserDict::GetArgumentFramePointer(uint32_t) { return nullptr; }
FeatureMask EntryRep_EX_50UserDict::GetFeatureMask(uint32_t) { return {}; }
void EntryRep_EX_50UserDict::SetFeatureMask(uint32_t, const FeatureMask&) { Refuse("SetFeatureMask"); }

const FeatureMask* EntryRep_EX_50UserDict::GetFeatureMaskPointer(uint32_t) {
  // One empty mask shared by all views, so the pointer stays valid after the view is gone.
  static const FeatureMask none;
  return &none;
}

// Only verbs of types 1 and 6 with a preposition have a pattern. With "in", type 1 gives "(NP*
// :-in-PREP)" and type 6 "(PREP :=in)". A preposition of 100 characters or more counts as none.
std::string EntryRep_EX_50UserDict::GetTransferPattern(uint32_t) {
  if (pos_ != kVerb) return {};
  ScopedBstr text;
  ThrowIfFailed(group_->get_Preposition(0, text.Receive()));
  const std::string preposition = Narrow(BstrToString(text.Get()));
  if (preposition.empty() || preposition.size() >= 100) return {};
  if (verbType_ == 1) return "(NP* :-" + preposition + "-PREP)";
  if (verbType_ == 6) return "(PREP :=" + preposition + ")";
  return {};
}

void EntryRep_EX_50UserDict::SetTransferPattern(uint32_t, const std::string&) {
  Refuse("SetTransferPattern");
}

// Fills a fixed template for the part of speech, overwriting single positions, so the code's
// length never depends on the entry.
std::string EntryRep_EX_50UserDict::GetTranslationCode(uint32_t p) {
  switch (pos_) {
    case kAdjective: {
      std::string code = "A0_B0__";
      // A first word not ending in "o" changes positions 1 and 2. "grande" with placement "After"
      // gives "A35F0__", where "rojo" gives "A0_F0__".
      if (!EndsWithIgnoringCase(FirstWord(GetTranslationInflection(p, 0)), "o")) {
        code[1] = '3';
        code[2] = '5';
      }
      if (NarrowText(&IUDEntryGroup::get_AdjectivePlacement) == "After") code[3] = 'F';
      const std::string toBe = NarrowText(&IUDEntryGroup::get_AdjectiveToBeType);
      if (toBe == "Estar Only") code[4] = '1';
      if (toBe == "Ser Likely") code[4] = '2';
      if (toBe == "Estar Likely") code[4] = '3';
      return code;
    }
    case kAdverb:
      return "D";
    case kNoun: {
      // A feminine noun with a second text gives "NFSX_0_0".
      std::string code = "NMS0_0_0";
      const std::string gender = NarrowText(&IUDEntryGroup::get_TextD);
      if (!gender.empty() && gender[0] == 'F') code[1] = 'F';
      if (!NarrowText(&IUDEntryGroup::get_TextB).empty()) code[3] = 'X';
      return code;
    }
    case kVerb: {
      std::string code = "Va000_________5";
      // Uses the rewritten text, so a reflexive verb arrives here as "se" plus its infinitive.
      const std::string text = GetTranslationInflection(p, 0);
      std::string word = FirstWord(text);
      // Skips "se" and its blank to reach the real verb: "moverse" became "se mover", whose "er"
      // gives "Ve000_________5". A bare "se" leaves an empty word, and the template's 'a' stays.
      if (word.size() == 2 && LowerAscii(word[0]) == 's' && LowerAscii(word[1]) == 'e') {
        word = text.size() > 3 ? FirstWord(text.substr(3)) : std::string();
      }
      if (EndsWithIgnoringCase(word, "er")) code[1] = 'e';
      if (EndsWithIgnoringCase(word, "ir")) code[1] = 'i';
      return code;
    }
    case kConjunction:
      return "C";
    case kPreposition:
      return "P_";
    case kPhrase:
      return "R_";
    default:
      return {};
  }
}

void EntryRep_EX_50UserDict::SetTranslationCode(uint32_t, const std::string&) {
  Refuse("SetTranslationCode");
}
