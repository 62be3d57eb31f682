// The engine's message table, the argument texts and HRESULT names.
#include "server/EngineErrorMessage.h"

#include "platform/ComPtr.h"

#include "support/FakeValidationErrorDetails.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Checks the texts that the engine composes for its numbered errors, from whole messages down to
// the helpers that supply field names, HRESULT names and narrowed strings. Variants are built by
// hand, passed through Message to EngineErrorMessage, and the returned bytes are compared exactly.
// Strings and detail objects are lent to the variants by owners local to each test, so those
// owners must outlive the calls. Later tests call the helpers directly, which tells a wrong part
// from a wrong composition.
VARIANT Empty() { return VARIANT(); }

// The value goes into lVal whatever the type tag says, relying on the members of a VARIANT sharing
// storage. For VT_BOOL the tests pass -1, whose bits are all ones, so a 16-bit read gives -1 as
// well.
VARIANT Number(VARTYPE type, int32_t value) {
  VARIANT v;
  v.vt = type;
  v.lVal = value;
  return v;
}

// Fixes the first argument at 3 and leaves the third and fourth message arguments empty, since no
// case here varies them.
std::string Message(int32_t code, const VARIANT& arg1, const VARIANT& arg2 = Empty(),
                    BSTR extra = nullptr) {
  return EngineErrorMessage(3, code, arg1, arg2, Empty(), Empty(), extra);
}

}  // namespace

TEST(EngineErrorMessage, RowsAndArgumentTexts) {
  // The ScopedBstr objects own the strings and the variants only borrow the pointers. Nothing here
  // clears a variant, so each string is freed once, by its owner.
  ScopedBstr path(u"C:/dicts/mine.qbues");
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = path.Get();
  ScopedBstr spanishPath(u"/home/ana/mío.qbues");
  VARIANT spanish;
  spanish.vt = VT_BSTR;
  spanish.bstrVal = spanishPath.Get();
  ScopedBstr line(u"<!ELEMENT FOO>");
  VARIANT schemeLine;
  schemeLine.vt = VT_BSTR;
  schemeLine.bstrVal = line.Get();
  struct Case {
    int32_t code;
    VARIANT arg1;
    std::string expected;
  };
  // The argument's type matters as much as the code. Under code 33 the number 1252 is printed in
  // hexadecimal as 0x4e4, and -1 as its 32-bit pattern 0xffffffff. Code 13 takes VT_ERROR and
  // VT_I4 as HRESULTs but prints a string unchanged. Codes 34, 7 and 9999 are given a string that
  // must not show up in the text. Codes 8, 140 and -3 use the fallback form, where an empty
  // argument still keeps its comma.
  const Case cases[] = {
      {13, Number(VT_ERROR, static_cast<int32_t>(0x80030021u)),
       "Unknown error message (HRESULT = STG_E_LOCKVIOLATION - A lock violation has occurred)."},
      {13, Number(VT_ERROR, static_cast<int32_t>(0x8003ABCDu)),
       "Unknown error message (HRESULT = 0x8003abcd)."},
      {13, Number(VT_I4, static_cast<int32_t>(0x80041234u)),
       "Unknown error message (HRESULT = 0x80041234)."},
      {13, text, "Unknown error message (HRESULT = C:/dicts/mine.qbues)."},
      {33, Number(VT_I4, 1252), "Missing required code page: '0x4e4'"},
      {33, Number(VT_I4, -1), "Missing required code page: '0xffffffff'"},
      {1, text, "Cannot find the dictionary 'C:/dicts/mine.qbues'"},
      {1, spanish, "Cannot find the dictionary '/home/ana/m\xc3\xado.qbues'"},
      {16, Empty(),
       "The defined Learning directory doesn't exist, or isn't accessible. Learning will be "
       "disabled."},
      {26, spanish,
       "The Learning Directory '/home/ana/m\xc3\xado.qbues' must be a full path name."},
      {27, text, "Cannot find the markup scheme file 'C:/dicts/mine.qbues'"},
      {28, schemeLine, "Ignoring unrecognized input in markup scheme file: '<!ELEMENT FOO>'"},
      {29, text, "Could not read all of markup scheme file 'C:/dicts/mine.qbues'"},
      {30, schemeLine, "Ignoring unrecognized attribute in markup scheme file: '<!ELEMENT FOO>'"},
      {31, schemeLine,
       "Ignoring EMPTY attribute because '<!ELEMENT FOO>' is also marked as atomic "
       "(TREATASEMPTY)."},
      {34, text, "More than one User Dictionary specified."},
      {7, text, "Translation canceled (by user)."},
      {9999, text, "Unknown translation engine error."},
      {8, Empty(), "Unknown error message (#8,,,,)- []"},
      {140, Number(VT_I4, -1), "Unknown error message (#140,0xffffffff,,,)- []"},
      {-3, Number(VT_BOOL, -1), "Unknown error message (#-3,-1,,,)- []"},
      {112, text, "Value for field out of range. "},  // no details object in arg1
  };
  for (const Case& c : cases) {
    // Several rows share a code, so the trace narrows a failure to a group of rows and the printed
    // texts identify the row.
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Message(c.code, c.arg1), c.expected);
  }
  ScopedBstr extra(u"more");
  // The fallback form with three of its parts filled: VT_UI4 12 is printed in decimal, unlike the
  // hexadecimal of VT_I4, and the extra text lands between the brackets.
  EXPECT_EQ(Message(155, text, Number(VT_UI4, 12), extra.Get()),
            "Unknown error message (#155,C:/dicts/mine.qbues,12,,)- [more]");
}

TEST(EngineErrorMessage, FieldTextsAndHResultNames) {
  // Some field texts end in a full stop and a space and others end bare, so whatever follows a
  // bare one in a message is joined straight onto it. Codes 0 and 14 give an empty text.
  const std::pair<int32_t, std::string> fields[] = {
      {0, ""}, {1, "Gross POS. "}, {2, "Verb subtype. "}, {6, "Learning counts. "}, {7, "Flags"},
      {11, "Inflected Translation"}, {13, "Source"}, {14, ""}};
  for (const auto& [code, text] : fields) EXPECT_EQ(DescribeEntryField(code), text) << code;
  EXPECT_EQ(HResultName(static_cast<int32_t>(0x80070057u)), "E_INVALIDARG");
  EXPECT_EQ(HResultName(static_cast<int32_t>(0x8002000Bu)), "DISP_E_BADINDEX");
  // Zero has no name here and falls back to hexadecimal without padding.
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
  // One string serves as both arguments and the extra text, so the result carries 15000 characters
  // from the arguments alone.
  EXPECT_EQ(Message(140, text, text, path.Get()),
            "Unknown error message (#140," + std::string(5000, 'x') + "," +
                std::string(5000, 'x') + ",,)- [" + std::string(5000, 'x') + "]");

  ComPtr<FakeValidationErrorDetails> details = MakeComObject<FakeValidationErrorDetails>();
  details->fieldCode = 10;
  details->miscData = longText;
  VARIANT object;
  object.vt = VT_UNKNOWN;  // reached through IDispatch
  // The cast selects which interface pointer goes into the variant. No reference is added, so
  // details must stay alive through both calls.
  object.punkVal = static_cast<IUDValidationErrorDetails*>(details.Get());
  EXPECT_EQ(Message(129, object), "The end of Translation must be '" + std::string(5000, 'x') + "'");
  // Code 110 appends the misc data directly to the name of field 10, while code 129 above puts the
  // same data between quotes.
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
  // Three parts run together in order: the name of field 9, the inflection clause with its own
  // trailing space, then the misc data, whose ñ becomes the two UTF-8 bytes c3 b1.
  EXPECT_EQ(DescribeValidationDetails(object), "SemanticsInflection = 'plural'. a\xc3\xb1o");
  EXPECT_EQ(ValidationFieldName(object), "Semantics");
  EXPECT_EQ(ValidationMiscData(object), "a\xc3\xb1o");
  // An argument that holds no object yields an empty text rather than an error.
  EXPECT_EQ(DescribeValidationDetails(Number(VT_I4, 4)), "");
}

TEST(EngineErrorMessage, EveryNamedHResult) {
  // The keys are unsigned because these literals do not fit in int32_t; they are cast only at the
  // call. Where a name carries a description after a dash, that description is part of the
  // returned string.
  const std::pair<uint32_t, std::string> names[] = {
      {0x8000000A, "E_PENDING"},
      {0x80004001, "E_NOTIMPL"},
      {0x80004002, "E_NOINTERFACE"},
      {0x80004003, "E_POINTER"},
      {0x80004004, "E_ABORT"},
      {0x80004005, "E_FAIL"},
      {0x80004018, "CO_E_CREATEPROCESS_FAILURE"},
      {0x80010001, "RPC_E_CALL_REJECTED"},
      {0x80010007, "RPC_E_SERVER_DIED"},
      {0x80010008, "RPC_E_CLIENT_DIED"},
      {0x80010101, "RPC_E_OUT_OF_RESOURCES"},
      {0x80010102, "RPC_E_ATTEMPTED_MULTITHREAD"},
      {0x80010103, "RPC_E_NOT_REGISTERED"},
      {0x80010104,
       "RPC_E_FAULT - RPC could not call the server or could not return the results of calling "
       "the server"},
      {0x80010105, "RPC_E_SERVERFAULT - The server threw an exception"},
      {0x80010107, "RPC_E_INVALIDMETHOD"},
      {0x80010108, "RPC_E_DISCONNECTED - The object invoked has disconnected from its clients"},
      {0x80010109,
       "RPC_E_RETRY - The object invoked chose not to process the call now; Try again later"},
      {0x8001010A,
       "RPC_E_SERVERCALL_RETRYLATER - The message filter indicated that the application is busy"},
      {0x8001010B, "RPC_E_SERVERCALL_REJECTED - The message filter rejected the call"},
      {0x8001010D,
       "RPC_E_CANTCALLOUT_ININPUTSYNCCALL - An outgoing call cannot be made since the "
       "application is dispatching an input-synchronous call"},
      {0x8001010E, "RPC_E_WRONG_THREAD"},
      {0x8002000B, "DISP_E_BADINDEX"},
      {0x80030002, "STG_E_FILENOTFOUND"},
      {0x80030021, "STG_E_LOCKVIOLATION - A lock violation has occurred"},
      {0x80030050, "STG_E_FILEALREADYEXISTS"},
      {0x800401C4, "CONVERT10_E_STG_FMT"},
      {0x80070005, "E_ACCESSDENIED"},
      {0x80070006, "E_HANDLE"},
      {0x8007000E, "E_OUTOFMEMORY"},
      {0x80070057, "E_INVALIDARG"},
      // Unnamed values: the 32-bit value in lower-case hexadecimal, never sign-extended.
      {0x80040265, "0x80040265"},
      {0x8001010C, "0x8001010c"},
      {0xFFFFFFFF, "0xffffffff"},
      {0x00000001, "0x1"},
  };
  for (const auto& [value, name] : names) {
    EXPECT_EQ(HResultName(static_cast<int32_t>(value)), name) << std::hex << value;
  }
  EXPECT_EQ(HResultText(Number(VT_ERROR, static_cast<int32_t>(0x80004004u))), "E_ABORT");
  EXPECT_EQ(HResultText(Number(VT_UI4, 7)), "7");  // neither VT_ERROR nor VT_I4: its text
}

TEST(EngineErrorMessage, NarrowFromWide) {
  struct Case {
    std::u16string text;
    uint32_t codePage;
    std::string expected;
  };
  const Case cases[] = {
      {u"año", 0, "a\xc3\xb1o"},              // the system code page is UTF-8
      {u"año", 1252, "a\xf1o"},
      {u"año \u4e00", 1252, "a\xf1o ?"},      // no room in 1252
      {u"\u3042", 932, "\x82\xa0"},
      {u"año", 737, ""},                      // a code page the platform does not have
      {u"", 1252, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NarrowFromWide(c.text, c.codePage), c.expected) << c.codePage;
  }
  // Long enough to show that the result is not cut at a fixed size, with a character whose encoded
  // length depends on the code page.
  const std::u16string longText(20000, u'\u00e9');
  EXPECT_EQ(NarrowFromWide(longText, 1252), std::string(20000, '\xe9'));
  // In UTF-8 each é takes two bytes, so 20000 characters become 40000 bytes, against 20000 in code
  // page 1252.
  EXPECT_EQ(NarrowFromWide(longText, 0).size(), 40000u);
}
