// The entry group's getters, setters, comparison and validation.
#include "userdict/COM_UDEntryGroup_EJ.h"

#include <array>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/DispatchTable.h"
#include "userdict/LearningWeight.h"
#include "userdict/UDValidationErrorReporting.h"

using namespace platform;

namespace {

// The bits pass through unchanged, so a stored 0xFFFFFFFF reads as -1, and the setters' cast back
// restores it.
HRESULT GiveNumber(uint32_t value, int32_t* out) {
  if (out == nullptr) return E_POINTER;
  *out = static_cast<int32_t>(value);
  return S_OK;
}

// The caller owns the string and frees it with SysFreeString. An empty text still yields an
// allocated BSTR of length 0, which is why a null result can only mean that memory ran out.
HRESULT GiveText(const std::u16string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

// Both bounds are inclusive.
bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The range is tested before the out pointer.
template <std::size_t N>
HRESULT GiveIndexedText(const std::array<std::u16string, N>& texts, int32_t index, BSTR* out) {
  // The bounds follow the array's size: five texts accept 0 to 4, and a negative index is refused
  // before it can reach the array.
  if (!InRange(index, 0, static_cast<int32_t>(N) - 1)) return E_FAIL;
  return GiveText(texts[index], out);
}

// Another entry's text through its getter.
template <class Getter>
HRESULT ReadText(Getter getter, std::u16string& text) {
  ScopedBstr value;
  const HRESULT result = getter(value.Receive());
  // A failed getter leaves text as it was, so callers have to look at the result first.
  if (SUCCEEDED(result)) text = BstrToString(value.Get());
  return result;
}

}  // namespace

const DispatchTable& DispatchTableOf(std::type_identity<IUDEntryGroup>) {
  static constexpr DispatchTable table{&IID_IUDEntryGroup, "IUDEntryGroup", {}, nullptr};
  return table;
}

std::span<const InterfaceMapEntry<COM_UDEntryGroup_EJ>> COM_UDEntryGroup_EJ::InterfaceMap() {
  using Self = COM_UDEntryGroup_EJ;
  // Both ids are served by the same base, IUDEntryGroup, which also answers for IDispatch.
  static constexpr InterfaceMapEntry<Self> map[] = {
      MapInterface<Self, IUDEntryGroup>(IID_IUDEntryGroup),
      MapInterface<Self, IUDEntryGroup>(IID_IDispatch),
  };
  return map;
}

// The new object is built from this one's record. The caller receives it with one reference and
// has to release it. On failure the caller's pointer is null, since it is cleared first and set
// only once the clone is complete.
HRESULT COM_UDEntryGroup_EJ::Clone(IUDEntryGroup** copy) {
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  try {
    auto* clone = new COM_UDEntryGroup_EJ(record_);
    clone->AddRef();
    *copy = clone;
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// Answers S_OK for equal entries and S_FALSE for different ones, for null and for objects that are
// no entry group. S_FALSE also passes SUCCEEDED, so callers must compare with S_OK. The other
// entry is read only through its interface, hence the getter calls where this side reads record_
// directly.
HRESULT COM_UDEntryGroup_EJ::IsSameEntry(IUnknown* other) {
  try {
    ComPtr<IUDEntryGroup> group;
    if (other == nullptr || FAILED(QueryInterfaceInto(other, IID_IUDEntryGroup, group))) {
      return S_FALSE;
    }
    IUDEntryGroup& that = *group.Get();
    HRESULT result = S_OK;
    // Both helpers leave the getter's HRESULT in the shared result, and the next getter overwrites
    // it. For this reason answer() is called straight after the comparison that came out false.
    auto sameNumber = [&result](uint32_t mine, auto getter) {
      int32_t theirs = 0;
      result = getter(&theirs);
      return SUCCEEDED(result) && static_cast<uint32_t>(theirs) == mine;
    };
    auto sameText = [&result](const std::u16string& mine, auto getter) {
      std::u16string theirs;
      result = ReadText(getter, theirs);
      return SUCCEEDED(result) && theirs == mine;
    };
    // A failed getter of the other entry ends the comparison with its HRESULT.
    auto answer = [&result]() { return FAILED(result) ? result : S_FALSE; };

    if (!sameNumber(record_.POS, [&](int32_t* v) { return that.get_POS(v); })) return answer();
    if (!sameNumber(record_.VerbType, [&](int32_t* v) { return that.get_VerbType(v); })) return answer();
    if (!sameNumber(record_.SubTypeB, [&](int32_t* v) { return that.get_SubTypeB(v); })) return answer();
    if (!sameNumber(record_.AdjectiveType, [&](int32_t* v) { return that.get_AdjectiveType(v); })) {
      return answer();
    }
    if (!sameNumber(record_.CodeC, [&](int32_t* v) { return that.get_CodeC(v); })) return answer();
    if (!sameText(record_.TextA, [&](BSTR* t) { return that.get_TextA(t); })) return answer();
    if (!sameText(record_.TextB, [&](BSTR* t) { return that.get_TextB(t); })) return answer();
    for (int32_t i = 0; i < 2; ++i) {
      if (!sameText(record_.Preposition[i], [&](BSTR* t) { return that.get_Preposition(i, t); })) {
        return answer();
      }
    }
    for (int32_t i = 0; i < 5; ++i) {
      if (!sameText(record_.SourceInflection[i],
                    [&](BSTR* t) { return that.get_SourceInflection(i, t); })) {
        return answer();
      }
      int32_t flags = 0;
      int32_t count = 0;
      // Counts and flags are not compared one by one: forms match when the weights computed from
      // them are equal, even if the raw numbers differ. Failures return directly here because no
      // helper is involved.
      if (FAILED(result = that.get_LearningFlags(i, &flags))) return result;
      if (FAILED(result = that.get_LearningCount(i, &count))) return result;
      const float mine = LearningWeightOfForm(record_.LearningCount[i], record_.LearningFlags[i]);
      const float theirs =
          LearningWeightOfForm(static_cast<uint32_t>(count), static_cast<uint32_t>(flags));
      if (mine != theirs) return S_FALSE;
    }
    for (int32_t i = 0; i < 3; ++i) {
      if (!sameText(record_.SemanticSlot[i], [&](BSTR* t) { return that.get_SemanticSlot(i, t); })) {
        return answer();
      }
    }
    if (!sameText(record_.TextC, [&](BSTR* t) { return that.get_TextC(t); })) return answer();
    // TextD counts for nouns only. Testing this entry's part of speech is enough, as the two were
    // found equal at the start.
    if (record_.POS == UDEntryInOSS_EX::kNoun &&
        !sameText(record_.TextD, [&](BSTR* t) { return that.get_TextD(t); })) {
      return answer();
    }
    // The two adjective texts are skipped for other parts of speech. If the first one differs, ||
    // stops there, so result still belongs to that getter when answer() reads it.
    if (record_.POS == UDEntryInOSS_EX::kAdjective &&
        (!sameText(record_.AdjectivePlacement, [&](BSTR* t) { return that.get_AdjectivePlacement(t); }) ||
         !sameText(record_.AdjectiveToBeType, [&](BSTR* t) { return that.get_AdjectiveToBeType(t); }))) {
      return answer();
    }
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// S_FALSE means the record was examined and found invalid; a failure code means the check itself
// broke off. The callback object lives only for the duration of this call.
HRESULT COM_UDEntryGroup_EJ::Validate(IDispatch* errorInterface, IDispatch* entry) {
  try {
    ErrorCallback sink(errorInterface, entry);
    return record_.Validate(&sink) ? S_OK : S_FALSE;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT COM_UDEntryGroup_EJ::get_POS(int32_t* pos) { return GiveNumber(record_.POS, pos); }

HRESULT COM_UDEntryGroup_EJ::put_POS(int32_t pos) {
  // Tested before anything is written, so a refused value leaves the record untouched. Zero is
  // outside the range: this setter cannot take a part of speech back to 0.
  if (!InRange(pos, 1, 7)) return E_FAIL;
  record_.POS = static_cast<uint32_t>(pos);
  // Follows the write, so the record is told of the change when the new value is already in place.
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_SourceInflectionCount(int32_t* count) {
  return GiveNumber(record_.SourceInflectionCount(), count);
}

HRESULT COM_UDEntryGroup_EJ::SourceInflectionCountForPOS(int32_t pos, int32_t* count) {
  // Here the pointer is tested before the range, the reverse of the indexed getters: a null
  // pointer with a bad part of speech gives E_POINTER.
  if (count == nullptr) return E_POINTER;
  if (!InRange(pos, 1, 7)) return E_FAIL;
  // The leading :: is required. Without it the name would resolve to this method, which takes
  // other arguments.
  return GiveNumber(::SourceInflectionCountForPOS(static_cast<uint32_t>(pos)), count);
}

HRESULT COM_UDEntryGroup_EJ::get_SourceInflection(int32_t index, BSTR* text) {
  return GiveIndexedText(record_.SourceInflection, index, text);
}

HRESULT COM_UDEntryGroup_EJ::put_SourceInflection(int32_t index, BSTR text) {
  // The bound is written out here, while the getter derives it from the array. A change in the
  // number of forms has to reach this setter, the learning getters and setters and the loop in
  // IsSameEntry as well.
  if (!InRange(index, 0, 4)) return E_FAIL;
  record_.SourceInflection[index] = BstrToString(text);
  // The one setter that passes true; the others that change the record pass false.
  record_.FieldsChanged(true);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_LearningCount(int32_t index, int32_t* count) {
  // Also guards the array access below. With a bad index and a null pointer the answer is E_FAIL.
  if (!InRange(index, 0, 4)) return E_FAIL;
  return GiveNumber(record_.LearningCount[index], count);
}

HRESULT COM_UDEntryGroup_EJ::put_LearningCount(int32_t index, int32_t count) {
  // Only the index is checked; the count is stored as given.
  if (!InRange(index, 0, 4)) return E_FAIL;
  record_.LearningCount[index] = static_cast<uint32_t>(count);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_LearningFlags(int32_t index, int32_t* flags) {
  if (!InRange(index, 0, 4)) return E_FAIL;
  return GiveNumber(record_.LearningFlags[index], flags);
}

HRESULT COM_UDEntryGroup_EJ::put_LearningFlags(int32_t index, int32_t flags) {
  // As with the count, the flag bits themselves are not examined.
  if (!InRange(index, 0, 4)) return E_FAIL;
  record_.LearningFlags[index] = static_cast<uint32_t>(flags);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_TextA(BSTR* text) { return GiveText(record_.TextA, text); }

HRESULT COM_UDEntryGroup_EJ::put_TextA(BSTR text) {
  record_.TextA = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_VerbType(int32_t* verbType) {
  return GiveNumber(record_.VerbType, verbType);
}

HRESULT COM_UDEntryGroup_EJ::put_VerbType(int32_t verbType) {
  // Zero is allowed, unlike in put_POS. The value is accepted whatever the current part of speech
  // is.
  if (!InRange(verbType, 0, 9)) return E_FAIL;
  record_.VerbType = static_cast<uint32_t>(verbType);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_SubTypeB(int32_t* subType) {
  return GiveNumber(record_.SubTypeB, subType);
}

HRESULT COM_UDEntryGroup_EJ::put_SubTypeB(int32_t subType) {
  if (!InRange(subType, 0, 2)) return E_FAIL;
  record_.SubTypeB = static_cast<uint32_t>(subType);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_AdjectiveType(int32_t* adjectiveType) {
  return GiveNumber(record_.AdjectiveType, adjectiveType);
}

HRESULT COM_UDEntryGroup_EJ::put_AdjectiveType(int32_t adjectiveType) {
  if (!InRange(adjectiveType, 0, 2)) return E_FAIL;
  record_.AdjectiveType = static_cast<uint32_t>(adjectiveType);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_AdjectivePlacement(BSTR* text) {
  return GiveText(record_.AdjectivePlacement, text);
}

HRESULT COM_UDEntryGroup_EJ::put_AdjectivePlacement(BSTR text) {
  // Stored for any part of speech, although IsSameEntry looks at it for adjectives only.
  record_.AdjectivePlacement = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_AdjectiveToBeType(BSTR* text) {
  return GiveText(record_.AdjectiveToBeType, text);
}

HRESULT COM_UDEntryGroup_EJ::put_AdjectiveToBeType(BSTR text) {
  record_.AdjectiveToBeType = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_Headword(BSTR* text) {
  // Goes through the indexed getter and so shares its checks: a headword index of 2 returns the
  // text of form 2, and one outside 0 to 4 gives E_FAIL.
  return get_SourceInflection(static_cast<int32_t>(record_.Headword()), text);
}

// The index counts forms from 0 and can be passed to get_SourceInflection and the learning
// getters.
HRESULT COM_UDEntryGroup_EJ::get_HeadwordIndex(int32_t* index) {
  return GiveNumber(record_.Headword(), index);
}

HRESULT COM_UDEntryGroup_EJ::get_TextB(BSTR* text) { return GiveText(record_.TextB, text); }

HRESULT COM_UDEntryGroup_EJ::put_TextB(BSTR text) {
  record_.TextB = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

// Any index succeeds with an empty string, which the caller still has to free.
HRESULT COM_UDEntryGroup_EJ::get_ReservedText(int32_t /*ignored*/, BSTR* text) {
  return GiveText(std::u16string(), text);
}

// Accepts and drops the text. The record stays as it is, so FieldsChanged is not called.
HRESULT COM_UDEntryGroup_EJ::put_ReservedText(int32_t /*ignored*/, BSTR /*text*/) { return S_OK; }

HRESULT COM_UDEntryGroup_EJ::get_Preposition(int32_t index, BSTR* text) {
  return GiveIndexedText(record_.Preposition, index, text);
}

HRESULT COM_UDEntryGroup_EJ::put_Preposition(int32_t index, BSTR text) {
  // Two slots, matching the loop bound in IsSameEntry; the getter takes its limit from the array
  // instead.
  if (!InRange(index, 0, 1)) return E_FAIL;
  record_.Preposition[index] = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_CodeC(int32_t* code) { return GiveNumber(record_.CodeC, code); }

HRESULT COM_UDEntryGroup_EJ::put_CodeC(int32_t code) {
  // Three codes are accepted, 0 to 2; anything else leaves the old one in place.
  if (!InRange(code, 0, 2)) return E_FAIL;
  record_.CodeC = static_cast<uint32_t>(code);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_SemanticSlot(int32_t index, BSTR* text) {
  return GiveIndexedText(record_.SemanticSlot, index, text);
}

HRESULT COM_UDEntryGroup_EJ::put_SemanticSlot(int32_t index, BSTR text) {
  // Three slots, 0 to 2. The comparison goes slot by slot, so the same texts in another order make
  // a different entry.
  if (!InRange(index, 0, 2)) return E_FAIL;
  record_.SemanticSlot[index] = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_TextC(BSTR* text) { return GiveText(record_.TextC, text); }

HRESULT COM_UDEntryGroup_EJ::put_TextC(BSTR text) {
  record_.TextC = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}

HRESULT COM_UDEntryGroup_EJ::get_TextD(BSTR* text) { return GiveText(record_.TextD, text); }

HRESULT COM_UDEntryGroup_EJ::put_TextD(BSTR text) {
  // Kept whatever the part of speech, but it affects IsSameEntry only while the entry is a noun.
  record_.TextD = BstrToString(text);
  record_.FieldsChanged(false);
  return S_OK;
}
