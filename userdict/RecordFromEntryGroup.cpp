// Entry group to record.
#include "userdict/RecordFromEntryGroup.h"

#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "userdict/LearningWeight.h"

using namespace platform;

namespace {

// Fills a record by calling the entry group's getters one by one, each wrapped in a lambda so that
// ReadNumber and ReadText can share the error handling. Both hand the result to Check, which
// throws a failing HRESULT; the first failure therefore abandons the partly filled record.
// Learning words are converted on the way, the other fields are copied as read.
void Check(HRESULT result) {
  if (FAILED(result)) throw result;
}

template <class Getter>
uint32_t ReadNumber(Getter getter) {
  int32_t value = 0;
  Check(getter(&value));
  // A negative value wraps instead of failing: -1 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(value);
}

template <class Getter>
std::u16string ReadText(Getter getter) {
  ScopedBstr text;
  // The result is checked before the text is converted, so the output of a failed getter is never
  // used.
  Check(getter(text.Receive()));
  return BstrToString(text.Get());
}

}  // namespace

UDEntryInOSS_EX RecordFromEntryGroup(IUDEntryGroup* entry) {
  UDEntryInOSS_EX record;
  record.POS = ReadNumber([&](int32_t* v) { return entry->get_POS(v); });
  record.VerbType = ReadNumber([&](int32_t* v) { return entry->get_VerbType(v); });
  record.SubTypeB = ReadNumber([&](int32_t* v) { return entry->get_SubTypeB(v); });
  record.AdjectiveType = ReadNumber([&](int32_t* v) { return entry->get_AdjectiveType(v); });
  record.CodeC = ReadNumber([&](int32_t* v) { return entry->get_CodeC(v); });
  for (int32_t i = 0; i < 5; ++i) {
    const uint32_t flags = ReadNumber([&](int32_t* v) { return entry->get_LearningFlags(i, v); });
    const uint32_t count = ReadNumber([&](int32_t* v) { return entry->get_LearningCount(i, v); });
    // A count has a meaning only together with its flags, so both go into the weight. The
    // converted word must be stored with the fixed-point flags below; the entry's own flags would
    // describe the old form.
    record.LearningCount[i] = FixedPointLearningWord(LearningWeightOfForm(count, flags));
    record.LearningFlags[i] = kFixedPointLearningFlags;
    record.SourceInflection[i] = ReadText([&](BSTR* t) { return entry->get_SourceInflection(i, t); });
  }
  for (int32_t i = 0; i < 3; ++i) {
    record.SemanticSlot[i] = ReadText([&](BSTR* t) { return entry->get_SemanticSlot(i, t); });
  }
  record.TextA = ReadText([&](BSTR* t) { return entry->get_TextA(t); });
  record.TextB = ReadText([&](BSTR* t) { return entry->get_TextB(t); });
  for (int32_t i = 0; i < 2; ++i) {
    record.Preposition[i] = ReadText([&](BSTR* t) { return entry->get_Preposition(i, t); });
  }
  record.TextC = ReadText([&](BSTR* t) { return entry->get_TextC(t); });
  record.TextD = ReadText([&](BSTR* t) { return entry->get_TextD(t); });
  record.AdjectivePlacement = ReadText([&](BSTR* t) { return entry->get_AdjectivePlacement(t); });
  record.AdjectiveToBeType = ReadText([&](BSTR* t) { return entry->get_AdjectiveToBeType(t); });
  return record;
}
