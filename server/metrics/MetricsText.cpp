/*
 * Renders the server's figures as one page in the Prometheus text format. RenderMetrics walks the
 * figures in a fixed order and passes each to Single, or to ByReason for an array with one slot
 * per reason; both have Family write the HELP and TYPE lines before the samples. No lock is taken,
 * so the figures on a page may come from slightly different moments.
 */
#include "MetricsText.h"

#include <sstream>

namespace mb {
namespace {

// Relaxed order is enough because each load is atomic by itself and no figure is used to judge
// whether another is ready.
template <class Value>
Value Read(const std::atomic<Value>& figure) {
  return figure.load(std::memory_order_relaxed);
}

// The help text goes out unescaped, so it must hold no line break or backslash.
void Family(std::ostringstream& out, const char* name, const char* type, const char* help) {
  out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

template <class Value>
void Single(std::ostringstream& out, const char* name, const char* type, const char* help, Value value) {
  Family(out, name, type, help);
  out << name << ' ' << value << '\n';
}

// Every label is listed, the zeros too, so a rate over a reason that has not happened yet
// still has a series to work on.
template <std::size_t N>
void ByReason(std::ostringstream& out, const char* name, const char* help,
              const std::array<std::atomic<std::uint64_t>, N>& slots, const char* (*label)(std::size_t)) {
  // The header stands outside the loop because the format allows one HELP and one TYPE line per
  // metric name, however many labelled samples follow.
  Family(out, name, "counter", help);
  for (std::size_t i = 0; i < N; ++i) {
    // A slot whose label is null is left out. Labels are written unescaped, so they must hold no
    // quote, backslash or line break.
    if (const char* reason = label(i)) out << name << "{reason=\"" << reason << "\"} " << Read(slots[i]) << '\n';
  }
}

}  // namespace

std::string RenderMetrics(const ServerMetrics& m) {
  std::ostringstream out;
  Single(out, "marbleton_connections", "gauge", "Client connections open, welcomed or not.", Read(m.Connections));
  Single(out, "marbleton_players", "gauge", "Players connected past the hello.", Read(m.Players));
  Single(out, "marbleton_rooms", "gauge", "Rooms held by this server.", Read(m.Rooms));
  Single(out, "marbleton_players_welcomed_total", "counter", "Players welcomed since the start.",
         Read(m.PlayersWelcomed));
  Single(out, "marbleton_rooms_created_total", "counter", "Rooms created since the start.", Read(m.RoomsCreated));
  Single(out, "marbleton_calls_relayed_total", "counter", "Remote calls relayed between the players of a room.",
         Read(m.CallsRelayed));
  ByReason(out, "marbleton_refusals_total", "Requests and connections refused, by reason.", m.Refusals,
           &RefusalLabel);
  ByReason(out, "marbleton_closed_total", "Connections the server closed, by the reason it gave.", m.Closes,
           &CloseLabel);
  ByReason(out, "marbleton_web_refusals_total",
           "TCP connections to the web port let go before they carried a player, by reason.", m.WebRefusals,
           &WebRefusalLabel);
  // Loaded once, so that the two gauges below agree even if the state changes meanwhile: Off gives
  // 0 and 0, Up gives 1 and 1, any other state gives 1 and 0.
  const DirectoryHealth directory = Read(m.Directory);
  Single(out, "marbleton_directory_enabled", "gauge", "1 when the server shares a room directory with others.",
         directory == DirectoryHealth::Off ? 0 : 1);
  // This is 0 for a server without a directory too, so only together with the enabled gauge does a
  // 0 mean an outage.
  Single(out, "marbleton_directory_up", "gauge", "1 when the shared room directory is reachable.",
         directory == DirectoryHealth::Up ? 1 : 0);
  Single(out, "marbleton_directory_outages_total", "counter", "Times the shared room directory became unreachable.",
         Read(m.DirectoryOutages));
  Single(out, "marbleton_directory_records_refused_total", "counter",
         "Records read from the shared room directory that were not signed with the service's key or did not "
         "parse, each time they were read.",
         Read(m.DirectoryRefused));
  Single(out, "marbleton_remote_rooms", "gauge", "Rooms of the other servers shown in this server's lists.",
         Read(m.RemoteRooms));
  Single(out, "marbleton_redirects_total", "counter", "Joins sent on to the server holding the room.",
         Read(m.Redirects));
  Single(out, "marbleton_quick_pairs_total", "counter", "Quick-match pairs made on this server.", Read(m.QuickPairs));
  Single(out, "marbleton_players_away", "gauge", "Places held in rooms for players whose link dropped.",
         Read(m.PlayersAway));
  Single(out, "marbleton_resumes_total", "counter", "Sessions taken back over a new link after a drop.",
         Read(m.Resumes));
  // The format wants a line feed after the last line as well, which the helpers provide by ending
  // every line themselves.
  return out.str();
}

}  // namespace mb
