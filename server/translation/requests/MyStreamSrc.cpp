/*
 * Turns the text a client delivers in chunks into tokens of one character each. NextToken takes
 * characters from buffer_ and calls the virtual Refill when they run out; the classes differ in
 * whether Refill converts line ends and whether it replaces or extends the buffer. All of them
 * read through ReadChunk, where ended_ makes the end of the text final.
 */
#include "server/translation/requests/MyStreamSrc.h"

#include "core/pipeline/TextOffsetAdjuster.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"
#include "platform/Bstr.h"
#include "platform/HResult.h"
#include "server/TranslationCoreLock.h"
#include "server/translation/NewlineConversion.h"

using namespace platform;

MyStreamSrc::MyStreamSrc(ITranslationSource* source) : source_(source) {
  if (source == nullptr) throw E_FAIL;
}

MyStreamSrc::~MyStreamSrc() = default;

TokenId* MyStreamSrc::NextToken(TokenId* out) {
  if (position_ >= buffer_.size()) Refill();
  char16_t character = 0;
  // If the buffer is still exhausted after a refill, character stays 0, which marks the end.
  if (position_ < buffer_.size()) character = buffer_[position_++];
  GetTokenIdAllocator()->NewToken(out, TokenKind::Word);
  // The low byte of a token id holds its kind, so replacing that byte turns the new Word into
  // EndOfInput and keeps the rest of the id. No text is stored for it.
  if (character == 0) {
    *out = (*out & ~TokenId{0xFF}) | static_cast<TokenId>(TokenKind::EndOfInput);
    return out;
  }
  GetTokenTextStore()->SetText(*out, &character, 1);
  return out;
}

void MyStreamSrc::Refill() {
  buffer_ = ReadChunk();
  position_ = 0;
}

std::u16string MyStreamSrc::ReadChunk() {
  if (ended_) return {};
  ScopedBstr data;
  HRESULT result = S_OK;
  {
    // The search that reads runs under the core lock; the client is asked without it.
    const OutsideTranslationCoreLock outside;
    result = source_->ReadCharacters(data.Receive());
  }
  if (FAILED(result)) throw result;
  std::u16string chunk = BstrToString(data.Get());
  // For example, "ab", NUL, "cd" yields "ab" now and nothing afterwards.
  if (const size_t nul = chunk.find(u'\0'); nul != std::u16string::npos) {
    // The text ends at a NUL; what follows it, in this chunk or later ones, is not read.
    chunk.resize(nul);
    ended_ = true;
  }
  if (chunk.empty()) ended_ = true;
  return chunk;
}

// Handles a CR LF pair split between chunks: after "a\r", the chunk "\nb" loses its LF, so the
// pair counts as one line end. A chunk of just that LF becomes empty, which would look like the
// end of the text, so the loop reads another.
std::u16string MyStreamSrc::ReadChunkWithNativeToNL(bool& lastChunkEndedWithCR) {
  std::u16string chunk;
  for (;;) {
    chunk = ReadChunk();
    const bool continuesLineEnd = lastChunkEndedWithCR && !chunk.empty() && chunk.front() == u'\n';
    if (continuesLineEnd) chunk.erase(0, 1);
    lastChunkEndedWithCR = !chunk.empty() && chunk.back() == u'\r';
    if (!continuesLineEnd || !chunk.empty()) break;
  }
  TextOffsetAdjuster noOffsets;
  return NativeToNL(chunk, noOffsets);
}

MyStreamSrcWithNativeToNL::MyStreamSrcWithNativeToNL(ITranslationSource* source)
    : MyStreamSrc(source) {}

MyStreamSrcWithNativeToNL::~MyStreamSrcWithNativeToNL() = default;

void MyStreamSrcWithNativeToNL::Refill() {
  buffer_ = ReadChunkWithNativeToNL(lastChunkEndedWithCR_);
  position_ = 0;
}

ResettableStreamSrcWithNativeToNL::ResettableStreamSrcWithNativeToNL(ITranslationSource* source)
    : MyStreamSrc(source) {}

ResettableStreamSrcWithNativeToNL::~ResettableStreamSrcWithNativeToNL() = default;

// A position past the buffer is clamped to its end, where the next NextToken refills.
void ResettableStreamSrcWithNativeToNL::SetPosition(size_t position) {
  position_ = position < buffer_.size() ? position : buffer_.size();
}

// Only characters already passed can be dropped, and position_ moves back with them to stay on the
// same character: at position 5, dropping 3 leaves 2.
void ResettableStreamSrcWithNativeToNL::DropFront(size_t count) {
  if (count > position_) count = position_;
  buffer_.erase(0, count);
  position_ -= count;
}

// Appends instead of replacing, so SetPosition can return to earlier text until DropFront discards
// it. The position is set to the old end before the buffer grows, so reading goes on with the
// first new character.
void ResettableStreamSrcWithNativeToNL::Refill() {
  position_ = buffer_.size();
  buffer_ += ReadChunkWithNativeToNL(lastChunkEndedWithCR_);
}
