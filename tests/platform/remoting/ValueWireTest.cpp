// Values written into messages read back the same, and damaged messages only fail.
#include "platform/remoting/ValueWire.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::remoting;

namespace {

// Interface references as a connection would write them are not needed here: a null reference
// is the only one these tests send.
class NoInterfaces final : public InterfaceWire {
public:
  HRESULT WriteInterface(WireWriter& out, IUnknown* object, const IID&) override {
    if (object != nullptr) return E_NOTIMPL;
    out.U8(0);
    return S_OK;
  }
  bool ReadInterface(WireReader& in, const IID&, IUnknown** object) override {
    *object = nullptr;
    uint8_t kind = 1;
    return in.U8(&kind) && kind == 0;
  }
};

// Writes value, reads it back and writes that again: both writings must be the same bytes.
std::vector<uint8_t> RoundTrip(const VARIANT& value, VARIANT* back) {
  NoInterfaces interfaces;
  WireWriter first;
  EXPECT_EQ(WriteVariant(first, value, interfaces), S_OK);
  WireReader in(first.Data());
  EXPECT_TRUE(ReadVariant(in, back, interfaces));
  EXPECT_TRUE(in.AtEnd());
  WireWriter second;
  EXPECT_EQ(WriteVariant(second, *back, interfaces), S_OK);
  EXPECT_EQ(first.Data(), second.Data());
  return first.Data();
}

}  // namespace

TEST(ValueWire, ScalarsStringsAndArraysReadBackTheSame) {
  NoInterfaces interfaces;
  std::vector<VARIANT> values(7);
  values[1].vt = VT_I4;
  values[1].lVal = -12345;
  values[2].vt = VT_R4;
  values[2].fltVal = 2.5f;
  values[3].vt = VT_BOOL;
  values[3].boolVal = VARIANT_TRUE;
  values[4].vt = VT_BSTR;
  values[4].bstrVal = SysAllocStringLen(u"a\0b\xD800", 4);  // embedded zero, lone surrogate
  values[5].vt = VT_BSTR;
  values[5].bstrVal = nullptr;
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {2, -3}};
  values[6].vt = VT_ARRAY | VT_BSTR;
  values[6].parray = SafeArrayCreate(VT_BSTR, 2, bounds);
  const int32_t last[2] = {2, -2};
  BSTR text = SysAllocString(u"last");
  SafeArrayPutElement(values[6].parray, last, VT_BSTR, &text);
  SysFreeString(text);
  for (VARIANT& value : values) {
    ScopedVariant back;
    RoundTrip(value, back.Get());
    EXPECT_EQ(back->vt, value.vt);
    VariantClear(&value);
  }
  // A reference is written as what it points at.
  int32_t number = 7;
  VARIANT reference;
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = &number;
  ScopedVariant back;
  WireWriter out;
  ASSERT_EQ(WriteVariant(out, reference, interfaces), S_OK);
  WireReader in(out.Data());
  ASSERT_TRUE(ReadVariant(in, back.Get(), interfaces));
  EXPECT_EQ(back->vt, VT_I4);
  EXPECT_EQ(back->lVal, 7);
}

TEST(ValueWire, DamagedValuesFailWithoutReadingPastTheirEnd) {
  NoInterfaces interfaces;
  const std::vector<std::vector<uint8_t>> damaged = {
      {},                                    // nothing
      {VT_BSTR, 0, 5, 0, 0, 0, 'a', 0},      // a string longer than what follows
      {VT_BSTR, 0, 0xFE, 0xFF, 0xFF, 0xFF},  // a huge string length
      {77, 0},                               // an unknown type
      {0, 0x40},                             // a reference
      // An array of 2^32 - 1 by 2^32 - 1 elements with nothing after it.
      {VT_I4, 0x20, 1, VT_I4, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
       0, 0, 0, 0},
      {VT_I4, 0x20, 1, VT_I4, 0, 0, 0},      // an array without dimensions
      {VT_I4, 0x20, 1, VT_BSTR, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
      // (above: an array of strings in a VARIANT that says numbers)
  };
  for (const std::vector<uint8_t>& bytes : damaged) {
    WireReader in(bytes);
    VARIANT value;
    EXPECT_FALSE(ReadVariant(in, &value, interfaces));
    EXPECT_EQ(value.vt, VT_EMPTY);
  }
}

TEST(ValueWire, NestingIsBounded) {
  NoInterfaces interfaces;
  // VARIANT arrays holding one VARIANT array each, deeper than any message may nest.
  WireWriter out;
  for (int depth = 0; depth <= kMaximumValueDepth + 1; ++depth) {
    out.U16(VT_ARRAY | VT_VARIANT);
    out.U8(1);
    out.U16(VT_VARIANT);
    out.U16(1);
    out.U32(1);
    out.I32(0);
  }
  out.U16(VT_EMPTY);
  WireReader in(out.Data());
  VARIANT value;
  EXPECT_FALSE(ReadVariant(in, &value, interfaces));
}

TEST(ValueWire, FrameHeadersAreCheckedWhole) {
  remoting::FrameHeader header;
  header.kind = FrameKind::Control;
  header.callId = 17;
  header.objectId = 0x0102030405060708ull;
  header.interfaceId = MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF");
  header.member = 5;
  WireWriter out(header);
  out.U32(99);
  ASSERT_TRUE(out.Finish());
  const std::span<const uint8_t> frame(out.Data().data() + 4, out.Size() - 4);
  remoting::FrameHeader back;
  std::span<const uint8_t> body;
  ASSERT_TRUE(ReadFrameHeader(frame, &back, &body));
  EXPECT_EQ(back.kind, FrameKind::Control);
  EXPECT_EQ(back.callId, 17u);
  EXPECT_EQ(back.objectId, header.objectId);
  EXPECT_EQ(back.interfaceId, header.interfaceId);
  EXPECT_EQ(back.member, 5u);
  EXPECT_EQ(body.size(), 4u);
  EXPECT_FALSE(ReadFrameHeader(frame.first(kFrameHeaderBytes - 1), &back, &body));
}
