// The translation context object: its interfaces, its strings, and the server count it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/HResult.h"
#include "server/ServerModule.h"
#include "server/translation/requests/TranslationContext.h"
#include "server/typelib/IQuenbrookFileAnalyzer.h"

using namespace platform;

namespace {

TEST(TranslationContext, AnswersItsInterfacesAndHoldsTheServer) {
  // The count belongs to the whole process, so the test compares with a starting value instead of
  // zero.
  const int32_t before = ServerModule::Instance().LockCount();
  ComPtr<IDispatch> context = TranslationContext::Create({u"<HTML>", u"<BODY>"});
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);

  ComPtr<IUnknown> identity;
  ComPtr<ITranslationContext> first;
  ComPtr<IStringArrayTranslationContext> strings;
  ComPtr<IUnknown> other;
  ASSERT_EQ(QueryInterfaceInto(context.Get(), IID_IUnknown, identity), S_OK);
  ASSERT_EQ(QueryInterfaceInto(context.Get(), IID_ITranslationContext, first), S_OK);
  ASSERT_EQ(QueryInterfaceInto(context.Get(), IID_IStringArrayTranslationContext, strings), S_OK);
  EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(first.Get()));
  EXPECT_EQ(static_cast<IDispatch*>(first.Get()), context.Get());
  // The object has two IDispatch bases at different addresses, one for each context interface.
  // Comparing IDispatch pointers therefore doesn't tell whether two are the same object; the
  // IUnknown pointers below do.
  EXPECT_NE(static_cast<IDispatch*>(strings.Get()), context.Get());
  EXPECT_EQ(QueryInterfaceInto(strings.Get(), IID_IUnknown, other), S_OK);
  EXPECT_EQ(other.Get(), identity.Get());
  EXPECT_EQ(QueryInterfaceInto(context.Get(), IID_IQuenbrookSGMLDocument, other),
            E_NOINTERFACE);

  // Four of the five references go first. The one left came through the string array interface,
  // and it alone must keep both the object and the server's count.
  context.Reset();
  identity.Reset();
  first.Reset();
  other.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1) << "still held";
  strings.Reset();
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST(TranslationContext, GivesItsStringsUpToTheirFirstNul) {
  // The explicit length of 8 takes in the NUL: three characters of "<A>", the NUL and four of
  // "tail". Without it the literal would already end at the NUL and the test would prove nothing.
  const ComPtr<IDispatch> context =
      TranslationContext::Create({u"<P class=x>", u"", std::u16string(u"<A>\0tail", 8)});
  ComPtr<IStringArrayTranslationContext> strings;
  ASSERT_EQ(QueryInterfaceInto(context.Get(), IID_IStringArrayTranslationContext, strings), S_OK);
  uint32_t count = 0;
  EXPECT_EQ(strings->GetStringCount(&count), S_OK);
  EXPECT_EQ(count, 3u);
  const std::u16string expected[] = {u"<P class=x>", u"", u"<A>"};
  for (uint32_t i = 0; i < 3; ++i) {
    ScopedBstr text;
    EXPECT_EQ(strings->GetString(i, text.Receive()), S_OK);
    // An empty string must come back as a real BSTR of length zero. By convention a null BSTR also
    // reads as empty, so the text comparison alone might miss the difference.
    EXPECT_NE(text.Get(), nullptr);
    EXPECT_EQ(BstrToString(text.Get()), expected[i]);
  }
  // Index 3 equals the count and is the first one out of range; the holder must stay null.
  ScopedBstr past;
  EXPECT_EQ(strings->GetString(3, past.Receive()), E_INVALIDARG);
  EXPECT_EQ(past.Get(), nullptr);
  EXPECT_EQ(strings->GetString(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(strings->GetStringCount(nullptr), E_INVALIDARG);

  // A context without strings is still a full object that answers the string array interface.
  const ComPtr<IDispatch> empty = TranslationContext::Create({});
  ASSERT_EQ(QueryInterfaceInto(empty.Get(), IID_IStringArrayTranslationContext, strings), S_OK);
  EXPECT_EQ(strings->GetStringCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

}  // namespace
