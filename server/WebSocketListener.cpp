#include "WebSocketListener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "EnetListener.h"
#include "WebRoot.h"
#include "net/WebSocketCarriage.h"

namespace mb {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Connections beyond the user cap that may still be open at once: page loads, and sockets
// that are told "server full" before they go.
constexpr int kSpareConnections = 256;
constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr std::size_t kRequestHeaderBytes = 8 * 1024;
constexpr std::size_t kRequestBodyBytes = 16 * 1024;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

std::string RemoteName(const tcp::socket& socket) {
  beast::error_code ec;
  const tcp::endpoint remote = socket.remote_endpoint(ec);
  return ec ? std::string("?") : remote.address().to_string() + ":" + std::to_string(remote.port());
}

}  // namespace

struct WebSocketListener::Impl {
  Impl(SharedRooms& s, std::string b, std::uint16_t p, const std::string& folder)
      : shared(s), bind(std::move(b)), port(p), root(folder) {}

  SharedRooms& shared;
  std::string bind;
  std::uint16_t port;
  WebRoot root;
  net::io_context io{1};
  tcp::acceptor acceptor{io};
  std::thread thread;
  std::atomic<int> connections{0};
  std::atomic<int> peers{0};
  bool stopping = false;  // on the listener's thread

  // Runs room logic under the shared lock and keeps the user count the ENet hosts read fresh.
  template <class Work>
  void Locked(Work&& work) {
    std::lock_guard<std::mutex> lock(shared.Lock);
    work(shared.Rooms);
    shared.Sessions.store(static_cast<int>(shared.Rooms.SessionCount()), std::memory_order_relaxed);
  }

  void Accept();
};

namespace {

// Counts one open TCP connection for as long as it lives.
class Counted {
 public:
  explicit Counted(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
  ~Counted() { count_.fetch_sub(1); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  std::atomic<int>& count_;
};

// One WebSocket client. Room-side fields (Session, Closed) are read and written under the room
// lock; the stream is touched only by the listener's thread, where Send and Close post to.
class WsPeer : public IConnection, public std::enable_shared_from_this<WsPeer> {
 public:
  WsPeer(WebSocketListener::Impl& owner, beast::tcp_stream&& stream)
      : owner_(owner), ws_(std::move(stream)), describe_(RemoteName(beast::get_lowest_layer(ws_).socket())),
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
    net::post(ws_.get_executor(), [self = shared_from_this(), message] {
      self->queue_.push_back(message);
      self->Pump();
    });
    return pending_.load(std::memory_order_relaxed) <= maxPending_;
  }

  void Close(wire::DisconnectReason reason) override {
    Session = 0;
    Closed = true;
    net::post(ws_.get_executor(), [self = shared_from_this(), reason] {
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
        owner_.Locked([&](RoomServer& rooms) {
          if (Session != 0) rooms.Lost(Session);
          Session = 0;
          Closed = true;
        });
        closeCode_ = static_cast<std::uint16_t>(websocket::close_code::unknown_data);
        closePending_ = true;
        Pump();
      }
    } else if (!Closed) {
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
    std::size_t now = pending_.load(std::memory_order_relaxed);
    while (!pending_.compare_exchange_weak(now, size > now ? 0 : now - size, std::memory_order_relaxed)) {
    }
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
    owner_.Locked([&](RoomServer& rooms) {
      if (Session != 0) rooms.Lost(Session);
      Session = 0;
      Closed = true;
    });
  }

  WebSocketListener::Impl& owner_;
  Counted counted_{owner_.peers};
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

// One HTTP connection: static files from the web root, or the upgrade to a WebSocket peer.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(WebSocketListener::Impl& owner, tcp::socket&& socket) : owner_(owner), stream_(std::move(socket)) {}

  void Read() {
    parser_.emplace();
    parser_->header_limit(kRequestHeaderBytes);
    parser_->body_limit(kRequestBodyBytes);
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) {
      stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
      return;
    }
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request) && IsWebSocketTarget(View(request.target()))) {
      std::make_shared<WsPeer>(owner_, std::move(stream_))->Start(std::move(request));
      return;
    }
    Answer(request);
  }

  void Answer(const http::request<http::string_body>& request) {
    const bool head = request.method() == http::verb::head;
    if (request.method() != http::verb::get && !head) {
      Plain(request, http::status::method_not_allowed, "only GET and HEAD\n");
      return;
    }
    const auto path = owner_.root.Resolve(View(request.target()));
    beast::error_code ec;
    http::file_body::value_type body;
    if (path) body.open(path->c_str(), beast::file_mode::scan, ec);
    if (!path || ec) {
      Plain(request, http::status::not_found, "not found\n");
      return;
    }
    const std::uint64_t size = body.size();
    if (head) {
      http::response<http::empty_body> response{http::status::ok, request.version()};
      Headers(response, request, WebContentType(*path));
      response.content_length(size);
      Write(std::move(response));
      return;
    }
    http::response<http::file_body> response{std::piecewise_construct, std::make_tuple(std::move(body)),
                                              std::make_tuple(http::status::ok, request.version())};
    Headers(response, request, WebContentType(*path));
    response.content_length(size);
    Write(std::move(response));
  }

  void Plain(const http::request<http::string_body>& request, http::status status, const char* text) {
    http::response<http::string_body> response{status, request.version()};
    Headers(response, request, "text/plain; charset=utf-8");
    if (status == http::status::method_not_allowed) response.set(http::field::allow, "GET, HEAD");
    if (request.method() != http::verb::head) response.body() = text;
    response.prepare_payload();
    Write(std::move(response));
  }

  template <class Response>
  void Headers(Response& response, const http::request<http::string_body>& request, std::string_view type) {
    response.set(http::field::server, "marbleton-server");
    response.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response.set("X-Content-Type-Options", "nosniff");
    response.set(http::field::cache_control, "no-cache");
    response.keep_alive(request.keep_alive());
  }

  template <class Response>
  void Write(Response&& response) {
    auto held = std::make_shared<std::decay_t<Response>>(std::move(response));
    stream_.expires_after(kRequestTimeout);
    http::async_write(stream_, *held, [self = shared_from_this(), held](beast::error_code ec, std::size_t) {
      if (ec || !held->keep_alive()) {
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        return;
      }
      self->Read();
    });
  }

  WebSocketListener::Impl& owner_;
  Counted counted_{owner_.connections};
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

void WebSocketListener::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (!ec) {
      const int open = connections.load() + peers.load();
      if (open < shared.Config.MaxCcu + kSpareConnections) {
        std::make_shared<HttpSession>(*this, std::move(socket))->Read();
      } else {
        shared.Log.Info("refused").Field("reason", "too_many_connections").Field("peer", RemoteName(socket));
      }
    }
    Accept();
  });
}

WebSocketListener::WebSocketListener(SharedRooms& shared, std::string bind, std::uint16_t port,
                                     const std::string& webRoot)
    : impl_(std::make_unique<Impl>(shared, std::move(bind), port, webRoot)) {}

WebSocketListener::~WebSocketListener() { Stop(); }

bool WebSocketListener::Start() {
  Impl& impl = *impl_;
  const std::string& bind = impl.bind;
  beast::error_code ec;
  const auto address = net::ip::make_address(bind, ec);
  const tcp::endpoint endpoint(address, impl.port);
  if (!ec) impl.acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl.acceptor.bind(endpoint, ec);
  if (!ec) impl.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    impl.shared.Log.Error("bind_failed").Field("bind", bind).Field("ws_port", impl.port).Field("why", ec.message());
    return false;
  }
  impl.shared.Log.Info("ws_listening")
      .Field("bind", bind)
      .Field("ws_port", Port())
      .Field("web_root", impl.root.Serves() ? impl.root.Folder() : std::string());
  return true;
}

std::uint16_t WebSocketListener::Port() const {
  beast::error_code ec;
  const auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void WebSocketListener::RunInBackground() {
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

void WebSocketListener::Stop() {
  Impl& impl = *impl_;
  if (!impl.thread.joinable()) return;
  net::post(impl.io, [&impl] {
    impl.stopping = true;
    beast::error_code ec;
    impl.acceptor.close(ec);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (impl.peers.load() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  impl.io.stop();
  impl.thread.join();
}

}  // namespace mb
