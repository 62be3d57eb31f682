// Error information belongs to the thread that set it, and the task allocator's blocks.
#include "platform/ComPtr.h"
#include "platform/ErrorInfo.h"
#include "platform/TaskMemory.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// Builds error objects through the creating interface, then reads them back through the reading
// one. SetErrorInfo stores an object for the calling thread and GetErrorInfo takes it out again,
// so a second read finds nothing. The last test covers the task allocator, whose blocks go back
// through CoTaskMemFree.
ComPtr<IErrorInfo> MakeErrorInfo(const char16_t* description) {
  ComPtr<ICreateErrorInfo> creator;
  EXPECT_EQ(CreateErrorInfo(creator.Receive()), S_OK);
  creator->SetDescription(description);
  creator->SetSource(u"engine");
  creator->SetHelpContext(7);
  ComPtr<IErrorInfo> info;
  EXPECT_EQ(QueryInterfaceInto(creator.Get(), IID_IErrorInfo, info), S_OK);
  return info;
}

std::u16string Description(IErrorInfo* info) {
  ScopedBstr text;
  EXPECT_EQ(info->GetDescription(text.Receive()), S_OK);
  return BstrToString(text.Get());
}

}  // namespace

TEST(ErrorInfo, DescribesAndIsTakenOnce) {
  ComPtr<IErrorInfo> info = MakeErrorInfo(u"it failed");
  ScopedBstr source;
  EXPECT_EQ(info->GetSource(source.Receive()), S_OK);
  EXPECT_EQ(BstrToString(source.Get()), u"engine");
  uint32_t context = 0;
  EXPECT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 7u);

  // The first argument is reserved and must be 0.
  EXPECT_EQ(SetErrorInfo(1, info.Get()), E_INVALIDARG);
  EXPECT_EQ(SetErrorInfo(0, info.Get()), S_OK);
  ComPtr<IErrorInfo> taken;
  EXPECT_EQ(GetErrorInfo(0, taken.Receive()), S_OK);
  // The very same object comes back, not a copy of its texts.
  EXPECT_EQ(taken.Get(), info.Get());
  EXPECT_EQ(GetErrorInfo(0, taken.Receive()), S_FALSE);  // taking clears it
  EXPECT_EQ(taken.Get(), nullptr);
}

TEST(ErrorInfo, SetOnOneThreadIsNotSeenOnAnother) {
  // The temporary pointer ends with this statement, so the thread's slot must hold a reference of
  // its own.
  ASSERT_EQ(SetErrorInfo(0, MakeErrorInfo(u"main thread").Get()), S_OK);
  std::thread([] {
    ComPtr<IErrorInfo> seen;
    EXPECT_EQ(GetErrorInfo(0, seen.Receive()), S_FALSE);
    EXPECT_EQ(SetErrorInfo(0, MakeErrorInfo(u"worker").Get()), S_OK);
    // Left set: the thread's end releases it.
  }).join();
  ComPtr<IErrorInfo> mine;
  // The worker's setting must not have replaced this thread's object.
  ASSERT_EQ(GetErrorInfo(0, mine.Receive()), S_OK);
  EXPECT_EQ(Description(mine.Get()), u"main thread");
}

TEST(TaskMemory, AllocatesAndFrees) {
  // Six bytes are three char16_t, so index 2 is the last valid one.
  auto* block = static_cast<char16_t*>(CoTaskMemAlloc(6));
  ASSERT_NE(block, nullptr);
  block[0] = u'a';
  block[2] = u'\0';
  CoTaskMemFree(block);
  // A request for zero bytes still yields a pointer, so null can only mean failure.
  void* empty = CoTaskMemAlloc(0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
  CoTaskMemFree(nullptr);
}
