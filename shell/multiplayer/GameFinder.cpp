#include "shell/multiplayer/GameFinder.h"

#include "net/GameProtocol.h"
#include "net/game/GameData.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "records/TransData.h"
#include "services/prefs/Preferences.h"
#include "shell/multiplayer/ShellNetwork.h"
#include "shell/screens/Screens.h"
#include "shell/strings/ShellStrings.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace KVShell {

namespace {

constexpr int32_t kTextNoGameSelected = 278;
constexpr int32_t kTextBrowsing = 279;
constexpr int32_t kTextJoining = 280;
constexpr int32_t kTextJoinTimedOut = 294;
constexpr int32_t kTextNoBrowser = 295;
constexpr int32_t kTextJoinFailed = 296;
constexpr const char kTransportNotEnabled[] = "Transport not enabled. Aborting!!";
constexpr const char kNoTransport[] = "Could not create transport. Aborting!!";

constexpr int kMostTransports = 4;
constexpr int kMostDots = 6;
constexpr uint32_t kDotMs = 1000;
constexpr uint32_t kWantedGameFlags = 7;
constexpr uint32_t kAnyGameFlag = 0xFFFF;
constexpr size_t kStatusSize = 20;
constexpr uint32_t kKeepAliveMs = 1000;
constexpr int kSendBufferBytes = 16384;
constexpr int kNoPortKey = -1;

uint32_t rotatingPort = kFirstPort;

std::string shellText(int32_t id) {
  char text[256] = {};
  shell::GetShellString(id, text, sizeof text);
  return text;
}

// A text of the network as a terminated text of at most size - 1 characters.
void copyCut(char* out, size_t size, const char* text) {
  const size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

ShellNetwork& shellNetwork() {
  static ShellNetwork network;
  return network;
}

void SetGamePassword(GameData& game, const char* text) {
  copyCut(game.gamePassword, sizeof game.gamePassword, text ? text : "");
}

std::vector<std::string> ServerLines(const char* file, const char* section) {
  std::vector<std::string> servers;
  for (const std::string& line : plat::readIniSection(file, section)) {
    if (line.size() > 7 && strncasecmp(line.c_str(), "Server=", 7) == 0)
      servers.push_back(line.substr(7));
  }
  return servers;
}

GameFinder::GameFinder(TransData& data, ShellNetwork& network, GameFinderView& view)
    : data_(data), net_(network), view_(view), games_(kMostGames) {}

GameFinder::~GameFinder() = default;

uint32_t GameFinder::NextPort() { return rotatingPort; }

bool GameFinder::NeedsPassword(int row) const {
  return row >= 0 && row < kMostGames && needsPassword_[row] != 0;
}

void GameFinder::StopBrowsing() {
  if (browsing_ && net_.browser) net_.browser->stopBrowse();
  request_.message = nullptr;
  browsing_ = false;
}

void GameFinder::ReleaseNetwork() {
  if (net_.browser) {
    StopBrowsing();
    net_.browser->release();
    net_.browser = nullptr;
  }
  if (net_.transport) {
    net_.transport->release();
    net_.transport = nullptr;
  }
  joining_ = false;
}

void GameFinder::StartTransport(int transportIndex) {
  const GameData* game = data_.gameData;
  const bool direct = game && game->directConnect[0] != '\0';
  if (net_.browser) {
    StopBrowsing();
    net_.browser->release();
    net_.browser = nullptr;
    view_.ClearGames();
  }
  if (net_.transport) {
    net_.transport->release();
    net_.transport = nullptr;
  }
  NetTransportAuthority* authority = data_.transportAuthority;
  if (!authority) {
    view_.ShowMessage(kTransportNotEnabled);
    return;
  }
  const char* names[kMostTransports] = {};
  const int count = authority->enumTransports(names, kMostTransports);
  const int portKey = plat::readIniInt(kMplayerIni, "Winsock", "Port", kNoPortKey);
  // A port outside the valid range is a setting we cannot use: the rotating
  // ports serve instead.
  const bool fixedPort = portKey != kNoPortKey && portKey >= 1 && portKey <= 65535;
  if (fixedPort) rotatingPort = uint32_t(portKey);
  if (!authority->canLoad()) {
    view_.ShowMessage(kTransportNotEnabled);
    return;
  }
  const char* name = transportIndex >= 0 && transportIndex < std::min(count, kMostTransports)
                         ? names[transportIndex]
                         : nullptr;
  NetTransport* transport = nullptr;
  if (!name || (authority->createTransport(&transport, name, uint16_t(rotatingPort)) != 0 &&
                authority->createTransport(&transport, name, 0) != 0)) {
    view_.ShowMessage(kNoTransport);
    return;
  }
  net_.transport = transport;
  // Without the key the ports rotate through their range; a port the key
  // left outside it starts the range again.
  if (!fixedPort)
    rotatingPort =
        rotatingPort >= kFirstPort && rotatingPort < kLastPort ? rotatingPort + 1 : kFirstPort;

  char local[64] = {};
  transport->getLocalAddressText(local, sizeof local);
  for (int i = 0; i < 10; ++i) {
    transport->poll();
    plat::sleepMs(10);
  }
  NetBrowser* browser = nullptr;
  if (transport->createBrowser(&browser) != 0 || !browser) {
    transport->release();
    net_.transport = nullptr;
    view_.ShowMessageId(kTextNoBrowser);
    view_.SwitchScreen(shell::screen::kMainMenu);
    return;
  }
  net_.browser = browser;
  PrepareRequest(direct);
  ReadAddresses(direct);
  joining_ = false;
  browsing_ = true;
  browser->startBrowse(&request_);
}

void GameFinder::PrepareRequest(bool direct) {
  std::memset(static_cast<void*>(games_.data()), 0xEA, games_.size() * sizeof(NetGameEntry));
  std::memset(needsPassword_, 0, sizeof needsPassword_);
  request_ = NetBrowseRequest{};
  request_.games = games_.data();
  request_.capacity = kMostGames;
  request_.gameCount = 0;
  request_.changed = 1;
  // Our setting "Broadcast" = 0 finds games at the listed addresses alone.
  const bool noBroadcast = plat::readIniInt(kMplayerIni, "Winsock", "Broadcast", 1) == 0;
  request_.broadcastPort = direct || noBroadcast ? kNetNoBroadcast : 0;
  std::memcpy(request_.gameId, GameProtocol::kGameId, sizeof request_.gameId);
  request_.requiredFlags = 0;
  request_.wantedFlags = direct ? kAnyGameFlag : kWantedGameFlags;
  request_.excludedFlags = 0;
  request_.highestValue = GameProtocol::kGameVersion;
  request_.lowestValue = GameProtocol::kGameVersion;
  request_.fewestPlayers = 0;
  request_.mostPlayers = 255;
  lastCount_ = 0;
}

void GameFinder::ReadAddresses(bool direct) {
  masterAddresses_.clear();
  gameAddresses_.clear();
  query_.release();
  if (direct) {
    gameAddresses_.push_back(data_.gameData->directConnect);
  } else {
    masterAddresses_ = ServerLines(kMplayerIni, "MetaServers");
    if (!masterAddresses_.empty() && query_.query(masterAddresses_) > 0) {
      gameAddresses_ = query_.gameAddresses();
      query_.release();
    }
    // Directory servers that list nothing usable leave the known servers.
    if (gameAddresses_.empty()) gameAddresses_ = ServerLines(kMplayerIni, "KnownServers");
  }
  masterAddressTexts_.clear();
  for (const std::string& text : masterAddresses_) masterAddressTexts_.push_back(text.c_str());
  gameAddressTexts_.clear();
  for (const std::string& text : gameAddresses_) gameAddressTexts_.push_back(text.c_str());
  request_.masterAddresses = masterAddressTexts_.empty() ? nullptr : masterAddressTexts_.data();
  request_.masterCount = int32_t(masterAddressTexts_.size());
  request_.gameAddresses = gameAddressTexts_.empty() ? nullptr : gameAddressTexts_.data();
  request_.gameAddressCount = int32_t(gameAddressTexts_.size());
}

std::string GameFinder::GameText(int row) const {
  const NetGameEntry& game = games_[size_t(row)];
  const size_t length = std::min<size_t>(game.dataLength, kNetMaxGameData);
  return std::string(reinterpret_cast<const char*>(game.data),
                     strnlen(reinterpret_cast<const char*>(game.data), length));
}

void GameFinder::RefreshList() {
  view_.ClearGames();
  const int count = std::clamp(request_.gameCount, 0, kMostGames);
  for (int i = 0; i < count; ++i) {
    const NetGameEntry& game = games_[size_t(i)];
    char roundTrip[16];
    char players[32];
    std::snprintf(roundTrip, sizeof roundTrip, "%d", int(game.bestRoundTrip));
    std::snprintf(players, sizeof players, "%u/%u", game.curPlayers, game.maxPlayers);
    view_.AddGame(GameText(i).c_str(), roundTrip, players);
    needsPassword_[i] = (game.flags & kNeedsPasswordFlag) != 0;
  }
  if (count != lastCount_) {
    lastCount_ = count;
    view_.SelectGame(-1);
  }
  if (data_.gameData && data_.gameData->directConnect[0] != '\0') view_.SelectGame(0);
}

void GameFinder::UpdateInfo() {
  const int row = view_.SelectedGame();
  if (row >= 0 && row < std::clamp(request_.gameCount, 0, kMostGames)) {
    copyCut(selectedGame_, sizeof selectedGame_, GameText(row).c_str());
    if (!joining_) view_.ShowJoin(true);
  } else {
    copyCut(selectedGame_, sizeof selectedGame_, shellText(kTextNoGameSelected).c_str());
  }
  std::string info = view_.PlayerLine() + "\n" + status_ + "\n" + selectedGame_ + "\n";
  // The master servers' message is the browser's; it is shown at most as
  // long as the field that holds it.
  if (request_.message) info += std::string(request_.message, strnlen(request_.message, 255));
  view_.SetInfo(info.c_str());
}

void GameFinder::Step() {
  if (net_.transport) {
    net_.transport->poll();
    plat::sleepMs(10);
  }
  if (joining_) {
    StepJoin();
  } else if (browsing_) {
    StepBrowse();
  } else {
    view_.ClearGames();
    view_.ShowJoin(false);
  }
}

void GameFinder::StepJoin() {
  status_ = shellText(kTextJoining).substr(0, kStatusSize - 1);
  UpdateInfo();
  NetSession* session = nullptr;
  if (net_.browser && net_.browser->pollConnect(&session) == NetStatus::kOk && session) {
    net_.browser->release();
    net_.browser = nullptr;
    net_.session = session;
    joining_ = false;
    if (session->createMessageLayer() == NetStatus::kOk) {
      if (NetMessageLayer* layer = session->getMessageLayer()) {
        layer->setKeepAliveInterval(kKeepAliveMs);
        layer->setSendBufferSize(kSendBufferBytes);
      }
    }
    session->createUpdateLayer();
    view_.KeepChosenPlayer();
    char gameText[kReadyRoomGameSize];
    copyCut(gameText, sizeof gameText, joinedRow_ >= 0 ? GameText(joinedRow_).c_str() : "");
    view_.JoinedGame(gameText);
    view_.SwitchScreen(shell::screen::kReadyRoom);
    return;
  }
  if (plat::tickDiff(plat::tickMs(), joinTick_) > int32_t(kJoinTimeoutMs)) {
    ReleaseNetwork();
    view_.ShutdownCampaign();
    view_.ShowMessageId(kTextJoinTimedOut);
    view_.SwitchScreen(shell::screen::kMainMenu);
  }
}

void GameFinder::StepBrowse() {
  const std::string word = shellText(kTextBrowsing).substr(0, kStatusSize - 1 - kMostDots);
  const uint32_t now = plat::tickMs();
  if (status_.compare(0, word.size(), word) != 0) {
    status_ = word;
  } else if (plat::tickDiff(now, lastDotTick_) > int32_t(kDotMs)) {
    status_ = status_.size() >= word.size() + kMostDots ? word : status_ + ".";
    UpdateInfo();
    lastDotTick_ = now;
  }
  if (request_.changed || request_.gameCount != lastCount_) {
    RefreshList();
    UpdateInfo();
  }
}

void GameFinder::Join(int row) {
  // Join stays pressable after a refresh cleared the selection: a press
  // with no game found there does nothing.
  if (!net_.browser || row < 0 || row >= std::clamp(request_.gameCount, 0, kMostGames)) return;
  StopBrowsing();
  if (net_.browser->connect(&games_[size_t(row)], GameProtocol::kConnectData,
                            GameProtocol::kConnectDataSize) != 0) {
    ReleaseNetwork();
    view_.ShowMessageId(kTextJoinFailed);
    view_.SwitchScreen(shell::screen::kMainMenu);
    return;
  }
  net_.transport->setParameters(NetTransportParams{});
  joinedRow_ = row;
  joining_ = true;
  joinTick_ = plat::tickMs();
}

}  // namespace KVShell
