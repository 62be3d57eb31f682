// The features the engine tells its clients it has.
#include <gtest/gtest.h>

#include "RequestFakes.h"

#include "platform/CodePage.h"
#include "platform/HResult.h"
#include "server/translation/requests/FeatureRequests.h"

using namespace platform;

namespace {

// Puts a table of names to one FakeEngine and expects FeatureSupported to answer S_OK each time,
// with 1 or 0 in its out parameter. Letter case does not matter, as "uds" and "UDs" both give 1,
// but the whole name must match: "TMA" and "UDs " with its trailing blank give 0.
TEST(FeatureRequests, TheTableOfFeatures) {
  struct Case {
    const char16_t* name;  // null: a null name
    int32_t supported;
  };
  const Case cases[] = {
      {u"TMAs", 1},
      {u"uds", 1},
      {u"UDs", 1},
      {u"addWORDtoUDcommand", 1},
      {u"AddSentencesToTMA", 1},
      {u"DisableSpecificWordFromAlternateWord", 1},
      {u"inflectotherwordfromalternateword", 1},
      {u"TMA", 0},
      {u"UDs ", 0},
      {u"Spelling", 0},
      {u"", 0},
      {nullptr, 0},
  };
  FakeEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name == nullptr ? "null" : Utf16ToUtf8(c.name));
    ScopedBstr name;
    if (c.name != nullptr) name = ScopedBstr(c.name);
    // Starts as neither answer, so a call that wrote nothing would fail the check.
    int32_t supported = 7;
    EXPECT_EQ(FeatureRequests::FeatureSupported(engine, name.Get(), &supported), S_OK);
    EXPECT_EQ(supported, c.supported);
  }
  const ScopedBstr name(u"UDs");
  EXPECT_EQ(FeatureRequests::FeatureSupported(engine, name.Get(), nullptr), E_INVALIDARG);
  // The answers come without the engine's preferences being made.
  EXPECT_EQ(engine.ensures, 0);
}

}  // namespace
