// The punctuation kinds of the almighty-idiom capability, and the dictionary handle's typed request
// for it.
#include "dictionary/lookups/AlmightyIdiomInterface_.h"

#include "core/model/CapabilityNames.h"
#include "core/model/DictionaryHandleForwarding.h"
#include "core/model/Dictionary_EX.h"
#include "dictionary/model/DictionaryRep_.h"

namespace {

// The kind of a punctuation code unit, or -1 when it has none.
int PunctuationKind(char16_t unit) {
  switch (unit) {
    case u'.':
      return 0;
    case u'?':
      return 1;
    case u'!':
      return 2;
    case u'-':
    case u'\u2022':
    case u'\u2023':
      return 3;
    case u'"':
    case u'\u201C':
    case u'\u201D':
      return 4;
    case u'\'':
    case u'\u02BC':
    case u'\u2018':
    case u'\u2019':
      return 5;
    case u')':
      return 6;
    case u']':
      return 7;
    default:
      // The hyphens and dashes.
      return unit >= u'\u2010' && unit <= u'\u2015' ? 3 : -1;
  }
}

}  // namespace

AlmightyIdiomInterface_::~AlmightyIdiomInterface_() = default;

const std::vector<AlmightyIdiom>* AlmightyIdiomInterface_::IdiomsForPunctuation(
    std::u16string_view text) {
  if (text.empty()) return nullptr;
  const int kind = PunctuationKind(text.front());
  if (kind < 0) return nullptr;
  return &GetIdioms(static_cast<uint32_t>(kind));
}

AlmightyIdiomInterface_* Dictionary_EX::GetAlmightyIdiomInterface() const {
  return FindCapability<AlmightyIdiomInterface_>(*GetRep(), kAlmightyIdiomInterfaceName);
}
