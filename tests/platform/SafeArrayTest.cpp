// SAFEARRAY bounds, element types, counted access and the release of what elements hold.
#include "platform/SafeArray.h"

#include "support/CountedObject.h"

#include <gtest/gtest.h>

using namespace platform;

// Checks the SAFEARRAY functions from creation to destruction: bounds and storage order, refusal
// of wrong types and shapes, the lock count, and ownership of what elements hold. Elements go in
// and out through the put and get calls, while SafeArrayAccessor gives direct access to the data
// and holds a lock for its lifetime. An array can be destroyed only when its lock count is back at
// zero, so accessors live in inner scopes that close before the destroy. Reference counts on a
// CountedObject show when elements are copied and released.
TEST(SafeArray, TwoDimensionsWithLowerBoundFive) {
  struct Case {
    VARTYPE type;
    uint32_t elementSize;
  };
  for (const Case c : {Case{VT_I4, 4u}, Case{VT_VARIANT, static_cast<uint32_t>(sizeof(VARIANT))}}) {
    SCOPED_TRACE(c.type);
    // Each bound is an element count and then a lower bound: {3, 5} covers indexes 5 to 7 and {2,
    // -1} covers -1 to 0, six elements in all.
    const SAFEARRAYBOUND bounds[] = {{3, 5}, {2, -1}};
    SAFEARRAY* array = SafeArrayCreate(c.type, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    EXPECT_EQ(SafeArrayGetElemsize(array), c.elementSize);
    VARTYPE stored = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(array, &stored), S_OK);
    EXPECT_EQ(stored, c.type);
    int32_t bound = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &bound), S_OK);
    EXPECT_EQ(bound, 5);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &bound), S_OK);
    EXPECT_EQ(bound, 7);
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &bound), S_OK);
    EXPECT_EQ(bound, -1);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &bound), S_OK);
    EXPECT_EQ(bound, 0);
    // Dimensions count from 1, so with two of them both 3 and 0 are outside.
    EXPECT_EQ(SafeArrayGetLBound(array, 3, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(array, 0, &bound), DISP_E_BADINDEX);

    // Write each element's own number, read them back, and see the storage order.
    for (int32_t j = -1; j <= 0; ++j) {
      for (int32_t i = 5; i <= 7; ++i) {
        const int32_t at[] = {i, j};
        // The tens digit follows dimension 2 and the units digit dimension 1: {6, -1} gets 1, {5,
        // 0} gets 10 and {7, 0} gets 12.
        const int32_t number = (j + 1) * 10 + (i - 5);
        if (c.type == VT_I4) {
          ASSERT_EQ(SafeArrayPutElement(array, at, VT_I4, &number), S_OK);
        } else {
          VARIANT value;
          value.vt = VT_I4;
          value.lVal = number;
          ASSERT_EQ(SafeArrayPutElement(array, at, VT_VARIANT, &value), S_OK);
        }
      }
    }
    const int32_t last[] = {7, 0};
    if (c.type == VT_I4) {
      int32_t read = 0;
      EXPECT_EQ(SafeArrayGetElement(array, last, VT_I4, &read), S_OK);
      EXPECT_EQ(read, 12);
      // The accessor's lock ends with this branch, which lets the destroy at the bottom of the
      // loop succeed.
      SafeArrayAccessor<int32_t> data(array);
      ASSERT_EQ(data.Result(), S_OK);
      EXPECT_EQ(data.Data()[1], 1);  // dimension 1 varies fastest
      // Offset 3 is the first element after a full run of three in dimension 1, that is {5, 0},
      // which holds 10.
      EXPECT_EQ(data.Data()[3], 10);
    } else {
      ScopedVariant read;
      EXPECT_EQ(SafeArrayGetElement(array, last, VT_VARIANT, read.Get()), S_OK);
      EXPECT_EQ(read->vt, VT_I4);
      EXPECT_EQ(read->lVal, 12);
    }
    // Each pair is one step beyond a single bound, below or above, with the other index valid.
    const int32_t outside[][2] = {{4, 0}, {8, 0}, {5, 1}, {5, -2}};
    for (const auto& at : outside) {
      int32_t ignored = 0;
      VARIANT dummy;
      EXPECT_EQ(SafeArrayGetElement(array, at, c.type, c.type == VT_I4 ? static_cast<void*>(&ignored)
                                                                       : &dummy),
                DISP_E_BADINDEX);
    }
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  }
}

TEST(SafeArray, WrongElementTypeIsRefused) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
  ASSERT_NE(array, nullptr);
  const int32_t at[] = {0};
  int32_t number = 5;
  EXPECT_EQ(SafeArrayPutElement(array, at, VT_I4, &number), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(SafeArrayGetElement(array, at, VT_I4, &number), DISP_E_TYPEMISMATCH);
  // The refused get must leave the caller's variable as it was.
  EXPECT_EQ(number, 5);
  SafeArrayAccessor<int32_t> wrong(array);
  EXPECT_EQ(wrong.Result(), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(wrong.Data(), nullptr);
  EXPECT_EQ(array->cLocks, 0u);  // no access was taken
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, LockedArrayIsNotDestroyed) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 5, 2);
  ASSERT_NE(array, nullptr);
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &first), S_OK);
  ASSERT_EQ(SafeArrayAccessData(array, &second), S_OK);
  // Nested accesses share one data pointer and only raise the count.
  EXPECT_EQ(first, second);
  EXPECT_EQ(array->cLocks, 2u);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);  // one access still open
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The count is already zero, so a third release is an error and must not wrap the unsigned count
  // round.
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, DestroyReleasesStringsVariantsAndInterfaces) {
  auto* object = new CountedObject();
  SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
  const int32_t first[] = {0};
  // A plain pointer that takes no reference, so the counts below show only what the arrays add.
  // The put receives the address of the pointer, as it does for the string further down.
  IUnknown* held = object;
  ASSERT_EQ(SafeArrayPutElement(objects, first, VT_UNKNOWN, &held), S_OK);
  VARIANT inVariant;
  inVariant.vt = VT_UNKNOWN;
  inVariant.punkVal = object;
  ASSERT_EQ(SafeArrayPutElement(variants, first, VT_VARIANT, &inVariant), S_OK);
  // One reference is the test's own, and each of the two arrays added one.
  EXPECT_EQ(object->References(), 3u);
  ScopedBstr text(u"kept by the array");
  BSTR raw = text.Get();
  ASSERT_EQ(SafeArrayPutElement(strings, first, VT_BSTR, &raw), S_OK);
  ASSERT_EQ(SafeArrayPutElement(strings, first, VT_BSTR, &raw), S_OK);  // the old copy is freed

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(objects, &copy), S_OK);
  // Copying the array takes another reference for the copied element. The destroys then bring the
  // count from 4 to 3, 2 and 1.
  EXPECT_EQ(object->References(), 4u);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
  EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
  EXPECT_EQ(SafeArrayDestroy(strings), S_OK);  // the sanitizer build sees a leaked copy
  EXPECT_EQ(object->References(), 1u);
  object->Release();
}

TEST(SafeArray, RefusedShapes) {
  const SAFEARRAYBOUND one{1, 0};
  EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &one), nullptr);
  EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &one), nullptr);
  // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits, so an unchecked product would pass
  // for an empty array.
  const SAFEARRAYBOUND huge[] = {{0x10000, 0}, {0x10000, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_I4, 2, huge), nullptr);

  SAFEARRAY* empty = SafeArrayCreateVector(VT_BSTR, 0, 0);
  ASSERT_NE(empty, nullptr);
  int32_t upper = 0;
  EXPECT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
  // With lower bound 0 and no elements, the upper bound is 0 + 0 - 1 = -1.
  EXPECT_EQ(upper, -1);
  {
    // The inner scope ends this access, without which the final destroy would also be refused.
    SafeArrayAccessor<BSTR> data(empty);
    EXPECT_EQ(data.Result(), S_OK);  // an empty array is accessed like any other
    EXPECT_EQ(empty->cLocks, 1u);
    EXPECT_EQ(SafeArrayDestroy(empty), DISP_E_ARRAYISLOCKED);
  }
  EXPECT_EQ(SafeArrayDestroy(empty), S_OK);
}
