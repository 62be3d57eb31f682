// Stand-in pipeline stages for tests of chains: a source that makes tokens from a list, a filter
// that passes tokens on (changing one kind), a terminal stage that collects what reaches it, and
// the reference wiring and pump of a chain. Every stage writes its calls to a shared log, so a
// test can check the order in which a driver wires and pumps a chain.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/pipeline/Filter.h"
#include "core/pipeline/Producer.h"
#include "core/pipeline/TerminalConsumer.h"
#include "core/pipeline/TokenId.h"
#include "core/pipeline/TokenIdAllocator.h"
#include "core/pipeline/TokenKind.h"
#include "core/pipeline/TokenTextStore.h"

using CallLog = std::vector<std::string>;

// Makes one token per item with the allocator and gives it the item's text, then "EOF" tokens
// for ever.
class ListSource : public Producer {
public:
  ListSource(std::string name, CallLog* log, std::vector<std::pair<int, std::u16string>> items)
      : name_(std::move(name)), log_(log), items_(std::move(items)) {}

  TokenIdAllocator* SetTokenIdAllocator(TokenIdAllocator* allocator) override {
    log_->push_back(name_ + ".SetTokenIdAllocator");
    return Producer::SetTokenIdAllocator(allocator);
  }
  TokenTextStore* SetTokenTextStore(TokenTextStore* store) override {
    log_->push_back(name_ + ".SetTokenTextStore");
    return Producer::SetTokenTextStore(store);
  }

  TokenId* NextToken(TokenId* out) override {
    ++pulls;
    if (next_ == items_.size()) return GetTokenIdAllocator()->NewToken(out, TokenKind::EndOfInput);
    const auto& [kind, text] = items_[next_++];
    GetTokenIdAllocator()->NewToken(out, kind);
    GetTokenTextStore()->SetText(*out, text.data(), static_cast<uint32_t>(text.size()));
    return out;
  }

  int pulls = 0;

private:
  std::string name_;
  CallLog* log_;
  std::vector<std::pair<int, std::u16string>> items_;
  std::size_t next_ = 0;
};

// Passes every token on, giving tokens of kind `from` the kind `to` (same serial, so the same
// text). Counts its own destructions.
class KindChangingFilter : public Filter {
public:
  KindChangingFilter(std::string name, CallLog* log, int from, int to, int* destroyed = nullptr)
      : name_(std::move(name)), log_(log), from_(from), to_(to), destroyed_(destroyed) {}
  ~KindChangingFilter() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

  Producer* SetProducer(Producer* upstream) override {
    log_->push_back(name_ + ".SetProducer");
    return Filter::SetProducer(upstream);
  }
  TokenIdAllocator* SetTokenIdAllocator(TokenIdAllocator* allocator) override {
    log_->push_back(name_ + ".SetTokenIdAllocator");
    return Filter::SetTokenIdAllocator(allocator);
  }
  TokenTextStore* SetTokenTextStore(TokenTextStore* store) override {
    log_->push_back(name_ + ".SetTokenTextStore");
    return Filter::SetTokenTextStore(store);
  }

  TokenId* NextToken(TokenId* out) override {
    ++pulls;
    GetProducer()->NextToken(out);
    if (GetTokenKind(*out) == from_) *out = (*out & ~0xFFu) | static_cast<uint32_t>(to_);
    return out;
  }

  int pulls = 0;

private:
  std::string name_;
  CallLog* log_;
  int from_;
  int to_;
  int* destroyed_;
};

// Pulls one token per Consume and keeps it with its text; stops at "EOF".
class CollectingTerminalConsumer : public TerminalConsumer {
public:
  CollectingTerminalConsumer(std::string name, CallLog* log) : name_(std::move(name)), log_(log) {}

  Producer* SetProducer(Producer* upstream) override {
    log_->push_back(name_ + ".SetProducer");
    return TerminalConsumer::SetProducer(upstream);
  }
  TokenTextStore* SetTokenTextStore(TokenTextStore* store) override {
    log_->push_back(name_ + ".SetTokenTextStore");
    return TerminalConsumer::SetTokenTextStore(store);
  }

  bool Consume() override {
    ++consumeCalls;
    TokenId token = 0;
    GetProducer()->NextToken(&token);
    tokens.push_back(token);
    if (GetTokenKind(token) == TokenKind::EndOfInput) return false;
    const char16_t* text = nullptr;
    texts.push_back(GetTokenTextStore() != nullptr && GetTokenTextStore()->GetText(token, &text)
                        ? std::u16string(text)
                        : std::u16string());
    return true;
  }

  int consumeCalls = 0;
  std::vector<TokenId> tokens;
  std::vector<std::u16string> texts;

private:
  std::string name_;
  CallLog* log_;
};

// Wires a chain as every chain driver must, then pumps it until the terminal stage is done:
// the source gets the allocator and then the store; each filter, from the source on, gets the
// Producer part of the stage before it, then the allocator, then the store; the terminal stage
// gets the last Producer part (and here also the store, which it reads texts from).
inline int WireAndPump(Producer& source, const std::vector<Filter*>& filters,
                       TerminalConsumer& terminal, TokenIdAllocator& allocator,
                       TokenTextStore& store) {
  source.SetTokenIdAllocator(&allocator);
  source.SetTokenTextStore(&store);
  Producer* last = &source;
  for (Filter* filter : filters) {
    filter->SetProducer(last);
    filter->SetTokenIdAllocator(&allocator);
    filter->SetTokenTextStore(&store);
    last = filter;
  }
  terminal.SetProducer(last);
  terminal.SetTokenTextStore(&store);
  int rounds = 0;
  while (terminal.Consume()) ++rounds;
  return rounds;
}
