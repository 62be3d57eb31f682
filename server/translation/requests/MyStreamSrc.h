// Producers that read a client's ITranslationSource one character per token, for the side
// requests that search a client's text (sentence ends, undefined words, translation context).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/pipeline/Producer.h"
#include "platform/ComPtr.h"
#include "server/typelib/ITranslationSource.h"

// Each character of the client's text becomes one "Word" token holding that character; the end
// of the text (an empty chunk, or a NUL inside a chunk) gives the "EOF" token. Once the client
// has ended its text, it is not asked for more. The client is called with the translation core
// lock set aside, so that a client slow to answer holds up no job while a search waits for it.
class MyStreamSrc : public Producer {
 public:
  // Holds one reference to source; a null source throws E_FAIL (as an HRESULT).
  explicit MyStreamSrc(ITranslationSource* source);
  ~MyStreamSrc() override;

  TokenId* NextToken(TokenId* out) override;

 protected:
  // Called when every buffered character has been delivered: replaces the buffer with the next
  // chunk and puts the position at its start. An empty buffer afterwards is the end of input.
  virtual void Refill();

  // The client's next chunk up to its first NUL; empty once the text has ended. A failing
  // ReadCharacters is thrown as its HRESULT.
  std::u16string ReadChunk();

  // The next chunk with its line ends in pipeline form. lastChunkEndedWithCR carries a chunk's
  // final CR over to the next chunk, whose leading LF then belongs to that line end. A chunk that
  // held only such an LF is passed over, so that it does not read as the end of input.
  std::u16string ReadChunkWithNativeToNL(bool& lastChunkEndedWithCR);

  std::u16string buffer_;
  size_t position_ = 0;

 private:
  platform::ComPtr<ITranslationSource> source_;
  bool ended_ = false;
};

// As MyStreamSrc, with the client's line ends (CR LF, lone CR) turned into single LFs. A CR LF
// pair split across two chunks is one line end.
class MyStreamSrcWithNativeToNL : public MyStreamSrc {
 public:
  explicit MyStreamSrcWithNativeToNL(ITranslationSource* source);
  ~MyStreamSrcWithNativeToNL() override;

 protected:
  void Refill() override;

 private:
  bool lastChunkEndedWithCR_ = false;
};

// As MyStreamSrcWithNativeToNL, but it keeps every character read, so that a caller can move
// its position back to deliver characters again, and drop what it no longer needs from the
// front.
class ResettableStreamSrcWithNativeToNL : public MyStreamSrc {
 public:
  explicit ResettableStreamSrcWithNativeToNL(ITranslationSource* source);
  ~ResettableStreamSrcWithNativeToNL() override;

  // Characters of the buffer before the next one to deliver.
  size_t Position() const { return position_; }
  // position must not pass the end of the buffer.
  void SetPosition(size_t position);
  // Drops the first count characters; the position moves back with them (count must not pass
  // the position).
  void DropFront(size_t count);

 protected:
  void Refill() override;

 private:
  bool lastChunkEndedWithCR_ = false;
};
