// The compiled-dictionary lookup result: properties read from the held entry on every call.
#include "browsing/entries/DictionaryBrowsingSingleEntry.h"

#include "browsing/DictionaryBrowsingManager.h"
#include "browsing/EntryDisplayNames.h"
#include "browsing/FinePOSDisplay.h"
#include "browsing/StringArrayValue.h"
#include "browsing/entries/UDDictionaryBrowsingSingleEntry.h"
#include "core/model/CapabilityNames.h"
#include "core/symbols/UserSemantics.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/model/EntryRep_EX.h"
#include "platform/HResult.h"
#include "server/engine/ResultLadder.h"
#include "userdict/model/UserDictionaryCapabilityInterfaces.h"

#include <cmath>

using namespace platform;

namespace {

constexpr char16_t kUnknown[] = u"Unknown";
// The two bits make up an inflection code: 0 is masculine singular, 1 feminine singular, 2
// masculine plural, 3 feminine plural.
constexpr uint32_t kFeminineBit = 1;
constexpr uint32_t kPluralBit = 2;

// The caller owns the BSTR. The length is passed along, so embedded nulls survive and empty text
// gives an empty string rather than null. When the allocation fails, *out is null.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

double Sign(double x) { return x < 0 ? -1.0 : 1.0; }
// Undoes SignedSquare and keeps the sign: -0.25 becomes -0.5. Clients see weights on this root
// scale, while the blending arithmetic works on the squared one.
double SignedSqrt(double x) { return Sign(x) * std::sqrt(std::fabs(x)); }
double SignedSquare(double x) { return Sign(x) * x * x; }
double Clamp(double x) { return x >= 1.0 ? 1.0 : x <= -1.0 ? -1.0 : x; }
// Divides by 32768 in all, so the 16-bit range maps to -1 up to just below 1: 16384 gives 0.5.
double StoredWeight(int16_t value) { return value * (1.0 / 2048.0) * (1.0 / 16.0); }

// A missing first code is not enough, since a slot may hold words or value flags instead.
bool IsEmptySlot(const ArgumentSlotInfo& slot) {
  return (slot.flags & ArgumentSlotInfo::kValueFlags) == 0 && slot.codes[0] == 0 &&
         slot.words[0][0] == '\0';
}

std::vector<std::u16string> SlotAtoms(const ArgumentSlotInfo& slot) {
  std::vector<uint16_t> codes;
  // The codes end at the first 0, or at kMaxCodes when the array is full. The bound is tested
  // first, so a full array is not read past its end.
  for (size_t i = 0; i < ArgumentSlotInfo::kMaxCodes && slot.codes[i] != 0; ++i) {
    codes.push_back(slot.codes[i]);
  }
  return UserSemantics::DescribeCodes(codes);
}

}  // namespace

// Keeps just the feminine bit of formCode: an object stands for one gender of the translation, and
// the number is chosen per request. dictionary_ is read from the finePOS parameter, so it must be
// initialised before finePOS_ moves from it; the order of declaration in the class decides that.
DictionaryBrowsingSingleEntry::DictionaryBrowsingSingleEntry(const LookupPreferences& preferences,
                                                             FinePOS_EX finePOS,
                                                             Paraphrase_EX paraphrase,
                                                             uint32_t formCode,
                                                             uint16_t dictionaryNumber)
    : preferences_(preferences),
      dictionary_(finePOS.GetRep()->GetDictionary()),
      finePOS_(std::move(finePOS)),
      paraphrase_(std::move(paraphrase)),
      formCode_(formCode & kFeminineBit),
      dictionaryNumber_(dictionaryNumber) {}

DictionaryBrowsingSingleEntry::~DictionaryBrowsingSingleEntry() = default;

// IUnknown is reached through the same base on each request, because COM clients compare that
// pointer to tell objects apart. The user-dictionary entry interface is not answered, so
// RecordFromUDEntry turns this object into the empty record.
HRESULT DictionaryBrowsingSingleEntry::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IUnknown* found = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDictionaryLookupResultEntry) {
    found = static_cast<IDictionaryLookupResultEntry*>(this);
  } else if (iid == IID_IDictionaryLookupResultEntry_LearningData) {
    found = static_cast<IDictionaryLookupResultEntry_LearningData*>(this);
  } else {
    return E_NOINTERFACE;
  }
  found->AddRef();
  *object = found;
  return S_OK;
}

uint32_t DictionaryBrowsingSingleEntry::AddRef() {
  return static_cast<uint32_t>(InterlockedIncrement(references_));
}

uint32_t DictionaryBrowsingSingleEntry::Release() {
  // The result of the decrement is kept in a local, because the member must not be read once the
  // object may be gone.
  const int32_t left = InterlockedDecrement(references_);
  if (left == 0) delete this;
  return static_cast<uint32_t>(left);
}

HRESULT DictionaryBrowsingSingleEntry::get_dictionaryName(BSTR* dictionaryName) {
  if (dictionaryName == nullptr) return E_POINTER;
  return RunForResult([&] {
    std::u16string name;
    {
      // Two callers at once must not both replace the handle.
      const CriticalSectionHolder hold(objectLock_);
      preferences_.MakeUnique();
      name = DictionaryNameForNumber(*preferences_.Get(), dictionaryNumber_);
    }
    // The BSTR is allocated after the lock is released. The lambda returns nothing, so a failure
    // has to leave it as a throw.
    const HRESULT given = GiveText(name, dictionaryName);
    if (FAILED(given)) throw static_cast<int32_t>(given);
  });
}

std::u16string DictionaryBrowsingSingleEntry::POSName() const {
  return POSNameForGrammarCode(FinePOSGrammarCodeName(finePOS_));
}

HRESULT DictionaryBrowsingSingleEntry::get_SourcePartOfSpeech(BSTR* srcPOS) {
  return RunForResult([&] { return GiveText(POSName(), srcPOS); });
}

HRESULT DictionaryBrowsingSingleEntry::get_SourceSubPartOfSpeech(BSTR* srcSubPOS) {
  return RunForResult([&] {
    const FinePOSCodes codes = finePOS_.GetRep()->GetCodes(finePOS_.GetIndex());
    const std::string prepositionCodes(codes.Get(1));
    std::u16string pos;
    std::u16string sub;
    GrammarCodeToPOSNames(FinePOSGrammarCodeName(finePOS_), pos, &sub, prepositionCodes.c_str());
    return GiveText(sub, srcSubPOS);
  });
}

// A name that does not belong to the part of speech gives an empty array, not an error. The forms
// come from the fine part of speech that owns the paraphrase, not from finePOS_.
HRESULT DictionaryBrowsingSingleEntry::get_SourceInflection(BSTR inflection, VARIANT* text) {
  if (text == nullptr) return E_POINTER;
  return RunForResult([&] {
    const std::u16string name = BstrToString(inflection);
    const FinePOS_EX owner = paraphrase_.GetRep()->GetParaphraseFinePOS(paraphrase_.GetIndex());
    std::vector<std::u16string> forms;
    if (name == kMatchAnyInflection ||
        POSAcceptsSourceInflection(POSNameForGrammarCode(FinePOSGrammarCodeName(owner)), name)) {
      forms = InflectionFormTexts(owner, name);
    }
    MakeBSTRArrayVariant(forms, text);
  });
}

// Succeeds with "Unknown" instead of failing, as the other fixed properties below do, so a client
// that reads them in turn is not stopped.
HRESULT DictionaryBrowsingSingleEntry::get_SourceInflectionPattern(BSTR* patternName) {
  return GiveText(kUnknown, patternName);
}
HRESULT DictionaryBrowsingSingleEntry::get_SourceGender(BSTR* srcGender) {
  return GiveText(kUnknown, srcGender);
}
HRESULT DictionaryBrowsingSingleEntry::get_SourceDialect(BSTR* srcDialect) {
  return GiveText(kUnknown, srcDialect);
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationInflectionPattern(BSTR* patternName) {
  return GiveText(kUnknown, patternName);
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationDialect(BSTR* trgDialect) {
  return GiveText(kUnknown, trgDialect);
}

// Through the interface, so an object that answers these from elsewhere is read the same way.
HRESULT DictionaryBrowsingSingleEntry::get_TranslationPartOfSpeech(BSTR* trgPOS) {
  return static_cast<IDictionaryLookupResultEntry*>(this)->get_SourcePartOfSpeech(trgPOS);
}
HRESULT DictionaryBrowsingSingleEntry::get_TranslationSubPartOfSpeech(BSTR* trgSubPOS) {
  return static_cast<IDictionaryLookupResultEntry*>(this)->get_SourceSubPartOfSpeech(trgSubPOS);
}

// First finds out which numbers are stored for this entry's gender, then fetches the matching
// text. "Singular" and "Plural" give empty text when that form is not stored. Any other name gets
// the plural if there is one, else the singular.
std::u16string DictionaryBrowsingSingleEntry::TranslationTextFor(const std::u16string& name) const {
  EntryRep_EX* rep = paraphrase_.GetRep();
  const uint32_t p = paraphrase_.GetIndex();
  bool singular = false;
  bool plural = false;
  for (const uint32_t code : rep->GetTranslationInflectionKeys(p)) {
    // Skips forms of the other gender. With keys 0 and 1 and formCode_ 1, key 0 is passed over and
    // key 1 sets singular, so "Singular" fetches code 1 and "Plural" stays empty.
    if ((code & kFeminineBit) != (formCode_ & kFeminineBit)) continue;
    ((code & kPluralBit) != 0 ? plural : singular) = true;
  }
  std::string text;
  if (name == u"Singular") {
    if (singular) text = rep->GetStoredTranslationInflection(p, formCode_ & ~kPluralBit);
  } else if (name == u"Plural") {
    if (plural) text = rep->GetStoredTranslationInflection(p, formCode_ | kPluralBit);
  } else {
    text = rep->GetStoredTranslationInflection(p, plural ? formCode_ | kPluralBit
                                                         : formCode_ & ~kPluralBit);
  }
  const ScopedBstr wide = [&] {
    ScopedBstr held;
    *held.Receive() = NarrowToBSTR1252(text.c_str());
    return held;
  }();
  return BstrToString(wide.Get());
}

HRESULT DictionaryBrowsingSingleEntry::get_TranslationInflection(BSTR inflection, VARIANT* text) {
  if (text == nullptr) return E_POINTER;
  return RunForResult([&] {
    // The array has one element even when the text is empty, unlike get_SourceInflection, which
    // can give an array of none.
    const std::u16string one[] = {TranslationTextFor(BstrToString(inflection))};
    MakeBSTRArrayVariant(one, text);
  });
}

HRESULT DictionaryBrowsingSingleEntry::get_TranslationGender(BSTR* trgGender) {
  return RunForResult([&] { return GiveText(TranslationGenderName(POSName(), formCode_), trgGender); });
}

// An unknown slot name gives an empty array and success.
HRESULT DictionaryBrowsingSingleEntry::get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) {
  if (semanticAtoms == nullptr) return E_POINTER;
  return RunForResult([&] {
    const ArgumentFrame frame = paraphrase_.GetRep()->GetArgumentFrame(paraphrase_.GetIndex());
    const std::u16string name = BstrToString(slotName);
    std::vector<std::u16string> atoms;
    if (name == u"1") {
      atoms = SlotAtoms(frame.slots[0]);
    } else if (name == u"2") {
      // A slot counts only if the ones before it are filled. With slot 2 empty, slot 3 gives no
      // atoms even if it holds codes.
      if (!IsEmptySlot(frame.slots[0])) atoms = SlotAtoms(frame.slots[1]);
    } else if (name == u"3") {
      if (!IsEmptySlot(frame.slots[0]) && !IsEmptySlot(frame.slots[1])) {
        atoms = SlotAtoms(frame.slots[2]);
      }
    }
    MakeBSTRArrayVariant(atoms, semanticAtoms);
  });
}

HRESULT DictionaryBrowsingSingleEntry::get_MiscelaneousAttribute(BSTR, BSTR* attributeValue) {
  return GiveText(std::u16string(), attributeValue);
}

// Starts from the base form, so the named inflection is found whichever form was looked up. The
// first match is taken when there are several, and the entry's own finePOS_ stands in when there
// is none.
FinePOS_EX DictionaryBrowsingSingleEntry::LearningFinePOS(const std::u16string& name) const {
  const FinePOS_EX base = finePOS_.GetRep()->GetCFBase(finePOS_.GetIndex());
  std::vector<FinePOS_EX> forms = InflectedFormsByName(base, name);
  if (forms.empty()) return finePOS_;
  return forms.front();
}

// Null is an ordinary answer here, and each caller has to handle it as having no learned weights.
DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* DictionaryBrowsingSingleEntry::LearningOf(
    const FinePOS_EX& finePOS) const {
  return Entry_EX(finePOS.GetRep()).GetDictionary().GetLearningInterface(/*requireAvailable=*/true);
}

// The weight before any learning: the average of the form's two stored values and the paraphrase's
// value count half each. With f0 and f1 at 0.5 and p at 0, the sum is 0.25 and the root returned
// is 0.5.
HRESULT DictionaryBrowsingSingleEntry::get_DefaultLearningCount(BSTR inflectionName, float* count) {
  if (count == nullptr) return E_POINTER;
  return RunForResult([&] {
    const FinePOS_EX learning = LearningFinePOS(BstrToString(inflectionName));
    EntryRep_EX* rep = learning.GetRep();
    const double p = StoredWeight(paraphrase_.GetRep()->GetParaphrasePValue(paraphrase_.GetIndex()));
    const double f0 = StoredWeight(rep->GetPValue(learning.GetIndex(), /*second=*/false));
    const double f1 = StoredWeight(rep->GetPValue(learning.GetIndex(), /*second=*/true));
    *count = static_cast<float>(SignedSqrt(Clamp(0.25 * (f0 + f1) + 0.5 * p)));
  });
}

// Squares the default back to s, moves it by the learned weight if there is one, and returns the
// root of the result. Blocked and priority marks count just when no learned weight is found.
HRESULT DictionaryBrowsingSingleEntry::get_LearningCount(BSTR inflectionName, float* count) {
  if (count == nullptr) return E_POINTER;
  return RunForResult([&]() -> HRESULT {
    float d = 0;
    const HRESULT read = static_cast<IDictionaryLookupResultEntry_LearningData*>(this)
                             ->get_DefaultLearningCount(inflectionName, &d);
    if (FAILED(read)) return read;
    const double s = static_cast<float>(SignedSquare(d));
    const FinePOS_EX learning = LearningFinePOS(BstrToString(inflectionName));
    const bool low = paraphrase_.GetRep()->IsParaphraseBlocked(paraphrase_.GetIndex()) ||
                     learning.GetRep()->IsBlocked(learning.GetIndex());
    const bool high = learning.GetRep()->GetPriority(learning.GetIndex()) == 4;
    double v = s;
    DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learningData = LearningOf(learning);
    if (learningData == nullptr) {
      // The later test wins, so a form that is both low and high ends at 1 here. With a learning
      // store but no stored weight, the chain below lets low win.
      if (low) v = -1;
      if (high) v = 1;
    } else {
      float w = 0;
      if (learningData->GetWeight(learning, paraphrase_, &w)) {
        // The formula would also arrive at -1, as s - (s + 1); the branch makes it exact, free of
        // rounding.
        if (w == -1.0F) {
          v = -1;
        } else {
          // The learned weight is the share of the way from s to 1, or to -1 when negative. With s
          // at 0.25, a w of 0.5 gives 0.25 + 0.5 * 0.75 = 0.625, and -0.5 gives 0.25 - 0.5 * 1.25
          // = -0.375.
          v = w < 0 ? s + w * (s + 1) : s + w * (1 - s);
        }
      } else if (low) {
        v = -1;
      } else if (high) {
        v = 1;
      }
    }
    *count = static_cast<float>(SignedSqrt(Clamp(v)));
    return S_OK;
  });
}

// Stores not the value itself but its position relative to the default, so that get_LearningCount
// gives the value back.
HRESULT DictionaryBrowsingSingleEntry::put_LearningCount(BSTR inflectionName, float value) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(value >= -1.0F && value <= 1.0F)) return E_INVALIDARG;
  return RunForResult([&]() -> HRESULT {
    float d = 0;
    const HRESULT read = static_cast<IDictionaryLookupResultEntry_LearningData*>(this)
                             ->get_DefaultLearningCount(inflectionName, &d);
    if (FAILED(read)) return read;
    const double s = SignedSquare(d);
    const FinePOS_EX learning = LearningFinePOS(BstrToString(inflectionName));
    DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learningData = LearningOf(learning);
    // Without a learning store the value is dropped, the call succeeds and nobody is notified.
    if (learningData == nullptr) return S_OK;
    const double v = SignedSquare(value);
    // Stays 0 when s is 1: v cannot exceed 1, so it equals the default, and the division by 1 - s
    // is skipped.
    double w = 0;
    if (v < s) {
      // Inverts the blend in get_LearningCount. A default of 0.5 gives s 0.25, and a value of 0.8
      // gives v 0.64, so the branch below stores 0.39 / 0.75 = 0.52; reading back, 0.25 + 0.52 *
      // 0.75 is 0.64 again. Here v is at least -1 and below s, so s + 1 is above 0.
      w = (v - s) / (s + 1);
    } else if (1 - s != 0) {
      w = (v - s) / (1 - s);
    }
    learningData->SetWeight(learning, paraphrase_, static_cast<float>(w));
    // Sent after the weight is stored, so a listener that reads the count back sees the new one.
    return Broadcast();
  });
}

HRESULT DictionaryBrowsingSingleEntry::ResetLearningCount(BSTR inflectionName) {
  return RunForResult([&]() -> HRESULT {
    const FinePOS_EX learning = LearningFinePOS(BstrToString(inflectionName));
    DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learningData = LearningOf(learning);
    if (learningData == nullptr) return S_OK;
    // Not the same as storing 0: a stored 0 pins the count to the default, while a removed weight
    // lets the blocked and priority marks count again.
    learningData->RemoveWeight(learning, paraphrase_);
    return Broadcast();
  });
}

HRESULT DictionaryBrowsingSingleEntry::Broadcast() {
  ScopedBstr name;
  const HRESULT read = static_cast<IDictionaryLookupResultEntry*>(this)->get_dictionaryName(name.Receive());
  if (FAILED(read)) return read;
  IDictionaryLookupResultEntry* self = this;
  // The entry is passed as both the old and the new one, because its weight changed but the entry
  // was not replaced.
  BroadcastDictionaryChanged(BstrToString(name.Get()), self, self);
  return S_OK;
}

// Splits one paraphrase into an object per translation gender that has at least one key, masculine
// first. Keys 0 and 2 give one object, keys 0 and 1 give two, and no keys give an empty list.
std::vector<ComPtr<IDispatch>> MakeLookupResultEntries(const LookupPreferences& preferences,
                                                       const FinePOS_EX& finePOS,
                                                       const Paraphrase_EX& paraphrase,
                                                       const Dictionary_EX& dictionary) {
  // Null for a dictionary that does not offer user editing; its entries then become
  // DictionaryBrowsingSingleEntry objects.
  auto* user = dynamic_cast<UDBrowsingAndEditingInterface_*>(
      dictionary.GetRep()->GetInterface(kUDBrowsingAndEditingInterfaceName));
  bool masculine = false;
  bool feminine = false;
  for (const uint32_t code :
       paraphrase.GetRep()->GetTranslationInflectionKeys(paraphrase.GetIndex())) {
    ((code & kFeminineBit) != 0 ? feminine : masculine) = true;
  }
  const uint16_t number = dictionary.GetRep()->GetDictionaryNumber();
  std::vector<ComPtr<IDispatch>> objects;
  for (const uint32_t gender : {0u, kFeminineBit}) {
    if (!(gender == 0 ? masculine : feminine)) continue;
    if (user != nullptr) {
      objects.push_back(MakeUDLookupResultEntry(preferences, paraphrase, gender, number, *user));
    } else {
      // new throws rather than handing back null, so no null object reaches the list.
      auto* made = new DictionaryBrowsingSingleEntry(preferences, finePOS, paraphrase, gender, number);
      objects.emplace_back(static_cast<IDictionaryLookupResultEntry*>(made));
    }
  }
  return objects;
}
