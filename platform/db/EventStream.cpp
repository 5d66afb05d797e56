/*
 * Holds a server-sent event stream open on a background thread and passes its put and patch events
 * to a callback. Loop connects, Feed cuts the received bytes into events, and when a request ends
 * Loop pauses and connects again until stop_ is set. The mutex guards only the client pointer,
 * through which the destructor interrupts a waiting read. Callbacks run on the stream's own
 * thread, so none of them may destroy this object: the destructor joins that thread.
 */
#include "platform/db/EventStream.h"

#include <httplib.h>

#include "platform/db/RemoteStore.h"

namespace qv {

EventStream::EventStream(std::string serverUrl, std::string token, std::string path, OnEvent onEvent,
                         OnState onState)
    : EventStream(
          std::move(serverUrl), [token] { return token; }, std::move(path), std::move(onEvent),
          std::move(onState)) {}

EventStream::EventStream(std::string serverUrl, TokenFn token, std::string path, OnEvent onEvent,
                         OnState onState)
    : url_(std::move(serverUrl)),
      path_(std::move(path)),
      token_(std::move(token)),
      onEvent_(std::move(onEvent)),
      onState_(std::move(onState)) {
  thread_ = std::thread([this] { Loop(); });
}

EventStream::~EventStream() {
  // Set before taking the lock: Loop tests stop_ under the same mutex before publishing a client,
  // so no new client can appear after this block.
  stop_ = true;
  {
    std::lock_guard lock(clientMutex_);
    if (client_) client_->stop();  // ends a read that waits for the next event
  }
  thread_.join();
}

// Splits the stream into events ("event: x\ndata: {...}\n\n"); false to stop reading.
bool EventStream::Feed(const char* data, size_t n) {
  if (stop_) return false;
  buffer_.append(data, n);
  size_t end;
  // Network chunks need not end where events do. After "event: put\nda" nothing is found and the
  // text waits; "ta: {...}\n\n" then completes the event.
  while ((end = buffer_.find("\n\n")) != std::string::npos) {
    std::string block = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    std::string name, payload;
    size_t i = 0;
    while (i < block.size()) {
      size_t j = block.find('\n', i);
      if (j == std::string::npos) j = block.size();
      std::string line = block.substr(i, j - i);
      if (line.rfind("event: ", 0) == 0)
        name = line.substr(7);
      else if (line.rfind("data: ", 0) == 0)
        payload += line.substr(6);
      i = j + 1;
    }
    if (name != "put" && name != "patch") continue;  // keep-alives and comments
    nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string()) continue;
    onEvent_(StreamEvent{name, j["path"], j.value("data", nlohmann::json())});
  }
  return !stop_;
}

void EventStream::Loop() {
  int pause = 100;
  while (!stop_) {
    httplib::Client c(url_);
    {
      std::lock_guard lock(clientMutex_);
      if (stop_) break;
      // This points at a local of the loop body, so it must be cleared under the lock before the
      // iteration ends.
      client_ = &c;
    }
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(3);
    c.set_read_timeout(60);  // keep-alives arrive well within this
    httplib::Headers h{{"Authorization", "Bearer " + token_()}, {"Accept", "text/event-stream"}};
    // Half an event left from a dropped connection must not run into the first bytes of the new
    // one.
    buffer_.clear();
    ++connections_;
    int status = 0;
    auto r = c.Get(
        RemoteStore::UrlFor(path_).c_str(), h,
        [&](const httplib::Response& res) {
          status = res.status;
          if (onState_) onState_(res.status == 200, res.status == 200 ? "" : "refused");
          // Returning false cancels the request, so the body of a refusal never reaches Feed or
          // resets the pause.
          return res.status == 200;
        },
        [&](const char* data, size_t n) {
          pause = 100;
          return Feed(data, n);
        });
    {
      std::lock_guard lock(clientMutex_);
      client_ = nullptr;
    }
    if (stop_) break;
    if (onState_)
      onState_(false, r ? "stream ended (" + std::to_string(status) + ")" : httplib::to_string(r.error()));
    // Sleeping in 20 ms steps lets the destructor join soon even when the pause has doubled from
    // 100 ms up to its limit of 5000.
    for (int waited = 0; waited < pause && !stop_; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pause = std::min(pause * 2, 5000);
  }
}

}  // namespace qv
