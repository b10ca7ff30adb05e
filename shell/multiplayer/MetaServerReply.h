#pragma once
// The directory servers' wire format: the listing request the shell sends and
// the listing reply it reads. Replies come from outside: every length and
// count is checked against the bytes received.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KVShell {

constexpr uint32_t kMetaProtocol = 30;        // second field of both messages
constexpr uint32_t kMetaListRequest = 2;      // "list the directory"
constexpr uint32_t kMetaListReply = 3;        // "directory listing"
constexpr size_t kMetaReplyHeaderBytes = 16;  // length, protocol, kind, status, count
constexpr size_t kMetaReplyMaxBytes = 64 * 1024;
constexpr uint8_t kMetaSubDirectory = 'D';
inline constexpr std::string_view kMetaGameDirectory = "/Kelvaro";

// The request for the listing of `directory` (ANSI text sent as UTF-16).
std::vector<uint8_t> buildMetaListRequest(std::string_view directory = kMetaGameDirectory);

// The announced length of a reply from its first four bytes; 0 when it lies
// outside what a listing may hold (header only to 64 KiB).
uint32_t metaReplyLength(const uint8_t first4[4]);

// The entry count of a whole reply, or -1 when its header is wrong: length
// field not the bytes given, protocol, kind, non-zero status, negative count.
int metaReplyEntryCount(const uint8_t* reply, size_t size);

// The address text of entry `index` (0-based) of a reply whose header was
// accepted: empty for a sub-directory, for an index past the entries, and when
// an entry before or at it does not fit in the reply.
std::string metaReplyEntryAddress(const uint8_t* reply, size_t size, int index);

// Every entry's address text in order, in one pass (an empty text for a
// sub-directory); the walk ends at the first entry that does not fit.
std::vector<std::string> metaReplyAddresses(const uint8_t* reply, size_t size);

// A UTF-16 text as the shell's 8-bit text: code units above 255 become '?',
// and a zero unit ends it.
std::string narrowUtf16(const uint8_t* units, size_t count);

}  // namespace KVShell
