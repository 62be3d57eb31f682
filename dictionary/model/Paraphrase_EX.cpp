// The operations of the paraphrase handle, forwarded to its entry representation with its index.
#include "core/model/Paraphrase_EX.h"

#include "dictionary/model/EntryRep_EX.h"

FinePOS_EX Paraphrase_EX::GetFinePOS() const { return GetRep()->GetParaphraseFinePOS(GetIndex()); }

std::string Paraphrase_EX::GetTranslationInflection(uint32_t key) const {
  return GetRep()->GetTranslationInflection(GetIndex(), key);
}

std::string Paraphrase_EX::GetTransferPattern() const {
  return GetRep()->GetTransferPattern(GetIndex());
}

std::string Paraphrase_EX::GetTranslationCode() const {
  return GetRep()->GetTranslationCode(GetIndex());
}

std::vector<uint32_t> Paraphrase_EX::GetTranslationDialects() const {
  return GetRep()->GetTranslationDialects(GetIndex());
}
