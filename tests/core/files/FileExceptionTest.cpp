// File errors: names kept within their bounds and the errno mapping.
#include "core/files/FileException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

// Checks that a file exception bounds the name it stores and that the current errno decides which
// exception class is thrown. The first test works on exceptions built directly, the second on
// those thrown by ThrowFileError.
TEST(FileException, NamesAreKeptWholeUpTo260Characters) {
  const std::string whole(260, 'a');
  EXPECT_EQ(FileException(whole.c_str(), 5).FileName(), whole);
  // 261 characters, one too many: the first 257 stay and three dots bring the name back to 260.
  const std::string longer = std::string(257, 'b') + "cdef";
  EXPECT_EQ(std::string(FileException(longer.c_str(), 5).FileName()),
            std::string(257, 'b') + "...");
  EXPECT_STREQ(FileException(nullptr, 5).FileName(), "");
  EXPECT_EQ(FileException::FromName("x").Code(), 0);
  EXPECT_STREQ(CorruptDictionary().FileName(), "");
}

TEST(FileException, ErrnoSelectsTheClass) {
  struct Case {
    int error;
    int32_t code;
    bool accessDenied;
    bool tooMany;
    bool noSpace;
  };
  const Case cases[] = {{13, 13, true, false, false},
                        {24, 24, false, true, false},
                        {28, 28, false, false, true},
                        {2, 2, false, false, false},
                        {5, 5, false, false, false}};
  for (const Case& c : cases) {
    // Set right before the call, because ThrowFileError takes the error from errno rather than
    // from an argument.
    errno = c.error;
    try {
      ThrowFileError("f.bin");
    } catch (const FileAccessDenied& e) {
      EXPECT_TRUE(c.accessDenied) << c.error;
      EXPECT_EQ(e.Code(), c.code);
    } catch (const TooManyFilesOpened& e) {
      EXPECT_TRUE(c.tooMany) << c.error;
      EXPECT_EQ(e.Code(), c.code);
    } catch (const FileNoSpaceError& e) {
      EXPECT_TRUE(c.noSpace) << c.error;
      EXPECT_EQ(e.Code(), c.code);
    } catch (const FileException& e) {
      // This general handler has to come last, or it would catch the specific classes before their
      // own handlers.
      EXPECT_FALSE(c.accessDenied || c.tooMany || c.noSpace) << c.error;
      EXPECT_EQ(e.Code(), c.code);
      EXPECT_STREQ(e.FileName(), "f.bin");
    }
  }
}
