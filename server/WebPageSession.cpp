/*
 * Answers HTTP requests on one connection, one after another, until the connection ends or turns
 * into a WebSocket. Each round is a chain of asynchronous steps: read the headers, read the body,
 * then hand the stream to a WebSocket peer or write a file or a short text answer, and read again
 * if the connection is kept alive. No owner holds the session: each pending step carries a shared
 * pointer to it, so it is destroyed once a step ends without starting another.
 */
#include "WebPageSession.h"

#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <memory>
#include <optional>

#include "WebSocketPeer.h"
#include "net/WebSocketCarriage.h"

namespace mb {
namespace {

namespace http = beast::http;
namespace websocket = beast::websocket;

// A request's headers, from the moment the connection is free for one, including the wait
// for its first byte: a socket that sends nothing or trickles a byte at a time is let go.
constexpr auto kHeaderDeadline = std::chrono::seconds(5);
// The body of a request (refused anyway) and the writing of an answer.
constexpr auto kRequestTimeout = std::chrono::seconds(10);
// Passing either limit fails the read, so the connection is dropped without an answer.
constexpr std::size_t kRequestHeaderBytes = 8 * 1024;
constexpr std::size_t kRequestBodyBytes = 16 * 1024;

// One HTTP connection: static files from the web root, or the upgrade to a WebSocket peer.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(WebSocketHub& owner, tcp::socket&& socket, AddressSlot&& slot)
      : owner_(owner), slot_(std::move(slot)), stream_(std::move(socket)) {}

  // A parser takes only one message, so each request gets a new one. The buffer stays, since it
  // may already hold the first bytes of the next request.
  void Read() {
    parser_.emplace();
    parser_->header_limit(kRequestHeaderBytes);
    parser_->body_limit(kRequestBodyBytes);
    stream_.expires_after(kHeaderDeadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

 private:
  // A kept-alive connection that stays idle past the deadline ends here too, and counts as a
  // refusal like a slow first request.
  void OnHeader(beast::error_code ec) {
    if (ec == beast::error::timeout) owner_.shared.Rooms.Metrics().Refused(WebRefusal::HeaderDeadline);
    if (ec) return Drop();
    stream_.expires_after(kRequestTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code e, std::size_t) { self->OnRead(e); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return Drop();
    http::request<http::string_body> request = parser_->release();
    if (websocket::is_upgrade(request)) {
      if (!IsWebSocketTarget(View(request.target()))) {
        Plain(request, http::status::not_found, "not found\n");
        return;
      }
      // The stream and the slot are moved out here, so nothing may touch them afterwards; with no
      // further step started, this session ends.
      StartWebSocketPeer(owner_, std::move(stream_), std::move(request), std::move(slot_));
      return;
    }
    Answer(request);
  }

  // A timed-out stream is closed already; the rest hear that nothing more comes.
  void Drop() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
  }

  void Answer(const http::request<http::string_body>& request) {
    const bool head = request.method() == http::verb::head;
    if (request.method() != http::verb::get && !head) {
      Plain(request, http::status::method_not_allowed, "only GET and HEAD\n");
      return;
    }
    const auto path = owner_.root.Resolve(View(request.target()));
    const auto compressed = path ? owner_.root.Compressed(*path) : std::nullopt;
    const bool gzip = compressed && AcceptsGzip(View(request[http::field::accept_encoding]));
    beast::error_code ec;
    http::file_body::value_type body;
    // A file that resolves but can't be opened gets the same 404 as an unknown path.
    if (path) body.open(gzip ? compressed->c_str() : path->c_str(), beast::file_mode::scan, ec);
    if (!path || ec) {
      Plain(request, http::status::not_found, "not found\n");
      return;
    }
    // Read before the body is moved into the response. HEAD needs it as well: for a 1200-byte file
    // it announces 1200 and sends no body.
    const std::uint64_t size = body.size();
    const auto describe = [&](auto& response) {
      Headers(response, request, WebContentType(*path));
      // Set on the uncompressed answer too, so that a cache keeps the two forms apart.
      if (compressed) response.set(http::field::vary, "Accept-Encoding");
      if (gzip) response.set(http::field::content_encoding, "gzip");
      response.content_length(size);
    };
    if (head) {
      http::response<http::empty_body> response{http::status::ok, request.version()};
      describe(response);
      Write(std::move(response));
      return;
    }
    http::response<http::file_body> response{std::piecewise_construct, std::make_tuple(std::move(body)),
                                              std::make_tuple(http::status::ok, request.version())};
    describe(response);
    Write(std::move(response));
  }

  void Plain(const http::request<http::string_body>& request, http::status status, const char* text) {
    http::response<http::string_body> response{status, request.version()};
    Headers(response, request, "text/plain; charset=utf-8");
    if (status == http::status::method_not_allowed) response.set(http::field::allow, "GET, HEAD");
    if (request.method() != http::verb::head) response.body() = text;
    // Derives the length from the body, so it must come after the body is set.
    response.prepare_payload();
    Write(std::move(response));
  }

  template <class Response>
  void Headers(Response& response, const http::request<http::string_body>& request, std::string_view type) {
    response.set(http::field::server, "marbleton-server");
    response.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response.set("X-Content-Type-Options", "nosniff");
    response.set(http::field::cache_control, "no-cache");
    // Write reads this back to choose between another request and closing.
    response.keep_alive(request.keep_alive());
  }

  template <class Response>
  void Write(Response&& response) {
    // The asynchronous write only refers to the message, so the handler shares ownership until it
    // is done.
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

  WebSocketHub& owner_;
  // Must stay declared after owner_, which its initialiser reads.
  Counted counted_{owner_.connections};
  AddressSlot slot_;  // handed on with an upgrade
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

}  // namespace

// Read calls shared_from_this, which needs a shared pointer to exist already.
void StartWebPageSession(WebSocketHub& hub, tcp::socket&& socket, AddressSlot&& slot) {
  std::make_shared<HttpSession>(hub, std::move(socket), std::move(slot))->Read();
}

}  // namespace mb
