#pragma once
// What the network game asks of the simulation: the room and its pre-flight
// handshake, the aircraft, the landmarks, the markings and observer mode.
// The simulation installs its implementation when a flight starts; until
// then every question answers "nothing there" and every order does nothing.
// Messages are handed over with their length, as received.

#include <cstdint>

namespace QZ {
class MaterialList;
}

class NetGameWorld {
 public:
  virtual ~NetGameWorld() = default;

  // The simulation room and its handshake (1 waiting for the server, 2 the
  // data spigot runs, 4 waiting for the go, 5 flying).
  virtual bool inFlight() { return false; }
  virtual int preFlightState() { return 0; }
  virtual void setPreFlightState(int) {}
  // The server's go: restart the frame clock, set the game clock's two words
  // and the time of day from the second.
  virtual void startGameClock(uint32_t, uint32_t) {}
  virtual void endFlight() {}
  virtual void setWindLevel(int) {}             // 0-4
  virtual void showOverlayMessage(uint32_t) {}  // by text number, at once
  virtual void showMessageBox(uint32_t) {}      // by text number, default caption

  // Aircraft, by pilot id.
  virtual bool aircraftExists(uint32_t) { return false; }
  virtual bool playerAircraftExists() { return false; }
  virtual void createRemoteAircraft(const uint8_t*, int) {}
  // The player's aircraft reports its damage once, to the first newcomer.
  virtual void sendPlayerDamageStateOnce() {}
  virtual void createRemoteProjectile(uint32_t, const uint8_t*, int) {}
  virtual void applyRemoteHit(uint32_t, const uint8_t*, int) {}
  virtual void applyRemoteDamage(uint32_t, const uint8_t*, int) {}
  virtual void handlePlayerLeft(uint32_t, int) {}  // 0 dropped, 1 left, 2 booted
  virtual void receiveTargetDamage(const uint8_t*, int, uint32_t) {}

  // Landmarks, by index in the world's landmark order.
  virtual bool landmarkExists(uint32_t) { return false; }
  virtual int landmarkSide(uint32_t) { return 0; }
  virtual int landmarkType(uint32_t) { return 0; }

  // Markings: the aircraft's shape drawn with a recoloured copy of its
  // materials (the copy is the caller's until it hands it back), its own
  // materials again, and a copy deleted.
  virtual QZ::MaterialList* markAircraft(uint32_t, uint32_t) { return nullptr; }
  virtual void unmarkAircraft(uint32_t) {}
  virtual void deleteMarking(QZ::MaterialList*) {}

  virtual bool isObserving() { return false; }
};

// The installed world, or one that answers "nothing there".
NetGameWorld& netGameWorld();
// Null puts the empty one back. The caller keeps ownership.
void setNetGameWorld(NetGameWorld* world);
