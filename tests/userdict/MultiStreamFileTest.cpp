// The multi-stream container against byte images of its file.
#include "userdict/MultiStreamFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ContainerImage.h"
#include "support/TempDirectory.h"

namespace {

using container_image::Block;
using container_image::FreeListProblem;
using container_image::Image;
using container_image::ReadBlock;
using container_image::WriteFile;

// The type is the first field of the file header. Opening an existing file with another type
// throws, so the images have to be built with this one.
constexpr uint32_t kType = 0x12345678;

// Selecting a stream starts it from the beginning. Chunks of 50 bytes do not line up with the
// 61-byte payload, so reads cross block borders. A stream of 100 bytes takes a third read that
// returns 0 and ends the loop.
std::string ReadAll(MultiStreamFile& file, uint32_t id) {
  file.SelectStream(id);
  std::string out;
  char chunk[50];
  uint32_t got = 0;
  do {
    file.Read(chunk, sizeof chunk, &got);
    out.append(chunk, got);
  } while (got == sizeof chunk);
  return out;
}

// The id returned is the number of the stream's first block. Until Flush the last, partly filled
// block may not be in the file, so tests that look at the bytes need it.
uint32_t WriteStream(MultiStreamFile& file, const std::string& bytes) {
  const uint32_t id = file.CreateStream();
  file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr);
  file.Flush();
  return id;
}

class MultiStreamFileTest : public ::testing::Test {
protected:
  std::string Path() const { return dir_.File("streams.bin"); }
  std::string Bytes() const { return ReadFileContents(Path()); }
  TempDirectory dir_;
};

TEST_F(MultiStreamFileTest, NewContainerStartsStreamOneAndFlushesItAsOneBlock) {
  // No byte, one byte and a full payload: a block has 64 bytes, 3 of them header, so 61 still fit
  // in one block.
  for (const uint32_t k : {0u, 1u, 61u}) {
    ::unlink(Path().c_str());
    // A last argument of 1 creates the file and refuses an existing one; 0 opens a file that must
    // exist. The unlink before it lets each round create the file anew.
    MultiStreamFile file(kType, Path().c_str(), 1);
    EXPECT_TRUE(file.IsModified());
    EXPECT_EQ(Bytes().size(), 67u) << "header plus the first block's three header bytes";
    file.Write(std::string(k, 'x').data(), k, nullptr);
    file.Flush();
    EXPECT_FALSE(file.IsModified());
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 128u) << k;
    EXPECT_EQ(container_image::GetU32(bytes, 0), kType);
    const Block first = ReadBlock(bytes, 1);
    EXPECT_EQ(first.kind, 0u);
    EXPECT_TRUE(first.last);
    // In a stream's last block the link field holds the number of payload bytes used, not a block
    // number.
    EXPECT_EQ(first.link, k);
  }
}

TEST_F(MultiStreamFileTest, StreamsFillWholeBlocksBeforeTakingAnother) {
  MultiStreamFile file(kType, Path().c_str(), 1);
  // Stream 1 already owns block 1, so this one gets block 2 and fills it exactly, without an empty
  // block after it. The next stream puts 61 bytes in block 3 and its last byte in block 4, which
  // makes four blocks and the header.
  const uint32_t exact = WriteStream(file, std::string(61, 'a'));
  const uint32_t over = WriteStream(file, std::string(62, 'b'));
  const std::string bytes = Bytes();
  EXPECT_EQ(exact, 2u);
  EXPECT_EQ(over, 3u);
  ASSERT_EQ(bytes.size(), 5u * 64);
  EXPECT_EQ(ReadBlock(bytes, 2).link, 61u);
  EXPECT_TRUE(ReadBlock(bytes, 2).last);
  EXPECT_EQ(ReadBlock(bytes, 3).kind, 0u);
  EXPECT_FALSE(ReadBlock(bytes, 3).last);
  EXPECT_EQ(ReadBlock(bytes, 3).link, 4u);
  // Kind 0 starts a stream, kind 1 continues one and kind 2 marks a free block.
  EXPECT_EQ(ReadBlock(bytes, 4).kind, 1u);
  EXPECT_EQ(ReadBlock(bytes, 4).link, 1u);
  EXPECT_EQ(ReadAll(file, exact), std::string(61, 'a'));
  EXPECT_EQ(ReadAll(file, over), std::string(62, 'b'));
}

TEST_F(MultiStreamFileTest, DeletingShrinksAtTheEndAndFreesInTheMiddle) {
  MultiStreamFile file(kType, Path().c_str(), 1);
  file.Flush();
  // 100 bytes are 61 and 39, so two blocks.
  const uint32_t a = WriteStream(file, std::string(100, 'a'));  // blocks 2, 3
  const uint32_t b = WriteStream(file, std::string(100, 'b'));  // blocks 4, 5
  ASSERT_EQ(Bytes().size(), 6u * 64);
  file.DeleteStream(b);
  // Block 4 was not last when it was reached; block 5 was.
  EXPECT_EQ(Bytes().size(), 5u * 64);
  // Offset 4 of the header holds the head of the free list, here block 4.
  EXPECT_EQ(container_image::GetU32(Bytes(), 4), 4u);
  // The free block 4 is taken first; with the list then empty, the second block is added at the
  // end of the file.
  const uint32_t c = WriteStream(file, std::string(100, 'c'));  // blocks 4, 5 again
  EXPECT_EQ(c, 4u);
  file.DeleteStream(a);
  const std::string bytes = Bytes();
  EXPECT_EQ(bytes.size(), 6u * 64);
  EXPECT_EQ(container_image::GetU32(bytes, 4), 3u) << "the last block visited heads the list";
  // Blocks 2 and 3 were freed in chain order, each put in front of the list, so it runs from 3 to
  // 2.
  EXPECT_EQ(ReadBlock(bytes, 3).link, 2u);
  EXPECT_EQ(ReadBlock(bytes, 2).kind, 2u);
  EXPECT_EQ(FreeListProblem(bytes), "");
  EXPECT_EQ(file.CreateStream(), 3u) << "the most recently freed block is reused first";
  // Block 2 is free now, so its number no longer names a stream.
  EXPECT_THROW(file.SelectStream(a), MultiStreamFile::BadStreamIDException);
}

TEST_F(MultiStreamFileTest, DeletingStreamOneKeepsItsFirstBlock) {
  MultiStreamFile file(kType, Path().c_str(), 1);
  // 130 bytes are 61, 61 and 8, so stream 1 spreads over three blocks.
  file.Write(std::string(130, 'h').data(), 130, nullptr);  // blocks 1, 2, 3
  file.Flush();
  WriteStream(file, "x");  // block 4 keeps the file from shrinking
  file.DeleteStream(1);
  EXPECT_EQ(file.CurrentStream(), 1u);
  // The emptied first block is still waiting to be written, which is why a Flush comes before the
  // file is examined.
  EXPECT_TRUE(file.IsModified());
  file.Flush();
  EXPECT_EQ(ReadAll(file, 1), "");
  EXPECT_EQ(FreeListProblem(Bytes()), "");
  // Blocks 2 and 3 were freed in that order and block 1 was kept, so 3 heads the list.
  EXPECT_EQ(container_image::GetU32(Bytes(), 4), 3u);
}

TEST_F(MultiStreamFileTest, NextStreamWrapsRoundToStreamOne) {
  MultiStreamFile file(kType, Path().c_str(), 1);
  file.Flush();
  file.SelectStream(1);
  file.NextStream();
  // With a single stream, the next one is the stream itself.
  EXPECT_EQ(file.CurrentStream(), 1u);
  const uint32_t a = WriteStream(file, std::string(70, 'a'));
  const uint32_t b = WriteStream(file, "b");
  file.SelectStream(1);
  file.NextStream();
  // Streams follow in the order of their first blocks. Stream a takes blocks 2 and 3, and the
  // following step must pass over block 3, which only continues a, to reach b at block 4.
  EXPECT_EQ(file.CurrentStream(), a);
  file.NextStream();
  EXPECT_EQ(file.CurrentStream(), b);
  file.NextStream();
  EXPECT_EQ(file.CurrentStream(), 1u);
}

TEST_F(MultiStreamFileTest, OpeningChecksTheHeader) {
  const std::string streamOne = container_image::EncodeBlock(Block{0, true, 0, ""});
  // The images with a stream have block 1 only, so a free head of 2 is just past the end. For
  // 0xFFFFFFFF, adding 1 in 32 bits gives 0, which would slip through a bounds check not done in a
  // wider type.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"another file type", container_image::Header(kType + 1, 0) + streamOne},
      {"a free head past the end", container_image::Header(kType, 2) + streamOne},
      {"a free head that wraps in 32 bits", container_image::Header(kType, 0xFFFFFFFF) + streamOne},
      {"an empty file", ""},
      {"a cut header", container_image::Header(kType, 0).substr(0, 6)},
  };
  for (const Case& c : cases) {
    WriteFile(Path(), c.bytes);
    EXPECT_THROW(MultiStreamFile(kType, Path().c_str(), 0), CorruptFile) << c.what;
  }
  ::unlink(Path().c_str());
  // A missing file has its own exception, apart from the one for damaged content.
  EXPECT_THROW(MultiStreamFile(kType, Path().c_str(), 0), MultiStreamFile::FileNotFoundException);
  WriteFile(Path(), "");
  // Creating refuses a file that is already there even when it is empty, so existing data is not
  // overwritten.
  EXPECT_THROW(MultiStreamFile(kType, Path().c_str(), 1),
               MultiStreamFile::FileAlreadyExistsException);
}

// Stream 2 in each image is damaged; stream 5 (block 5) is sound and must survive.
struct DamagedImage {
  const char* what;
  std::string bytes;
  std::string streamTwo;  // what reading stream 2 yields
};

std::vector<DamagedImage> DamagedImages() {
  const std::string a(61, 'a');
  // Four blocks come before this one in each image, so it lands at block 5. Its link of 3 is the
  // length of \"ok!\".
  const std::vector<Block> tail = {Block{0, true, 3, "ok!"}};
  std::vector<DamagedImage> images;
  {
    // 2 -> 3 -> 2: a loop.
    std::vector<Block> blocks = {Block{0, true, 0, ""}, Block{0, false, 3, a}, Block{1, false, 2, a},
                                 Block{2, false, 0, ""}};
    blocks.insert(blocks.end(), tail.begin(), tail.end());
    // Blocks 2 and 3 are each read once, and reading stops where the chain would enter block 2
    // again.
    images.push_back({"a cyclic chain", Image(kType, 4, blocks), a + a});
  }
  {
    // 2 -> 3, and 3 is on the free list.
    std::vector<Block> blocks = {Block{0, true, 0, ""}, Block{0, false, 3, a}, Block{2, false, 4, ""},
                                 Block{2, false, 0, ""}};
    blocks.insert(blocks.end(), tail.begin(), tail.end());
    // The free list runs from 3 to 4. Block 3 must give no data to stream 2, nor be put on the
    // list a second time when that stream is deleted.
    images.push_back({"a chain into a free block", Image(kType, 3, blocks), a});
  }
  {
    // 2 -> 6, and the file ends inside block 6.
    std::vector<Block> blocks = {Block{0, true, 0, ""}, Block{0, false, 6, a}, Block{2, false, 0, ""},
                                 Block{2, false, 3, ""}};
    blocks.insert(blocks.end(), tail.begin(), tail.end());
    // Block 6 has just 20 of its 64 bytes, so stream 2 ends after block 2. The sound free list
    // runs from 4 to 3.
    std::string bytes = Image(kType, 4, blocks) + container_image::EncodeBlock(Block{1, true, 5, "zz"}).substr(0, 20);
    images.push_back({"a file cut inside a block", bytes, a});
  }
  return images;
}

TEST_F(MultiStreamFileTest, DamagedChainsEndShortAndDeleteWithoutHarmingTheFreeList) {
  for (const DamagedImage& image : DamagedImages()) {
    SCOPED_TRACE(image.what);
    WriteFile(Path(), image.bytes);
    {
      MultiStreamFile file(kType, Path().c_str(), 0);
      EXPECT_EQ(ReadAll(file, 2), image.streamTwo);
      EXPECT_TRUE(file.StreamEndedShort());
      EXPECT_EQ(ReadAll(file, 5), "ok!");
      // The mark belongs to the stream just read, so reading a sound stream clears it.
      EXPECT_FALSE(file.StreamEndedShort());
      file.DeleteStream(2);
      EXPECT_EQ(FreeListProblem(Bytes()), "");
      // The list still works: two new streams take free blocks and read back.
      const uint32_t x = WriteStream(file, std::string(100, 'x'));
      EXPECT_EQ(ReadAll(file, x), std::string(100, 'x'));
      EXPECT_EQ(ReadAll(file, 5), "ok!");
    }
    // Checked once more after the file object is gone, so that what its closing may write is
    // covered too.
    EXPECT_EQ(FreeListProblem(Bytes()), "");
  }
}

TEST_F(MultiStreamFileTest, AFreeHeadThatIsNoFreeBlockIsNotUsed) {
  // The header names block 2 as free, but block 2 starts a stream.
  WriteFile(Path(), Image(kType, 2, {Block{0, true, 0, ""}, Block{0, true, 2, "hi"}}));
  MultiStreamFile file(kType, Path().c_str(), 0);
  // The bad head is passed over and the stream goes to the end of the file. Taking block 2 would
  // have overwritten \"hi\".
  EXPECT_EQ(WriteStream(file, "new"), 3u);
  EXPECT_EQ(ReadAll(file, 2), "hi");
}

TEST_F(MultiStreamFileTest, LinksStopAtTheTwentyOneBitLimit) {
  const std::string start = Image(kType, 0, {Block{0, true, 0, ""}});
  // A block's 24 header bits hold 3 bits of kind and last mark, which leaves 21 for the link. At
  // one below the limit the second block is kMaxLink itself and can still be linked; at the limit
  // it would be one too high.
  for (const uint32_t firstFree : {MultiStreamFile::kMaxLink - 1, MultiStreamFile::kMaxLink}) {
    SCOPED_TRACE(firstFree);
    WriteFile(Path(), start);
    // Growing the file to this size makes firstFree the next block number at its end, without
    // writing the millions of bytes before it.
    ASSERT_EQ(::truncate(Path().c_str(), static_cast<off_t>(firstFree) * 64), 0);  // sparse
    MultiStreamFile file(kType, Path().c_str(), 0);
    const uint32_t id = file.CreateStream();
    ASSERT_EQ(id, firstFree) << "a stream may start anywhere";
    // 62 bytes are one more than a block holds, so the write needs a second block and a link to
    // it.
    const std::string bytes(62, 's');
    if (firstFree < MultiStreamFile::kMaxLink) {
      file.Write(bytes.data(), 62, nullptr);
      file.Flush();
      EXPECT_EQ(ReadAll(file, id), bytes);
    } else {
      EXPECT_THROW(file.Write(bytes.data(), 62, nullptr),
                   MultiStreamFile::FileLimitExceededException);
      // The failed write leaves a stream begun. Discarding it gives up its block, so its id is no
      // longer valid.
      file.DiscardCurrentStream();
      EXPECT_THROW(file.SelectStream(id), MultiStreamFile::BadStreamIDException);
    }
  }
}

TEST_F(MultiStreamFileTest, DiscardingAHalfWrittenStreamReturnsItsBlocks) {
  MultiStreamFile file(kType, Path().c_str(), 1);
  file.Flush();
  const uint32_t keep = WriteStream(file, "keep");
  const uint32_t gone = WriteStream(file, std::string(200, 'g'));  // blocks 3 to 6
  // A stream behind the four blocks keeps the file from shrinking, so they go on the free list
  // when deleted.
  const uint32_t end = WriteStream(file, "end");
  file.DeleteStream(gone);
  const std::string before = Bytes();
  ASSERT_EQ(FreeListProblem(before), "");
  file.CreateStream();
  file.Write(std::string(150, 'h').data(), 150, nullptr);  // three free blocks, one pending
  file.DiscardCurrentStream();
  const std::string after = Bytes();
  EXPECT_EQ(FreeListProblem(after), "");
  // The same size shows that the 150 bytes, needing 61, 61 and 28, went into freed blocks and
  // added none.
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(ReadAll(file, keep), "keep");
  EXPECT_EQ(ReadAll(file, end), "end");
  // All four freed blocks are on the list again.
  int count = 0;
  // This walk ends because FreeListProblem has already ruled out a loop in the same bytes.
  for (uint32_t b = container_image::GetU32(after, 4); b != 0; b = ReadBlock(after, b).link) ++count;
  EXPECT_EQ(count, 4);
}

}  // namespace
