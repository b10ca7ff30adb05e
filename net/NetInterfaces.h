#pragma once
// The network library's contract with its callers: seven interfaces, the
// records they exchange and the status codes of every operation. The program
// and the shell library both compile this header; the shell reaches the
// objects only through these virtual operations, whose order is fixed.

#include <cstddef>
#include <cstdint>

// Status codes of every operation.
namespace NetStatus {
inline constexpr int kOk = 0;
inline constexpr int kNoSockets = 2;
inline constexpr int kNoSuchTransport = 3;
inline constexpr int kNoFreePort = 4;
inline constexpr int kSocketError = 5;
inline constexpr int kNoMessage = 6;  // message layer, advertiser
inline constexpr int kNoUpdate = 7;   // update layer
inline constexpr int kNotYet = 9;     // a connection attempt still waits
inline constexpr int kInvalidParameter = 10;
inline constexpr int kNetworkDown = 11;
inline constexpr int kTableFull = 12;  // update producers
inline constexpr int kBufferBusy = 13;
inline constexpr int kNoSessionIndex = 14;
inline constexpr int kFailed = 17;  // creation or connection failed
}  // namespace NetStatus

inline constexpr int kNetMaxGameData = 400;
inline constexpr int kNetAddressBytes = 16;

struct NetTransportParams {
  int32_t sendRate = 10;      // packets per second sent in total, 2-4096
  int32_t receiveRate = 10;   // packets per second accepted in total, 2-4096
  int32_t packetSize = 256;   // largest packet accepted, 256-512
  double sizeFraction = 1.0;  // every packet-size limit is divided by it, 0.2-1.0
};

// One game found by browsing; an element of the caller's array.
struct NetGameEntry {
  uint32_t callerWords[4];
  uint32_t flags;
  uint32_t value;
  uint32_t maxPlayers;
  uint32_t curPlayers;
  uint32_t dataLength;
  uint8_t data[kNetMaxGameData + 1];  // terminated at dataLength
  uint32_t bestRoundTrip;             // ms; 0x7FFFFFFF until measured
  uint8_t address[kNetAddressBytes];
  uint8_t gameId[16];
  uint32_t instanceId;
  uint32_t moreCallerWords[4];
  char addressText[40];
  uint8_t updated;
};

struct NetGameInfo {
  uint8_t gameId[16];
  uint32_t flags;
  uint32_t value;
  uint32_t maxPlayers;  // below 256
  uint32_t curPlayers;  // 0 to maxPlayers
  uint32_t dataLength;  // 0-400
  uint8_t data[kNetMaxGameData];
};

struct NetConnectRequest {
  uint32_t token;
  uint32_t sessionIndex;  // the requester's index for the session
  uint8_t address[24];    // the requester's address
  uint32_t dataLength;
  uint8_t data[kNetMaxGameData];
};

inline constexpr uint16_t kNetNoBroadcast = 0xFFFF;

// What to browse for; owned by the caller and kept alive while browsing.
struct NetBrowseRequest {
  NetGameEntry* games;
  int32_t gameCount;       // set by the browser
  uint8_t changed;         // an entry was added or refreshed in the last poll
  const char* message;     // from a master server, or null; owned by the browser
  int32_t capacity;        // entries in `games`
  uint16_t broadcastPort;  // kNetNoBroadcast: no broadcast query; 0: the default port
  const char* const* masterAddresses;
  int32_t masterCount;
  const char* const* gameAddresses;
  int32_t gameAddressCount;
  uint8_t gameId[16];
  uint32_t requiredFlags;  // all must be set
  uint32_t wantedFlags;    // at least one must be set
  uint32_t excludedFlags;  // none may be set
  uint32_t highestValue;
  uint32_t lowestValue;
  int32_t fewestPlayers;
  int32_t mostPlayers;
};

// The send slot of the message layer, filled in place by the caller.
struct NetMessageSlot {
  uint32_t sequence;
  uint32_t lastSent;  // ms
  uint32_t flags;
  uint8_t length;  // payload bytes, 1-236
  uint8_t payload[236];
};

inline constexpr int kNetMaxMessagePayload = 236;

class NetSession;

// Writes fresh state into `buffer` (at most `space` bytes, never above 255);
// returns the bytes written, 0 or less for nothing.
using NetUpdateProducer = int (*)(uint8_t* buffer, int space, NetSession* session, void* context);

class NetBrowser;
class NetAdvertiser;
class NetMessageLayer;
class NetUpdateLayer;

class NetTransportAuthority {
 public:
  virtual int enumTransports(const char** names, int max) = 0;
  virtual bool canLoad() = 0;
  virtual int createTransport(class NetTransport** out, const char* name, uint16_t port) = 0;
  virtual uint32_t getVersion() = 0;

 protected:
  ~NetTransportAuthority() = default;
};

class NetTransport {
 public:
  virtual void release() = 0;
  virtual const char* getName() = 0;
  virtual int poll() = 0;
  virtual int getStats(uint32_t stats[8]) = 0;
  virtual int resetStats() = 0;
  virtual int createBrowser(NetBrowser** out) = 0;
  virtual int createAdvertiser(NetAdvertiser** out) = 0;
  virtual int setParameters(NetTransportParams params) = 0;
  virtual void getParameters(NetTransportParams* out) = 0;
  virtual void getLocalAddressText(char* text, int size) = 0;

 protected:
  ~NetTransport() = default;
};

class NetSession {
 public:
  virtual void close() = 0;
  virtual void getAddressText(char* text, int size) = 0;
  virtual int createMessageLayer() = 0;
  virtual int createUpdateLayer() = 0;
  virtual void destroyMessageLayer() = 0;
  virtual void destroyUpdateLayer() = 0;
  virtual NetMessageLayer* getMessageLayer() = 0;
  virtual NetUpdateLayer* getUpdateLayer() = 0;
  virtual int setFraction(double fraction) = 0;
  virtual double getFraction() = 0;
  virtual int getStats(uint32_t stats[13]) = 0;
  virtual int resetStats() = 0;

 protected:
  ~NetSession() = default;
};

class NetMessageLayer {
 public:
  virtual NetMessageSlot* allocMessage() = 0;
  virtual int send(NetMessageSlot* slot, uint32_t* sequence) = 0;
  virtual void cancelMessage(NetMessageSlot* slot) = 0;
  virtual void discardUnsent() = 0;
  virtual int receive(const uint8_t** data, int* length) = 0;
  virtual void setKeepAliveInterval(uint32_t ms) = 0;
  virtual int setSendBufferSize(int bytes) = 0;
  virtual int setReceiveBufferSize(int bytes) = 0;
  virtual int setResendInterval(uint32_t ms) = 0;
  virtual uint32_t getResendInterval() = 0;
  virtual int getStats(uint32_t stats[12]) = 0;
  virtual int resetStats() = 0;
  virtual uint32_t getHighestAcknowledged() = 0;
  virtual bool hasPendingOutput() = 0;
  virtual uint32_t msSinceLastAcknowledge() = 0;
  virtual void getRoundTripStats(float* mean, float* variance) = 0;

 protected:
  ~NetMessageLayer() = default;
};

class NetUpdateLayer {
 public:
  virtual int addProducer(NetUpdateProducer producer, void* context, bool atFront) = 0;
  virtual void removeProducer(NetUpdateProducer producer) = 0;
  virtual int receive(const uint8_t** data, int* length) = 0;
  virtual void skipToNewest() = 0;
  virtual int getStats(uint32_t stats[6]) = 0;
  virtual int resetStats() = 0;
  virtual int setReceiveBufferSize(int bytes) = 0;

 protected:
  ~NetUpdateLayer() = default;
};

class NetBrowser {
 public:
  virtual void release() = 0;
  virtual int startBrowse(NetBrowseRequest* request) = 0;
  virtual int stopBrowse() = 0;
  virtual int connect(const NetGameEntry* entry, const void* data, int length) = 0;
  virtual int pollConnect(NetSession** out) = 0;
  virtual void cancelConnect() = 0;

 protected:
  ~NetBrowser() = default;
};

class NetAdvertiser {
 public:
  virtual void release() = 0;
  virtual int setGameInfo(const NetGameInfo* info) = 0;
  virtual int setAnnounceAddresses(const char* const* addresses) = 0;
  virtual int startAdvertising() = 0;
  virtual int stopAdvertising() = 0;
  virtual int receiveConnectRequest(NetConnectRequest* out) = 0;
  virtual int acceptConnect(const NetConnectRequest* request, NetSession** out) = 0;

 protected:
  ~NetAdvertiser() = default;
};

// The program's one authority (exported to the shell library).
NetTransportAuthority* getNetTransportAuthority();

namespace GenNet {
// The process-wide count of socket users (exported to the shell library).
bool WSAaddRef();
void WSAreleaseRef();
bool WSAcanLoad();
}  // namespace GenNet

// The records cross between the two binaries as they are laid out here.
static_assert(sizeof(NetTransportParams) == 24 && offsetof(NetTransportParams, sizeFraction) == 16);
static_assert(offsetof(NetGameEntry, data) == 36 && offsetof(NetGameEntry, bestRoundTrip) == 440);
static_assert(offsetof(NetGameEntry, addressText) == 496 && offsetof(NetGameEntry, updated) == 536);
static_assert(sizeof(NetGameEntry) == 540);
static_assert(sizeof(NetGameInfo) == 436 && offsetof(NetGameInfo, data) == 36);
static_assert(sizeof(NetConnectRequest) == 436 && offsetof(NetConnectRequest, data) == 36);
static_assert(offsetof(NetMessageSlot, length) == 12 && offsetof(NetMessageSlot, payload) == 13);
static_assert(offsetof(NetBrowseRequest, gameId) == 60 && sizeof(NetBrowseRequest) == 104);
