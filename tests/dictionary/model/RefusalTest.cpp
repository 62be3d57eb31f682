// The exceptions by which dictionary representations refuse an operation.
#include <gtest/gtest.h>

#include <string>

#include "core/model/Dictionary_EX.h"
#include "dictionary/temporary/CannotSetThatOnCF.h"
#include "dictionary/temporary/DictionaryRep_EX_Temporary.h"
#include "dictionary/model/NotSupportedOnDictionary.h"

namespace {

// Throws and builds the refusal exceptions and checks how they are caught, which dictionary they
// carry and what they say. A read-only refusal can be handled through the more general type, and
// its message names the refused operation. The use count is taken before the throw, so the handle
// held by the refusal shows up as one more.
TEST(NotSupportedOnDictionary, AReadOnlyRefusalIsCaughtAsARefusal) {
  Dictionary_EX dictionary = MakeTemporaryDictionary();
  const int32_t before = dictionary.GetSharedRep()->GetUseCount();
  try {
    throw NotSupportedOnReadOnlyDictionary<Dictionary_EX>(dictionary, "AddEntry");
  } catch (const NotSupportedOnDictionary<Dictionary_EX>& refusal) {
    EXPECT_EQ(refusal.GetDictionary().GetSharedRep(), dictionary.GetSharedRep());
    EXPECT_EQ(dictionary.GetSharedRep()->GetUseCount(), before + 1) << "the refusal holds a handle";
    EXPECT_EQ(std::string(refusal.what()),
              "the dictionary is read-only: \"AddEntry\" cannot change it");
  }
  // Leaving the handler destroys the exception, which must give its handle back.
  EXPECT_EQ(dictionary.GetSharedRep()->GetUseCount(), before);

  const NotSupportedOnDictionary<Dictionary_EX> plain(dictionary, "BeginEntries");
  EXPECT_EQ(std::string(plain.what()), "the dictionary does not support \"BeginEntries\"");
  EXPECT_NE(std::string(CannotSetThatOnCF().what()).find("base of a CF group"), std::string::npos);
}

}  // namespace
