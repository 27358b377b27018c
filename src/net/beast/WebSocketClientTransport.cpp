/*
 * Runs one WebSocket link at a time without a thread of its own: socket work advances only while
 * the io_context is polled. Connect starts a chain of resolve, TCP connect and handshake; after
 * that one read stays pending and queued messages are written one by one. The completion handlers
 * don't call the game but append events, which Poll alone hands to the handler. A failure along
 * the chain therefore shows up as a Disconnected event, not in Connect's result.
 */
#include "net/beast/WebSocketClientTransport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>
#include <vector>

#include "net/WebSocketCarriage.h"

namespace mb {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

}  // namespace

// Handlers capture a raw pointer to this object, so it must outlive them; the destructor calls
// Drop to run them out first.
struct WebSocketClientTransport::Impl {
  struct Outgoing {
    std::vector<std::uint8_t> Bytes;
    bool Text = false;
  };
  struct Event {
    enum class Kind { Connected, Message, Disconnected } What;
    std::vector<std::uint8_t> Bytes;
    std::uint32_t Reason = 0;
    bool WasConnected = false;
  };

  explicit Impl(WebSocketTransportSettings s) : settings(s) {}

  WebSocketTransportSettings settings;
  net::io_context io{1};
  tcp::resolver resolver{io};
  // Built anew for each Connect and empty before the first one.
  std::optional<websocket::stream<beast::tcp_stream>> ws;
  beast::flat_buffer in;
  // The front message stays here until its write completes, because the write only refers to its
  // bytes; appending to a deque leaves that reference valid.
  std::deque<Outgoing> out;
  std::deque<Event> events;
  std::string address;  // host:port, for the handshake's Host header
  std::uint32_t connectData = 0;
  // Handlers of an earlier link find a newer generation and do nothing.
  std::uint64_t generation = 0;
  bool connected = false;
  // Starts true so that Disconnect before any Connect returns without touching the empty ws.
  bool ended = true;
  bool writing = false;
  // Set once Disconnect is asked for: sends are refused from then on, while closeSent marks that
  // the close frame itself was started.
  bool closing = false;
  bool closeSent = false;

  // Ends the link once; the handler hears of it on the next poll.
  void End(std::uint32_t reason) {
    if (ended) return;
    ended = true;
    // Must come before connected is cleared, since the event records whether the handshake had
    // completed.
    events.push_back({Event::Kind::Disconnected, {}, reason, connected});
    connected = false;
    beast::error_code ec;
    beast::get_lowest_layer(*ws).socket().close(ec);
  }

  // Discards the link without queuing a Disconnected event. The generation moves on first so that
  // the aborted handlers return at once, and ws is destroyed only after they have run.
  void Drop() {
    if (!ws) return;
    ++generation;
    resolver.cancel();
    beast::error_code ec;
    beast::get_lowest_layer(*ws).socket().close(ec);
    io.restart();
    io.poll();  // the aborted handlers run now and find the link gone
    ws.reset();
  }

  void OnResolved(std::uint64_t gen, beast::error_code ec, const tcp::resolver::results_type& results) {
    if (gen != generation) return;
    if (ec || results.empty()) return End(0);
    beast::tcp_stream& stream = beast::get_lowest_layer(*ws);
    stream.expires_after(std::chrono::milliseconds(settings.ConnectTimeoutMs));
    if (settings.LocalAddress.empty()) {
      stream.async_connect(results, [this, gen](beast::error_code e, const tcp::endpoint&) { OnConnected(gen, e); });
      return;
    }
    // A connect to a list of endpoints opens a fresh socket for each, which would lose the
    // bound address: the first endpoint alone, from a socket bound first.
    const tcp::endpoint remote = *results.begin();
    // Port 0 lets the system choose the local port. An error in any of these steps skips the rest
    // and ends the link.
    const tcp::endpoint local(net::ip::make_address(settings.LocalAddress, ec), 0);
    if (!ec) stream.socket().open(remote.protocol(), ec);
    if (!ec) stream.socket().bind(local, ec);
    if (ec) return End(0);
    stream.async_connect(remote, [this, gen](beast::error_code e) { OnConnected(gen, e); });
  }

  void OnConnected(std::uint64_t gen, beast::error_code ec) {
    if (gen != generation) return;
    if (ec) return End(0);
    // The WebSocket stream has its own timeouts, set below, and the TCP stream's deadline must not
    // run beside them.
    beast::get_lowest_layer(*ws).expires_never();
    beast::get_lowest_layer(*ws).socket().set_option(tcp::no_delay(true), ec);
    // Handshake limit, idle limit, and keep-alive pings, so a quiet but living link isn't taken
    // for a dead one.
    ws->set_option(websocket::stream_base::timeout{std::chrono::milliseconds(settings.ConnectTimeoutMs),
                                                   std::chrono::milliseconds(settings.TimeoutMs), true});
    ws->read_message_max(settings.MaxMessageBytes);
    ws->binary(true);
    ws->async_handshake(address, WebSocketTarget(connectData), [this, gen](beast::error_code e) {
      if (gen != generation) return;
      if (e) return End(0);
      connected = true;
      events.push_back({Event::Kind::Connected, {}, 0, false});
      Read(gen);
      Pump(gen);
    });
  }

  void Read(std::uint64_t gen) {
    ws->async_read(in, [this, gen](beast::error_code ec, std::size_t) {
      if (gen != generation) return;
      // After our own Disconnect the reason is 0; otherwise it comes from the close code, so 4003
      // yields reason 3.
      if (ec) {
        // The server's close frame names the reason even when the link broke while echoing it.
        return End(closing ? 0 : DisconnectReasonOfClose(ws->reason().code));
      }
      const auto bytes = in.cdata();
      const auto* begin = static_cast<const std::uint8_t*>(bytes.data());
      // Copied because the buffer is emptied and reused for the next message.
      events.push_back({Event::Kind::Message, std::vector<std::uint8_t>(begin, begin + bytes.size()), 0, false});
      in.consume(in.size());
      Read(gen);
    });
  }

  // One write at a time, in order; a goodbye goes out after everything queued before it.
  void Pump(std::uint64_t gen) {
    // With three messages queued and a Disconnect following, the first write is under way and this
    // returns; each completion calls Pump again, and the close starts once the third is popped.
    if (writing || !connected) return;
    if (!out.empty()) {
      writing = true;
      ws->text(out.front().Text);
      ws->async_write(net::buffer(out.front().Bytes), [this, gen](beast::error_code ec, std::size_t) {
        if (gen != generation) return;
        writing = false;
        if (ec) return End(0);
        out.pop_front();
        Pump(gen);
      });
    } else if (closing && !closeSent) {
      closeSent = true;
      writing = true;
      ws->async_close(websocket::close_code::normal, [this, gen](beast::error_code ec) {
        if (gen != generation) return;
        writing = false;
        // Success queues nothing here: the pending read then fails and ends the link.
        if (ec) End(0);
      });
    }
  }
};

WebSocketClientTransport::WebSocketClientTransport(WebSocketTransportSettings settings)
    : impl_(std::make_unique<Impl>(settings)) {}

WebSocketClientTransport::~WebSocketClientTransport() { impl_->Drop(); }

bool WebSocketClientTransport::Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) {
  Impl& s = *impl_;
  s.Drop();
  s.ws.emplace(s.io);
  s.in.clear();
  s.out.clear();
  s.address = host + ":" + std::to_string(port);
  s.connectData = connectData;
  s.connected = s.writing = s.closing = s.closeSent = false;
  s.ended = false;
  // Taken after Drop has raised it, so this link's handlers match and older ones don't.
  const std::uint64_t gen = s.generation;
  s.resolver.async_resolve(host, std::to_string(port),
                           [&s, gen](beast::error_code ec, const tcp::resolver::results_type& results) {
                             s.OnResolved(gen, ec, results);
                           });
  return true;
}

void WebSocketClientTransport::Disconnect() {
  Impl& s = *impl_;
  if (s.ended) return;
  // Without a completed handshake no close frame can be sent, so the link ends at once.
  if (!s.connected) {
    s.End(0);
    return;
  }
  s.closing = true;
  s.Pump(s.generation);
}

bool WebSocketClientTransport::Send(const std::uint8_t* data, std::size_t size) { return SendRaw(data, size, false); }

// True means the bytes were copied and queued, not that they arrived; false is returned before the
// handshake completes and after Disconnect.
bool WebSocketClientTransport::SendRaw(const std::uint8_t* data, std::size_t size, bool text) {
  Impl& s = *impl_;
  if (!s.connected || s.closing) return false;
  s.out.push_back({std::vector<std::uint8_t>(data, data + size), text});
  s.Pump(s.generation);
  return true;
}

void WebSocketClientTransport::Poll(ITransportHandler& handler) {
  Flush();  // runs the socket's ready work, which queues the events handed on here
  Impl& s = *impl_;
  while (!s.events.empty()) {
    // Taken off the queue before the callback, which may itself call Connect or Disconnect and add
    // events; those are delivered in this same loop.
    const Impl::Event event = std::move(s.events.front());
    s.events.pop_front();
    switch (event.What) {
      case Impl::Event::Kind::Connected: handler.OnTransportConnected(); break;
      case Impl::Event::Kind::Message: handler.OnTransportMessage(event.Bytes.data(), event.Bytes.size()); break;
      case Impl::Event::Kind::Disconnected: handler.OnTransportDisconnected(event.Reason, event.WasConnected); break;
    }
  }
}

void WebSocketClientTransport::Flush() {
  Impl& s = *impl_;
  // An io_context that ran out of work stays stopped, and poll would do nothing until it is
  // restarted.
  if (s.io.stopped()) s.io.restart();
  s.io.poll();
}

}  // namespace mb
