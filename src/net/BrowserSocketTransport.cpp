/*
 * Carries binary messages over a browser WebSocket. The socket callbacks only queue events, and
 * Poll delivers them in order, so the handler is called from nowhere but Poll. The connected state
 * also changes there: Send refuses data until Poll has delivered the Opened event. Disconnect ends
 * a connection with a report to the handler, while Close drops it silently. In builds without
 * Emscripten, Connect and Send simply return false.
 */
#include "net/BrowserSocketTransport.h"

#include "net/WebSocketCarriage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/websocket.h>
#endif

namespace mb {

std::string BrowserSocketTransport::Address(const std::string& host, std::uint16_t port, const std::string& path,
                                            std::uint32_t connectData) {
  const bool bare = host.find(':') != std::string::npos && host.front() != '[';  // an IPv6 literal
  std::string address = "ws://" + (bare ? "[" + host + "]" : host) + ":" + std::to_string(port);
  address += path.empty() || path.front() != '/' ? "/" + path : path;
  address += (address.find('?') == std::string::npos ? "?v=" : "&v=") + std::to_string(connectData);
  return address;
}

std::uint32_t BrowserSocketTransport::ReasonOfCloseCode(unsigned short code) { return DisconnectReasonOfClose(code); }

BrowserSocketTransport::BrowserSocketTransport(std::string path) : path_(std::move(path)) {}

// The callbacks hold a bare pointer to this object, so they must be detached before it goes.
BrowserSocketTransport::~BrowserSocketTransport() { Close(); }

#ifdef __EMSCRIPTEN__
namespace {

EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* user) {
  static_cast<BrowserSocketTransport*>(user)->Queue({BrowserSocketTransport::Event::Kind::Opened, {}, 0});
  return EM_TRUE;
}

EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* event, void* user) {
  if (event->isText) {
    return EM_TRUE;  // the protocol is binary; text is not one of its messages
  }
  BrowserSocketTransport::Event queued{BrowserSocketTransport::Event::Kind::Message, {}, 0};
  // The browser's buffer is valid only during the callback, so the bytes are copied for the later
  // Poll.
  queued.bytes.assign(event->data, event->data + event->numBytes);
  static_cast<BrowserSocketTransport*>(user)->Queue(std::move(queued));
  return EM_TRUE;
}

EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* event, void* user) {
  static_cast<BrowserSocketTransport*>(user)->Queue(
      {BrowserSocketTransport::Event::Kind::Closed, {}, BrowserSocketTransport::ReasonOfCloseCode(event->code)});
  return EM_TRUE;
}

// An error is always followed by a close, which reports it.
EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void*) { return EM_TRUE; }

}  // namespace

bool BrowserSocketTransport::Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) {
  // Close detaches the old callbacks before the queue is emptied, so no event of the previous
  // socket can reach the new connection.
  Close();
  events_.clear();
  if (!emscripten_websocket_is_supported()) {
    return false;
  }
  const std::string url = Address(host, port, path_, connectData);
  EmscriptenWebSocketCreateAttributes attributes;
  emscripten_websocket_init_create_attributes(&attributes);
  // Only the pointer is stored, so url has to outlive the call that creates the socket.
  attributes.url = url.c_str();
  attributes.protocols = nullptr;
  attributes.createOnMainThread = EM_TRUE;
  const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
  if (socket <= 0) {
    return false;
  }
  socket_ = socket;
  emscripten_websocket_set_onopen_callback(socket, this, OnOpen);
  emscripten_websocket_set_onmessage_callback(socket, this, OnMessage);
  emscripten_websocket_set_onclose_callback(socket, this, OnClose);
  emscripten_websocket_set_onerror_callback(socket, this, OnError);
  return true;
}

// The callbacks stay attached, so the end of the connection still arrives as a Closed event
// through Poll. Until then closing_ stops further sends and a second close.
void BrowserSocketTransport::Disconnect() {
  if (socket_ > 0 && !closing_) {
    closing_ = true;
    emscripten_websocket_close(socket_, 1000, "");
  }
}

bool BrowserSocketTransport::Send(const std::uint8_t* data, std::size_t size) {
  if (socket_ <= 0 || !connected_ || closing_) {
    return false;
  }
  // The API takes a mutable pointer but only copies the bytes out.
  return emscripten_websocket_send_binary(socket_, const_cast<std::uint8_t*>(data), static_cast<uint32_t>(size)) ==
         EMSCRIPTEN_RESULT_SUCCESS;
}

void BrowserSocketTransport::Close() {
  if (socket_ > 0) {
    // Detaching comes before closing; otherwise the close would queue an event for a connection
    // already given up.
    emscripten_websocket_set_onopen_callback(socket_, nullptr, nullptr);
    emscripten_websocket_set_onmessage_callback(socket_, nullptr, nullptr);
    emscripten_websocket_set_onclose_callback(socket_, nullptr, nullptr);
    emscripten_websocket_set_onerror_callback(socket_, nullptr, nullptr);
    emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
  }
  socket_ = 0;
  connected_ = false;
  closing_ = false;
}
#else
// Outside the browser there is no WebSocket API to stand on; the native clients use ENet.
bool BrowserSocketTransport::Connect(const std::string&, std::uint16_t, std::uint32_t) { return false; }
void BrowserSocketTransport::Disconnect() {}
bool BrowserSocketTransport::Send(const std::uint8_t*, std::size_t) { return false; }
void BrowserSocketTransport::Close() {}
#endif

void BrowserSocketTransport::Poll(ITransportHandler& handler) {
  while (!events_.empty()) {
    // Moved out and popped before the handler runs, because the handler may call Connect, which
    // empties the queue. The local copy keeps the message bytes alive during the call.
    Event event = std::move(events_.front());
    events_.pop_front();
    switch (event.kind) {
      case Event::Kind::Opened:
        connected_ = true;
        handler.OnTransportConnected();
        break;
      case Event::Kind::Message:
        handler.OnTransportMessage(event.bytes.data(), event.bytes.size());
        break;
      case Event::Kind::Closed: {
        // Saved before Close resets it. It tells the handler whether an open connection was lost
        // or the attempt never succeeded.
        const bool was = connected_;
        // All state is reset before the handler is told, so it can call Connect from inside the
        // callback. Returning afterwards leaves events of a new connection to the next Poll.
        Close();
        events_.clear();
        handler.OnTransportDisconnected(event.reason, was);
        return;
      }
    }
  }
}

}  // namespace mb
