#pragma once
// The network game's side of a flight: the world the game protocol talks
// to while the simulation room runs, the pre-flight handshake with the
// server, the state record of the player's aircraft that goes out with every
// packet, and what arrives each frame. Everything here does nothing in a
// single-player flight.

#include <cstdint>

#include "app/rooms/SimNetAircraft.h"

class NetSession;
class SkyLighting;

class SimNetGame : public SimNetAircraft {
 public:
  bool inFlight() override;
  int preFlightState() override;
  void setPreFlightState(int state) override;
  void startGameClock(uint32_t date, uint32_t timeOfDay) override;
  void endFlight() override;
  void setWindLevel(int level) override;
  void showMessageBox(uint32_t text) override;
  void showOverlayMessage(uint32_t text) override;
  void createRemoteAircraft(const uint8_t* message, int length) override;
  void sendPlayerDamageStateOnce() override;
  void handlePlayerLeft(uint32_t pilotId, int reason) override;
  void receiveTargetDamage(const uint8_t* message, int length, uint32_t attacker) override;
  bool landmarkExists(uint32_t index) override;
  int landmarkSide(uint32_t index) override;
  int landmarkType(uint32_t index) override;
  bool isObserving() override;

  void reset() { damageStateSent_ = false; }

 private:
  bool damageStateSent_ = false;
};

// Entering a flight of a network game: the world is installed, the chat
// started for a screen `screenWidth` pixels wide under the flight's sky and
// the state producer registered. Nothing in a single-player flight.
void simNetEnter(int screenWidth, const SkyLighting* sky);
// Leaving it: the producer removed, the network game shut down (the server
// is told the player leaves), the markings released, the chat taken down
// and the world uninstalled. Harmless when nothing was entered.
void simNetExit();

// One step of the pre-flight handshake (states 0 to 5): the spigot asked
// for, the player's aircraft announced and activated once the server's
// objects have come, then the wait for the go. A send that finds no free
// slot is tried again at the next step.
void stepNetHandshake();

// Every waiting message dispatched and every waiting block of aircraft
// states applied to the other players' aircraft; the transport polled first.
void receiveNetFrame();
// Milliseconds since anything last came from the server (0 before entering).
uint32_t msSinceServerHeard();

// The player's aircraft's state record for the update layer: 24 bytes (a
// count of one, the pilot id, position, attitude, velocity and status word),
// or nothing (0) with less room or without the aircraft or the pilot.
int produceNetState(uint8_t* buffer, int space, NetSession* session, void* context);

// The world installed while a network flight runs (for tests).
SimNetGame& simNetGame();
