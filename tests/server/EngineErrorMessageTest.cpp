// The engine's message table, the argument texts and HRESULT names.
#include "server/EngineErrorMessage.h"

#include "platform/ComPtr.h"

#include "support/FakeValidationErrorDetails.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

VARIANT Empty() { return VARIANT(); }

VARIANT Number(VARTYPE type, int32_t value) {
  VARIANT v;
  v.vt = type;
  v.lVal = value;
  return v;
}

std::string Message(int32_t code, const VARIANT& arg1, const VARIANT& arg2 = Empty(),
                    BSTR extra = nullptr) {
  return EngineErrorMessage(3, code, arg1, arg2, Empty(), Empty(), extra);
}

}  // namespace

TEST(EngineErrorMessage, RowsAndArgumentTexts) {
  ScopedBstr path(u"C:/dicts/mine.qbues");
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = path.Get();
  struct Case {
    int32_t code;
    VARIANT arg1;
    std::string expected;
  };
  const Case cases[] = {
      {13, Number(VT_ERROR, static_cast<int32_t>(0x80030021u)),
       "Unknown error message (HRESULT = STG_E_LOCKVIOLATION - A lock violation has occurred)."},
      {13, Number(VT_ERROR, static_cast<int32_t>(0x8003ABCDu)),
       "Unknown error message (HRESULT = 0x8003abcd)."},
      {33, Number(VT_I4, 1252), "Missing required code page: '0x4e4'"},
      {1, text, "Cannot find the dictionary 'C:/dicts/mine.qbues'"},
      {7, text, "Translation canceled (by user)."},
      {9999, text, "Unknown translation engine error."},
      {8, Empty(), "Unknown error message (#8,,,,)- []"},
      {140, Number(VT_I4, -1), "Unknown error message (#140,0xffffffff,,,)- []"},
      {-3, Number(VT_BOOL, -1), "Unknown error message (#-3,-1,,,)- []"},
      {112, text, "Value for field out of range. "},  // no details object in arg1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Message(c.code, c.arg1), c.expected);
  }
  ScopedBstr extra(u"more");
  EXPECT_EQ(Message(155, text, Number(VT_UI4, 12), extra.Get()),
            "Unknown error message (#155,C:/dicts/mine.qbues,12,,)- [more]");
}

TEST(EngineErrorMessage, FieldTextsAndHResultNames) {
  const std::pair<int32_t, std::string> fields[] = {
      {0, ""}, {1, "Gross POS. "}, {2, "Verb subtype. "}, {6, "Learning counts. "}, {7, "Flags"},
      {11, "Inflected Translation"}, {13, "Source"}, {14, ""}};
  for (const auto& [code, text] : fields) EXPECT_EQ(DescribeEntryField(code), text) << code;
  EXPECT_EQ(HResultName(static_cast<int32_t>(0x80070057u)), "E_INVALIDARG");
  EXPECT_EQ(HResultName(static_cast<int32_t>(0x8002000Bu)), "DISP_E_BADINDEX");
  EXPECT_EQ(HResultName(0), "0x0");
}

TEST(EngineErrorMessage, LongArgumentsAreKeptWhole) {
  // Far longer than a message buffer of 1024 or 4096 bytes would hold.
  const std::u16string longText(5000, u'x');
  ScopedBstr path(longText);
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = path.Get();
  EXPECT_EQ(Message(2, text), "Cannot open the dictionary '" + std::string(5000, 'x') + "'");
  EXPECT_EQ(Message(140, text, text, path.Get()),
            "Unknown error message (#140," + std::string(5000, 'x') + "," +
                std::string(5000, 'x') + ",,)- [" + std::string(5000, 'x') + "]");

  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
  details->fieldCode = 10;
  details->miscData = longText;
  VARIANT object;
  object.vt = VT_UNKNOWN;  // reached through IDispatch
  object.punkVal = static_cast<IUDValidationErrorDetails*>(details.Get());
  EXPECT_EQ(Message(129, object), "The end of Translation must be '" + std::string(5000, 'x') + "'");
  EXPECT_EQ(Message(110, object), "String too long. Translation" + std::string(5000, 'x'));
}

TEST(EngineErrorMessage, DetailsTextIsNarrowedWithTheSystemCodePage) {
  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
  details->fieldCode = 9;
  details->whichInflection = u"plural";
  details->miscData = u"año";
  VARIANT object;
  object.vt = VT_DISPATCH;
  object.pdispVal = static_cast<IUDValidationErrorDetails*>(details.Get());
  EXPECT_EQ(DescribeValidationDetails(object), "SemanticsInflection = 'plural'. a\xc3\xb1o");
  EXPECT_EQ(ValidationFieldName(object), "Semantics");
  EXPECT_EQ(ValidationMiscData(object), "a\xc3\xb1o");
  EXPECT_EQ(DescribeValidationDetails(Number(VT_I4, 4)), "");
}
