#pragma once
// A listener stream of quorvane-server (GET <path>.json with Accept: text/event-stream), read on a
// thread of its own. Every event ("put" or "patch", with the path below the listened node and the
// data) is handed to `onEvent` on that thread. A dropped stream is opened again after a short pause;
// the server then sends the current value first, so nothing that changed in between is missed.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace qv {

struct StreamEvent {
  std::string name;  // "put" or "patch"
  std::string path;  // "/" for the node itself
  nlohmann::json data;
};

class EventStream {
 public:
  using OnEvent = std::function<void(const StreamEvent&)>;
  using OnState = std::function<void(bool connected, const std::string& why)>;
  using TokenFn = std::function<std::string()>;  // asked at every connection
  EventStream(std::string serverUrl, std::string token, std::string path, OnEvent onEvent,
              OnState onState = nullptr);
  EventStream(std::string serverUrl, TokenFn token, std::string path, OnEvent onEvent,
              OnState onState = nullptr);
  ~EventStream();  // stops and joins
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // Streams opened so far (1 + reconnects).
  int Connections() const { return connections_; }

 private:
  void Loop();
  bool Feed(const char* data, size_t n);

  std::string url_, path_;
  TokenFn token_;
  OnEvent onEvent_;
  OnState onState_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::string buffer_;
  std::mutex clientMutex_;
  httplib::Client* client_ = nullptr;  // the open stream's client, for stopping it
  std::thread thread_;
};

}  // namespace qv
