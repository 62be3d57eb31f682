// Recording each sentence's tokens for the sentence driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline/SentenceTokensDatabase.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "english/SentenceRetriever.h"
#include "support/PipelineSpies.h"
#include "support/TokenStreamDump.h"

namespace {

TEST(SentenceRetrieverTest, StoresEachSentenceUnderItsEndAndDropsSkippedOnes) {
  CallLog log;
  TokenIdAllocator allocator;
  TokenTextStore store;
  // The items cover three cases: sentences closed by EndOfSentence, one closed by SkippedSent, and
  // a last word with no end at all.
  ListSource source("source", &log,
                    {{TokenKind::Word, u"One"},
                     {TokenKind::Period, u"."},
                     {TokenKind::EndOfSentence, u""},
                     {TokenKind::Space, u" "},
                     {TokenKind::Word, u"Skipped"},
                     {TokenKind::SkippedSent, u""},
                     {TokenKind::Word, u"Two"},
                     {TokenKind::EndOfSentence, u""},
                     {TokenKind::Word, u"tail"}});
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  SentenceTokensDatabase sentences;
  SentenceRetriever retriever(&source, &allocator, &sentences);

  const std::vector<TokenId> tokens = PullUntilEnd(retriever);
  // The retriever must hand every token on unchanged and in order. This is an ASSERT because the
  // checks below pick tokens by index.
  ASSERT_EQ(DumpTokens(tokens, store),
            "Word:One|Period:.|EndOfSentence:|Space: |Word:Skipped|SkippedSent:|Word:Two|"
            "EndOfSentence:|Word:tail");
  std::vector<TokenId> parts;
  ASSERT_TRUE(sentences.GetComponents(tokens[2], parts));
  // The end token serves as the key and is also the last entry of its own list.
  EXPECT_EQ(parts, (std::vector<TokenId>{tokens[0], tokens[1], tokens[2]}));
  ASSERT_TRUE(sentences.GetComponents(tokens[7], parts));
  // Tokens 3 to 5, the skipped sentence, must not leak into this list. As parts is reused, the
  // check also needs GetComponents to replace the old contents.
  EXPECT_EQ(parts, (std::vector<TokenId>{tokens[6], tokens[7]}));
  // "tail" was never closed, so nothing is stored under it.
  EXPECT_FALSE(sentences.GetComponents(tokens[8], parts));
}

}  // namespace
