// Lists of strings as VARIANTs: made for the schema and read back from clients.
#include "browsing/StringArrayValue.h"

#include "platform/HResult.h"
#include "platform/SafeArray.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using Names = std::vector<std::u16string>;

// Owns a VARIANT for the length of a test.
struct OwnedVariant {
  VARIANT value;
  // Makes the value a valid empty VARIANT, so that clearing it works even if the test ends before
  // filling it.
  OwnedVariant() { VariantInit(&value); }
  // Also frees the string or array that a test has put into the value, so the tests don't destroy
  // those themselves.
  ~OwnedVariant() { VariantClear(&value); }
};

// Turns the thrown int32_t into a return value that can be compared; the strings read are dropped.
HRESULT ReadResult(const VARIANT& value) {
  try {
    SafeArrayOfBSTRToWStrings(value);
    return S_OK;
  } catch (int32_t result) {
    return result;
  }
}

// Returns void because ASSERT_EQ needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void PutString(SAFEARRAY* array, int32_t index, const char16_t* text) {
  const ScopedBstr element(text);
  const BSTR raw = element.Get();
  // The index counts from the array's own lower bound. The array keeps a copy, since element frees
  // its string when the helper returns.
  ASSERT_EQ(SafeArrayPutElement(array, &index, VT_BSTR, &raw), S_OK);
}

TEST(StringArrayValueTest, MadeArraysHaveLowerBoundZeroAndReadBack) {
  const Names names = {u"Noun", u"", u"se\u00f1or"};
  OwnedVariant made;
  MakeBSTRArrayVariant(names, &made.value);
  EXPECT_EQ(made.value.vt, VT_ARRAY | VT_BSTR);
  // Starts at a wrong value, so a call that writes nothing can't pass for a lower bound of 0.
  int32_t lower = -1;
  ASSERT_EQ(SafeArrayGetLBound(made.value.parray, 1, &lower), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(SafeArrayOfBSTRToWStrings(made.value), names);
  // Reading must give back any lock it takes on the array.
  EXPECT_EQ(made.value.parray->cLocks, 0u);

  OwnedVariant empty;
  MakeBSTRArrayVariant({}, &empty.value);
  EXPECT_TRUE(SafeArrayOfBSTRToWStrings(empty.value).empty());
}

TEST(StringArrayValueTest, ReadsAnyLowerBoundNullElementsAndVariantsOfStrings) {
  OwnedVariant bounded;
  bounded.value.vt = VT_ARRAY | VT_BSTR;
  // Lower bound 5 with three elements makes 5, 6 and 7 the valid indexes.
  bounded.value.parray = SafeArrayCreateVector(VT_BSTR, 5, 3);
  PutString(bounded.value.parray, 5, u"a");
  PutString(bounded.value.parray, 7, u"c");  // index 6 stays a null string
  EXPECT_EQ(SafeArrayOfBSTRToWStrings(bounded.value), (Names{u"a", u"", u"c"}));

  OwnedVariant variants;
  variants.value.vt = VT_ARRAY | VT_VARIANT;
  variants.value.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  for (int32_t i = 0; i < 2; ++i) {
    VARIANT element;
    VariantInit(&element);
    element.vt = VT_BSTR;
    element.bstrVal = SysAllocString(i == 0 ? u"x" : u"y");
    ASSERT_EQ(SafeArrayPutElement(variants.value.parray, &i, VT_VARIANT, &element), S_OK);
    // The array holds its own copy, so the local string is released on each pass.
    VariantClear(&element);
  }
  EXPECT_EQ(SafeArrayOfBSTRToWStrings(variants.value), (Names{u"x", u"y"}));
}

TEST(StringArrayValueTest, RefusesWhatIsNoOneDimensionalStringArray) {
  OwnedVariant text;
  text.value.vt = VT_BSTR;
  text.value.bstrVal = SysAllocString(u"not a list");
  EXPECT_EQ(ReadResult(text.value), E_INVALIDARG);

  OwnedVariant nullArray;
  // Only the type is set and no array is attached: the type alone doesn't make a list.
  nullArray.value.vt = VT_ARRAY | VT_BSTR;
  EXPECT_EQ(ReadResult(nullArray.value), E_INVALIDARG);

  OwnedVariant twoDimensions;
  const SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  twoDimensions.value.vt = VT_ARRAY | VT_BSTR;
  twoDimensions.value.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
  EXPECT_EQ(ReadResult(twoDimensions.value), E_INVALIDARG);

  OwnedVariant numbers;
  numbers.value.vt = VT_ARRAY | VT_I4;
  numbers.value.parray = SafeArrayCreateVector(VT_I4, 0, 2);
  // A wrong element type gets a different code from the wrong shapes above, and the lock count
  // must return to zero on this path too.
  EXPECT_EQ(ReadResult(numbers.value), static_cast<HRESULT>(0x80020008u));
  EXPECT_EQ(numbers.value.parray->cLocks, 0u);

  OwnedVariant mixed;
  mixed.value.vt = VT_ARRAY | VT_VARIANT;
  mixed.value.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);  // one empty VARIANT
  EXPECT_EQ(ReadResult(mixed.value), static_cast<HRESULT>(0x80020008u));
  EXPECT_EQ(mixed.value.parray->cLocks, 0u);

  // A VARIANT that refers to its array by reference doesn't own it, so this test uses a plain
  // VARIANT and destroys the array itself.
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_ARRAY | VT_BSTR | VT_BYREF;
  byReference.pparray = &array;
  EXPECT_EQ(ReadResult(byReference), E_INVALIDARG);
  SafeArrayDestroy(array);
}

}  // namespace
