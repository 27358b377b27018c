/*
 * Each GUI pass brings the client's counting in line with statsOn, formats one snapshot of its
 * statistics and hands the texts to the GUI. The clicks that come back are applied in the same
 * pass, so "To Log" writes the texts just drawn. Counting is switched before the check for a
 * hidden window, so it goes on while nothing is shown. Client() may give null; a default snapshot
 * is then formatted.
 */
#include "diagnostics/NetStatsWindow.h"

#include "diagnostics/NetStatsText.h"
#include "engine/Engine.h"
#include "net/MultiplayerClient.h"
#include "online/NetworkManager.h"

namespace mb {

IMultiplayerClient* NetStatsWindow::Client() const {
  if (client) return client;
  NetworkManager* network = NetworkManager::Instance(engine());
  return network ? network->Client() : nullptr;
}

void NetStatsWindow::Start() {
  if (statsRect.x > 0.0f) return;
  IDiagnosticsGui* gui = DiagnosticsGui(engine());
  float screenWidth = gui ? gui->ScreenSize().x : 0.0f;
  if (screenWidth <= 0.0f) screenWidth = engine().Input().ScreenSize().x;  // no GUI frame yet
  // On a screen 1920 wide, the default width of 200 gives x = 1720.
  statsRect.x = screenWidth - statsRect.width;
}

void NetStatsWindow::Update() {
  const IInput& input = engine().Input();
  if (input.GetKeyDown(Key::Tab) && input.GetKey(Key::LeftShift)) {
    statsOn = true;
    statsWindowOn = !statsWindowOn;
  }
}

void NetStatsWindow::OnGUI() {
  IMultiplayerClient* source = Client();
  if (source && source->TrafficStatsEnabled() != statsOn) source->SetTrafficStatsEnabled(statsOn);
  if (!statsWindowOn) return;
  const NetStatsTexts texts = FormatNetStats(source ? source->GetTrafficStats() : TrafficStats{});
  IDiagnosticsGui* gui = DiagnosticsGui(engine());
  if (gui) Apply(gui->DrawNetStats(*this, texts), texts);
}

void NetStatsWindow::Apply(const NetStatsClicks& clicks, const NetStatsTexts& texts) {
  if (clicks.Reset) {
    // Kept on afterwards too: the next pass would otherwise switch them back to statsOn.
    statsOn = true;
    if (IMultiplayerClient* source = Client()) {
      source->ResetTrafficStats();
      source->SetTrafficStatsEnabled(true);
    }
  }
  if (clicks.ToLog) Log().Info(NetStatsLogText(texts, trafficStatsOn, healthStatsVisible));
  if (clicks.AnyControlChanged) statsRect.height = 100.0f;
}

}  // namespace mb
