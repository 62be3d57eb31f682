// A pipeline stage that pulls its tokens from one upstream producer.
#pragma once

class Producer;

// The upstream producer is not owned.
class Consumer {
public:
  explicit Consumer(Producer* upstream = nullptr) : upstream_(upstream) {}
  virtual ~Consumer();
  Consumer(const Consumer&) = delete;
  Consumer& operator=(const Consumer&) = delete;

  virtual Producer* GetProducer() const;
  // Stores the pointer and returns it.
  virtual Producer* SetProducer(Producer* upstream);

private:
  Producer* upstream_;
};
