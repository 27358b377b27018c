#include "WebSocketPeer.h"

#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "net/WebSocketCarriage.h"
#include "ServerClock.h"

namespace mb {
namespace {

namespace http = beast::http;
namespace websocket = beast::websocket;

// One WebSocket client. Room-side fields (Session, Closed) are read and written under the room
// lock; the stream is touched only by the listener's thread, where Send and Close post to.
class WsPeer : public IConnection, public std::enable_shared_from_this<WsPeer> {
 public:
  WsPeer(WebSocketHub& owner, beast::tcp_stream&& stream, AddressSlot&& slot)
      : owner_(owner),
        slot_(std::move(slot)),
        ws_(std::move(stream)),
        describe_(RemoteName(beast::get_lowest_layer(ws_).socket())),
        maxPending_(owner.shared.Config.MaxPendingBytes) {}

  void Start(http::request<http::string_body>&& request) {
    const ServerConfig& config = owner_.shared.Config;
    connectData_ = WebSocketConnectData(View(request.target()));
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout{std::chrono::milliseconds(config.HelloTimeoutMs),
                                                   std::chrono::milliseconds(config.PeerTimeoutMs), true});
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "marbleton-server"); }));
    ws_.read_message_max(config.ServerMessageBytes());
    ws_.binary(true);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->OnAccepted(ec); });
  }

  bool Send(const std::uint8_t* data, std::size_t size) override {
    if (Closed) return true;  // going away; nothing more to queue
    auto message = std::make_shared<std::vector<std::uint8_t>>(data, data + size);
    pending_.fetch_add(size, std::memory_order_relaxed);
    net::post(owner_.io, [self = shared_from_this(), message] {
      self->queue_.push_back(message);
      self->Pump();
    });
    return pending_.load(std::memory_order_relaxed) <= maxPending_;
  }

  void Close(wire::DisconnectReason reason) override {
    Session = 0;
    Closed = true;
    net::post(owner_.io, [self = shared_from_this(), reason] {
      // A peer too far behind to read its replies is cut off at once.
      if (reason == wire::DisconnectReason::Backlog) {
        self->Cut();
        return;
      }
      self->closeCode_ = WebSocketCloseCode(reason);
      self->closePending_ = true;
      self->Pump();
    });
  }

  std::string Describe() const override { return describe_; }
  int Host() const override { return owner_.shared.Config.Threads; }

  SessionId Session = 0;
  bool Closed = false;

 private:
  void OnAccepted(beast::error_code ec) {
    if (ec) return;  // a failed handshake never became a user
    opened_ = true;
    owner_.Locked([&](RoomServer& rooms) {
      if (owner_.shared.Stopping.load()) {
        Close(wire::DisconnectReason::ServerShutdown);
      } else {
        Session = rooms.Open(*this, connectData_, NowMs());
      }
    });
    Read();
  }

  void Read() {
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      Finish();
      return;
    }
    if (!ws_.got_binary()) {
      // Messages are bytes; a text message is not ours to guess at.
      if (!closePending_) {
        LoseSession();
        closeCode_ = static_cast<std::uint16_t>(websocket::close_code::unknown_data);
        closePending_ = true;
        Pump();
      }
    } else {
      // Session is 0 once the room logic closed the peer; it is read under the lock.
      const auto bytes = in_.cdata();
      owner_.Locked([&](RoomServer& rooms) {
        if (Session != 0) {
          rooms.Receive(Session, static_cast<const std::uint8_t*>(bytes.data()), bytes.size(), NowMs());
        }
      });
    }
    in_.consume(in_.size());
    Read();
  }

  // One write at a time, in order; the close goes out after everything queued before it.
  void Pump() {
    if (writing_ || finished_) return;
    if (!queue_.empty()) {
      writing_ = true;
      ws_.async_write(net::buffer(*queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->OnWritten(ec);
      });
    } else if (closePending_ && !closeSent_) {
      closeSent_ = true;
      writing_ = true;
      ws_.async_close(websocket::close_reason(closeCode_), [self = shared_from_this()](beast::error_code) {
        self->writing_ = false;
      });
    }
  }

  void OnWritten(beast::error_code ec) {
    writing_ = false;
    const std::size_t size = queue_.front()->size();
    queue_.pop_front();
    ReleasePending(pending_, size);
    if (ec) {
      Cut();
      return;
    }
    Pump();
  }

  // Drops the link at once; the pending read then fails and finishes the peer. What is being
  // written stays queued until its handler has run.
  void Cut() {
    if (writing_) {
      while (queue_.size() > 1) queue_.pop_back();
    } else {
      queue_.clear();
    }
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
  }

  // The link is gone (closed, timed out, broken, or cut off): the room logic hears of it once.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (!opened_) return;
    LoseSession();
  }

  // The room logic hears once that this client is gone, and sends it nothing more.
  void LoseSession() {
    owner_.Locked([&](RoomServer& rooms) {
      if (Session != 0) rooms.Lost(Session);
      Session = 0;
      Closed = true;
    });
  }

  WebSocketHub& owner_;
  Counted counted_{owner_.peers};
  AddressSlot slot_;
  websocket::stream<beast::tcp_stream> ws_;
  std::string describe_;
  std::size_t maxPending_;
  std::atomic<std::size_t> pending_{0};
  std::uint32_t connectData_ = 0;
  beast::flat_buffer in_;
  std::deque<std::shared_ptr<std::vector<std::uint8_t>>> queue_;
  bool opened_ = false;
  bool writing_ = false;
  bool closePending_ = false;
  bool closeSent_ = false;
  bool finished_ = false;
  std::uint16_t closeCode_ = 1000;
};

}  // namespace

void StartWebSocketPeer(WebSocketHub& hub, beast::tcp_stream&& stream, http::request<http::string_body>&& request,
                        AddressSlot&& slot) {
  std::make_shared<WsPeer>(hub, std::move(stream), std::move(slot))->Start(std::move(request));
}

}  // namespace mb
