// VARIANT clearing, copying and conversion to text, with the ownership of what values hold.
#include "platform/SafeArray.h"
#include "platform/Variant.h"

#include "support/CountedObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace platform;

namespace {

// Runs VARIANT copy, clear and conversion over tables of values and follows who owns what each one
// holds. In the copy test a case fills a source, VariantCopy duplicates it, and the case's check
// compares the two while both are alive. Clearing first the copy and then the source must bring a
// counted object back to the test's single reference. The remaining tests cover a value used as
// its own destination, types that are refused, and an array that is being accessed.
struct CopyCase {
  std::string name;
  // A fill that stores an object the VARIANT owns must take a reference for it, since clearing the
  // source gives one back.
  std::function<void(VARIANT&, CountedObject*)> fill;
  // Expected references of the counted object after the copy (1 owned by the test, 1 by the
  // source when it holds the object, 1 by the copy) and after the copy is cleared.
  uint32_t referencesAfterCopy;
  // For "unknown" the count goes 1, 2 with the source, 3 with the copy, then 2 once the copy is
  // cleared and 1 once the source is.
  uint32_t referencesAfterClear;
  std::function<void(const VARIANT& source, const VARIANT& copy)> check;
};

}  // namespace

TEST(Variant, CopyAndClearOwnTheirValues) {
  const CopyCase cases[] = {
      {"empty", [](VARIANT&, CountedObject*) {}, 1, 1,
       [](const VARIANT&, const VARIANT& copy) { EXPECT_EQ(copy.vt, VT_EMPTY); }},
      {"i4", [](VARIANT& v, CountedObject*) { v.vt = VT_I4; v.lVal = -7; }, 1, 1,
       [](const VARIANT&, const VARIANT& copy) { EXPECT_EQ(copy.lVal, -7); }},
      {"error", [](VARIANT& v, CountedObject*) { v.vt = VT_ERROR; v.scode = E_FAIL; }, 1, 1,
       [](const VARIANT&, const VARIANT& copy) { EXPECT_EQ(copy.scode, E_FAIL); }},
      {"bstr with text",
       [](VARIANT& v, CountedObject*) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(u"abc"); }, 1,
       1,
       [](const VARIANT& source, const VARIANT& copy) {
         EXPECT_NE(copy.bstrVal, source.bstrVal);  // a copy of its own
         EXPECT_EQ(BstrToString(copy.bstrVal), u"abc");
       }},
      {"bstr of zero units",
       [](VARIANT& v, CountedObject*) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(u""); }, 1, 1,
       [](const VARIANT& source, const VARIANT& copy) {
         ASSERT_NE(copy.bstrVal, nullptr);  // stays an empty string, not null
         EXPECT_NE(copy.bstrVal, source.bstrVal);
         EXPECT_EQ(SysStringLen(copy.bstrVal), 0u);
       }},
      {"null bstr", [](VARIANT& v, CountedObject*) { v.vt = VT_BSTR; v.bstrVal = nullptr; }, 1, 1,
       [](const VARIANT&, const VARIANT& copy) { EXPECT_EQ(copy.bstrVal, nullptr); }},
      {"unknown",
       [](VARIANT& v, CountedObject* o) {
         v.vt = VT_UNKNOWN;
         v.punkVal = o;
         o->AddRef();
       },
       3, 2, [](const VARIANT& source, const VARIANT& copy) {
         EXPECT_EQ(copy.punkVal, source.punkVal);
       }},
      {"null dispatch", [](VARIANT& v, CountedObject*) { v.vt = VT_DISPATCH; v.pdispVal = nullptr; },
       1, 1, [](const VARIANT&, const VARIANT& copy) { EXPECT_EQ(copy.pdispVal, nullptr); }},
      {"by reference",
       [](VARIANT& v, CountedObject* o) {
         // Static because the VARIANT keeps the address of this pointer after the lambda has
         // returned. No AddRef is made: a by-reference value owns nothing, so the count stays 1
         // throughout.
         static IUnknown* held;
         held = o;
         v.vt = VT_BYREF | VT_UNKNOWN;
         v.ppunkVal = &held;
       },
       1, 1, [](const VARIANT& source, const VARIANT& copy) {
         EXPECT_EQ(copy.ppunkVal, source.ppunkVal);  // the pointer, not the object
       }},
      {"array",
       [](VARIANT& v, CountedObject*) {
         v.vt = VT_ARRAY | VT_I4;
         v.parray = SafeArrayCreateVector(VT_I4, 0, 3);
       },
       1, 1, [](const VARIANT& source, const VARIANT& copy) {
         // Two separate arrays are needed because both VARIANTs are cleared later, and a shared
         // one would be destroyed twice.
         EXPECT_NE(copy.parray, source.parray);
         EXPECT_EQ(SafeArrayGetDim(copy.parray), 1u);
       }},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so the count starts from 1 and no case inherits references from
    // another.
    auto* object = new CountedObject();
    VARIANT source;
    c.fill(source, object);
    VARIANT copy;
    // Starting from a type other than VT_EMPTY also gives the "empty" case something to prove: an
    // untouched destination would fail it.
    copy.vt = VT_I4;  // the destination is cleared first
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, source.vt);
    // Must run before either side is cleared, as the checks read strings and arrays that clearing
    // frees.
    c.check(source, copy);
    EXPECT_EQ(object->References(), c.referencesAfterCopy);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(object->References(), c.referencesAfterClear);
    EXPECT_EQ(VariantClear(&source), S_OK);
    EXPECT_EQ(object->References(), 1u);
    object->Release();
  }
}

TEST(Variant, SelfCopyAndUnknownTypes) {
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"kept");
  // Clearing the destination first would free the very string about to be copied, so a self-copy
  // has to leave the value alone.
  EXPECT_EQ(VariantCopy(&text, &text), S_OK);
  EXPECT_EQ(BstrToString(text.bstrVal), u"kept");
  VariantClear(&text);

  VARIANT odd;
  // A type number the functions do not know: copying and clearing must both report it rather than
  // treat the contents as a plain value.
  odd.vt = 0x77;
  VARIANT copy;
  EXPECT_EQ(VariantCopy(&copy, &odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, ClearRefusesAnAccessedArray) {
  VARIANT value;
  value.vt = VT_ARRAY | VT_BSTR;
  value.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
  void* data = nullptr;
  // The pointer is not used; the call is made for the lock it puts on the array, which lasts until
  // SafeArrayUnaccessData.
  ASSERT_EQ(SafeArrayAccessData(value.parray, &data), S_OK);
  EXPECT_EQ(VariantClear(&value), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(value.vt, VT_ARRAY | VT_BSTR);  // unchanged, still owns the array
  SafeArrayUnaccessData(value.parray);
  EXPECT_EQ(VariantClear(&value), S_OK);
}

TEST(Variant, ChangeTypeToText) {
  // The table's values are never cleared, so a case may hold only plain numbers, null pointers or
  // borrowed addresses, not an allocated string or array.
  struct Case {
    std::string name;
    VARIANT value;
    uint16_t flags;
    HRESULT result;
    std::u16string text;
  };
  auto make = [](VARTYPE type, auto setter) {
    VARIANT v;
    v.vt = type;
    setter(v);
    return v;
  };
  // Static storage lets the lambda below name it without a capture and keeps its address valid for
  // the whole table.
  static int32_t referenced = 42;
  // The texts pin down how each type is read. 4000000000 is above the signed 32-bit maximum and
  // would come out as -294967296 if taken as signed; 0.1f widened to double is about
  // 0.10000000149, so "0.1" needs float precision; VARIANT_TRUE is -1, hence "-1" without the word
  // flag.
  const Case cases[] = {
      {"i4", make(VT_I4, [](VARIANT& v) { v.lVal = -12; }), 0, S_OK, u"-12"},
      {"ui4", make(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; }), 0, S_OK, u"4000000000"},
      {"r4", make(VT_R4, [](VARIANT& v) { v.fltVal = 0.1f; }), 0, S_OK, u"0.1"},
      {"bool", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }), 0, S_OK, u"-1"},
      {"bool as word", make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_FALSE; }),
       VARIANT_ALPHABOOL, S_OK, u"False"},
      {"empty", make(VT_EMPTY, [](VARIANT&) {}), 0, S_OK, u""},
      {"reference", make(VT_BYREF | VT_I4, [](VARIANT& v) { v.plVal = &referenced; }), 0, S_OK,
       u"42"},
      {"null", make(VT_NULL, [](VARIANT&) {}), 0, DISP_E_TYPEMISMATCH, u""},
      {"error", make(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; }), 0, DISP_E_TYPEMISMATCH,
       u""},
      {"dispatch", make(VT_DISPATCH, [](VARIANT& v) { v.pdispVal = nullptr; }), 0,
       DISP_E_TYPEMISMATCH, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVariant out;
    EXPECT_EQ(VariantChangeType(out.Get(), &c.value, c.flags, VT_BSTR), c.result);
    if (SUCCEEDED(c.result)) {
      ASSERT_EQ(out->vt, VT_BSTR);
      EXPECT_EQ(BstrToString(out->bstrVal), c.text);
    } else {
      // A refused conversion leaves no half-made text behind for the caller to free.
      EXPECT_EQ(out->vt, VT_EMPTY);
    }
  }
}

TEST(Variant, ChangeTypeInPlaceFreesTheOldString) {
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"same");
  // With source and destination the same, the new text has to exist before the old string is
  // freed.
  EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrToString(value.bstrVal), u"same");
  // A refused target type must still leave the value in a state the final clear accepts.
  EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_I4), DISP_E_BADVARTYPE);
  VariantClear(&value);  // the sanitizer build reports a leak or a double free here
}
