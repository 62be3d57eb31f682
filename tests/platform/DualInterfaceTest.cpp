// Late binding through the dispatch tables: names, ids, argument conversion and failures.
#include "platform/DispParams.h"
#include "platform/SampleDualInterfaces.h"
#include "platform/automation/TypeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Drives objects through IDispatch as a script would: look up a name, pack arguments into
// variants, call Invoke and read the result. The lookup helper gives ids, while Call reverses the
// arguments, adds the named value that a property put needs and keeps the result and the error
// position. The tests then cover lookup, conversion, refused calls and a failing member. Ids
// belong to one interface, so the interface pointer chosen decides which member an id reaches.
DISPID IdOf(IDispatch* dispatch, std::u16string name) {
  char16_t* names[] = {name.data()};
  // A start value that is no expected id, so DISPID_UNKNOWN must have been written by the lookup.
  DISPID id = 12345;
  const HRESULT found = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(found)) {
    EXPECT_EQ(found, DISP_E_UNKNOWNNAME);
  }
  return id;
}

// Arguments are given first to last; Invoke receives them last first.
struct Call {
  std::vector<VARIANT> arguments;
  uint16_t flags = DISPATCH_METHOD;
  ScopedVariant result;
  // 1000 is no valid position here. Finding it after a call shows that Invoke reported no
  // argument.
  uint32_t argumentError = 1000;

  HRESULT On(IDispatch* dispatch, DISPID id, EXCEPINFO* exception = nullptr) {
    // For Add(40, 2) the array holds 2, then 40. It must outlive Invoke, because the parameters
    // only point to it.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters;
    parameters.rgvarg = reversed.data();
    parameters.cArgs = static_cast<uint32_t>(reversed.size());
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
      // A property put marks its new value with DISPID_PROPERTYPUT. Named arguments come first in
      // the array, so this one belongs to rgvarg[0], the last argument given.
      parameters.rgdispidNamedArgs = &named;
      parameters.cNamedArgs = 1;
    }
    return dispatch->Invoke(id, IID_NULL, 0, flags, &parameters, result.Get(), exception,
                            &argumentError);
  }
};

VARIANT I4(int32_t value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// Borrows the string: the variant holds the same pointer, so the caller's owner must live until
// the call is over.
VARIANT Text(BSTR value) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = value;
  return v;
}

}  // namespace

TEST(DualInterface, NamesAnswerPerInterfaceWithoutLetterCase) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  IDispatch* sample = static_cast<ISample*>(object.Get());
  IDispatch* other = static_cast<IOtherSample*>(object.Get());
  EXPECT_EQ(IdOf(sample, u"Describe"), 3);
  EXPECT_EQ(IdOf(sample, u"dEsCrIbE"), 3);
  EXPECT_EQ(IdOf(sample, u"Ping"), DISPID_UNKNOWN);
  EXPECT_EQ(IdOf(other, u"PING"), 3);

  std::u16string member = u"Add";
  std::u16string parameter = u"a";
  // The first name is the member and the rest are its parameters. An unknown parameter name fails
  // the whole lookup, yet the member's id is still filled in.
  char16_t* names[] = {member.data(), parameter.data()};
  DISPID ids[2] = {};
  EXPECT_EQ(sample->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // The first argument is reserved and must be IID_NULL, even where the interface is the right
  // one.
  EXPECT_EQ(sample->GetIDsOfNames(IID_ISample, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);

  uint32_t count = 5;
  EXPECT_EQ(sample->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  // There is one type description, so index 0 is the only valid one.
  EXPECT_EQ(sample->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  ASSERT_EQ(sample->GetTypeInfo(0, 0, &info), S_OK);
  // GetTypeInfo hands over a reference, and Adopt takes it without adding a second.
  const ComPtr<ITypeInfo> described = ComPtr<ITypeInfo>::Adopt(info);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(described->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_ISample);
  described->ReleaseTypeAttr(attributes);
}

TEST(DualInterface, InvokeConvertsArgumentsAndPacksTheResult) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  IDispatch* sample = static_cast<ISample*>(object.Get());

  Call add;
  add.arguments = {I4(40), I4(2)};
  ASSERT_EQ(add.On(sample, 2), S_OK);
  EXPECT_EQ(add.result->vt, VT_I4);
  EXPECT_EQ(add.result->lVal, 42);

  // The same id reaches another member through the other interface.
  Call ping;
  ASSERT_EQ(ping.On(static_cast<IOtherSample*>(object.Get()), 3), S_OK);
  EXPECT_EQ(ping.result->lVal, 99);

  ScopedBstr name(u"nombre");
  Call put;
  put.flags = DISPATCH_PROPERTYPUT;
  put.arguments = {Text(name.Get())};
  ASSERT_EQ(put.On(sample, 1), S_OK);
  EXPECT_EQ(object->name, u"nombre");
  Call get;
  get.flags = DISPATCH_PROPERTYGET;
  ASSERT_EQ(get.On(sample, 1), S_OK);
  ASSERT_EQ(get.result->vt, VT_BSTR);
  EXPECT_EQ(BstrToString(get.result->bstrVal), u"nombre");
  // A number given for a string parameter is taken as its text.
  put.arguments = {I4(17)};
  // The number 17 arrives as VT_I4 and is stored as the text "17".
  ASSERT_EQ(put.On(sample, 1), S_OK);
  EXPECT_EQ(object->name, u"17");

  // Out parameters arrive by reference; a VARIANT parameter sees the caller's value.
  BSTR text = nullptr;
  float scale = 1.5f;
  VARIANT textReference;
  // VT_BYREF means that the variant carries the address of the caller's variable, so the member
  // can write its result there.
  textReference.vt = VT_BYREF | VT_BSTR;
  textReference.pbstrVal = &text;
  VARIANT scaleReference;
  scaleReference.vt = VT_BYREF | VT_R4;
  scaleReference.pfltVal = &scale;
  VARIANT nothing;
  // A null object is a valid argument for an interface parameter.
  nothing.vt = VT_DISPATCH;
  nothing.pdispVal = nullptr;
  Call describe;
  describe.arguments = {I4(1), nothing, textReference, scaleReference};
  ASSERT_EQ(describe.On(sample, 3), S_OK);
  EXPECT_EQ(object->lastValueType, VT_I4);
  EXPECT_EQ(BstrToString(text), u"described");
  // The member reads the old 1.5 and writes back 3.0, so the reference works in both directions.
  EXPECT_EQ(scale, 3.0f);
  // The string written through the reference belongs to the caller.
  SysFreeString(text);
}

TEST(DualInterface, WrongCallsAreRefused) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  IDispatch* sample = static_cast<ISample*>(object.Get());
  ScopedBstr word(u"x");

  struct Case {
    const char* name;
    DISPID id;
    uint16_t flags;
    std::vector<VARIANT> arguments;
    HRESULT result;
    uint32_t argumentError;
  };
  VARIANT byValueFloat;
  byValueFloat.vt = VT_R4;
  byValueFloat.fltVal = 1;
  VARIANT negative = I4(-1);
  // The last column is a position in the reversed array. With two arguments, a bad second one is
  // position 0. With four, position 2 is the second argument, here I4(2). Calls refused for their
  // count, id or kind name no argument, so the 1000 stays.
  const Case cases[] = {
      {"too few arguments", 2, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 1000},
      {"too many arguments", 4, DISPATCH_METHOD, {I4(1)}, DISP_E_BADPARAMCOUNT, 1000},
      {"string for a number", 2, DISPATCH_METHOD, {I4(1), Text(word.Get())}, DISP_E_TYPEMISMATCH,
       0},
      {"negative for unsigned", 2, DISPATCH_METHOD, {I4(1), negative}, DISP_E_OVERFLOW, 0},
      {"value for an out parameter", 3, DISPATCH_METHOD,
       {I4(1), I4(2), Text(word.Get()), byValueFloat}, DISP_E_TYPEMISMATCH, 2},
      {"unknown id", 77, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND, 1000},
      {"method called as a property", 4, DISPATCH_PROPERTYGET, {}, DISP_E_MEMBERNOTFOUND, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Call call;
    call.arguments = c.arguments;
    call.flags = c.flags;
    EXPECT_EQ(call.On(sample, c.id), c.result);
    EXPECT_EQ(call.argumentError, c.argumentError);
    // A refused call leaves the result empty, so no stale value can be taken for an answer.
    EXPECT_EQ(call.result->vt, VT_EMPTY);
  }

  // Only a property put names its value.
  DISPID name = 0;
  VARIANT argument = I4(1);
  // The fields are the arguments, the named ids, the argument count and the named count. This
  // method call names one argument and is refused for it.
  DISPPARAMS parameters{&argument, &name, 1, 1};
  EXPECT_EQ(sample->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                           nullptr),
            DISP_E_NONAMEDARGS);
  // The opposite case: a put whose value isn't named has no value to assign.
  DISPPARAMS unnamedPut{&argument, nullptr, 1, 0};
  EXPECT_EQ(sample->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamedPut, nullptr, nullptr,
                           nullptr),
            DISP_E_PARAMNOTFOUND);
}

TEST(DualInterface, FailingMemberFillsTheExceptionRecord) {
  ComPtr<SampleObject> object = MakeComObject<SampleObject>();
  IDispatch* sample = static_cast<ISample*>(object.Get());
  Call plain;
  // Without an exception record the member's own HRESULT comes back, and the details stay in the
  // thread's error information.
  EXPECT_EQ(plain.On(sample, 4), E_ACCESSDENIED);
  IErrorInfo* leftOver = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &leftOver), S_OK);  // the caller may still read it
  // GetErrorInfo passed a reference to a raw pointer, so it must be given back by hand.
  leftOver->Release();

  EXCEPINFO exception;
  Call withRecord;
  // With a record the return value only says that there was an exception. The member's own code
  // moves to scode.
  EXPECT_EQ(withRecord.On(sample, 4, &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_ACCESSDENIED);
  EXPECT_EQ(BstrToString(exception.bstrDescription), u"the sample failed");
  // The caller owns the record's strings. Fields left null need no check, as SysFreeString accepts
  // null.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}
