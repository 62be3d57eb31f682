#include "platform/SpanishCase.h"

#include <gtest/gtest.h>

namespace {

struct UpperCase {
  unsigned char in;
  unsigned char out;
};

TEST(SpanishCaseTest, UpperCasesCodePage1252Letters) {
  const UpperCase cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {0xE9, 0xC9} /* é É */, {0xF1, 0xD1} /* ñ Ñ */,
      {0xE1, 0xC1} /* á Á */,     {0xFC, 0xDC} /* ü Ü */,     {0xFF, 0x9F} /* ÿ Ÿ */,
      {0x9A, 0x8A} /* š Š */,     {0x9C, 0x8C} /* œ Œ */,
      // No single-byte capital: left as they are.
      {0xDF, 0xDF} /* ß */,       {0xB5, 0xB5} /* µ */,       {'1', '1'},   {0xBF, 0xBF} /* ¿ */,
      {0xA1, 0xA1} /* ¡ */,       {0x81, 0x81} /* undefined */, {0, 0}};
  for (const UpperCase& c : cases) {
    EXPECT_EQ(static_cast<unsigned char>(platform::ToUpperSpanish1252(static_cast<char>(c.in))),
              c.out)
        << "byte " << static_cast<int>(c.in);
  }
}

}  // namespace
