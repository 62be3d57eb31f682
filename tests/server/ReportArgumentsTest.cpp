// The narrow texts that reports carry as arguments: file names and learning directories.
#include <gtest/gtest.h>

#include <string>

#include "platform/Bstr.h"
#include "platform/Variant.h"
#include "server/DictionarySetExceptions.h"
#include "server/VariantFromNarrowString.h"

using namespace platform;

TEST(VariantFromNarrowString, WidensWithTheSystemCodePage) {
  ScopedVariant argument;
  VariantFromNarrowString(argument.Get(), "/datos/diccionario espa\xc3\xb1ol.qbues");
  ASSERT_EQ(argument->vt, VT_BSTR);
  EXPECT_EQ(BstrToString(argument->bstrVal), u"/datos/diccionario español.qbues");

  // The variant's earlier string is freed, not leaked (the sanitizer build sees it).
  VariantFromNarrowString(argument.Get(), "");
  ASSERT_EQ(argument->vt, VT_BSTR);
  ASSERT_NE(argument->bstrVal, nullptr);
  EXPECT_EQ(SysStringLen(argument->bstrVal), 0u);

  VariantFromNarrowString(argument.Get(), nullptr);
  EXPECT_EQ(argument->vt, VT_BSTR);
  EXPECT_EQ(argument->bstrVal, nullptr);
}

TEST(LearningDirectoryNotFullPath, KeepsUpTo259Characters) {
  EXPECT_STREQ(LearningDirectoryNotFullPath("learn/../x").Directory(), "learn/../x");
  EXPECT_STREQ(LearningDirectoryNotFullPath(nullptr).Directory(), "");
  const std::string longest(259, 'd');
  EXPECT_EQ(LearningDirectoryNotFullPath(longest.c_str()).Directory(), longest);
  const std::string longer = longest + "tail";
  EXPECT_EQ(LearningDirectoryNotFullPath(longer.c_str()).Directory(), longest);
}
