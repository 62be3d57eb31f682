/*
 * Checks how a client's start context is turned into a list of strings. A fake context offers a
 * count and indexed strings and can fail at the interface query, the count or a string;
 * ReadStartContext must then give an empty list, and it must give back every reference it took.
 */
#include "server/translation/background/JobTranslatorChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "server/typelib/ITranslationContext.h"
#include "support/FakeDispatchObject.h"

using namespace platform;

namespace {

// A start context whose strings are given as they would arrive (nothing: a null string), with an
// injected failure.
class FakeStartContext final
    : public FakeDispatchObject<FakeStartContext, IStringArrayTranslationContext> {
public:
  FakeStartContext(std::vector<std::optional<std::u16string>> strings, bool answers,
                   HRESULT countAnswer, HRESULT stringAnswer)
      : strings_(std::move(strings)),
        answers_(answers),
        countAnswer_(countAnswer),
        stringAnswer_(stringAnswer) {}

  HRESULT QueryInterface(const IID& iid, void** object) override {
    *object = nullptr;
    // With answers_ false only the context's own interface is refused, so the object still behaves
    // as a plain IUnknown and IDispatch.
    if (iid != IID_IUnknown && iid != IID_IDispatch &&
        !(iid == IID_IStringArrayTranslationContext && answers_)) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IStringArrayTranslationContext*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetStringCount(uint32_t* count) override {
    *count = static_cast<uint32_t>(strings_.size());
    // The count is filled in even when the call fails, so a reader that ignored the result would
    // go on to read the strings.
    return countAnswer_;
  }
  HRESULT GetString(uint32_t index, BSTR* value) override {
    if (FAILED(stringAnswer_)) return stringAnswer_;
    *value = strings_[index] ? ScopedBstr(*strings_[index]).Release() : nullptr;
    return S_OK;
  }

private:
  // Private, so the object cannot be deleted directly or put on the stack; the friend base can
  // still destroy it.
  ~FakeStartContext() = default;
  friend FakeDispatchObject;

  std::vector<std::optional<std::u16string>> strings_;
  bool answers_;
  HRESULT countAnswer_;
  HRESULT stringAnswer_;
};

TEST(ReadStartContext, AnUnreadableContextIsAnEmptyOne) {
  using Strings = std::vector<std::optional<std::u16string>>;
  // The length 7 keeps the NUL and the "<B>" after it in the string (3 + 1 + 3 units). The
  // readable case expects "<P>", so reading stops at the NUL, and the null string in the middle
  // becomes an empty one without shifting the others.
  const Strings tags = {u"<HTML>", std::nullopt, std::u16string(u"<P>\0<B>", 7)};
  struct Case {
    const char* what;
    bool answers;
    HRESULT countAnswer, stringAnswer;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"readable", true, S_OK, S_OK, {u"<HTML>", u"", u"<P>"}},
      {"without the interface", false, S_OK, S_OK, {}},
      {"failing count", true, E_FAIL, S_OK, {}},
      {"failing strings", true, S_OK, E_OUTOFMEMORY, {}},
  };
  for (const Case& c : cases) {
    const auto context = ComPtr<FakeStartContext>::Adopt(
        new FakeStartContext(tags, c.answers, c.countAnswer, c.stringAnswer));
    EXPECT_EQ(ReadStartContext(context.Get()), c.expected) << c.what;
    // Only the test's own reference may be left, on the failing paths too.
    EXPECT_EQ(context->References(), 1u) << c.what;
  }
  EXPECT_TRUE(ReadStartContext(nullptr).empty());
}

}  // namespace
