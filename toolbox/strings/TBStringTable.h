#pragma once
// Numbered strings in tables named by an id: the resources keep their folder
// and file names here, the animations their tag names. Each table holds its
// strings in ascending number order; nodes come from a pool of small nodes
// (texts up to 12 characters), one of large nodes (up to 20) or, for longer
// texts, an allocation of their own.

#include <cstdint>

class TBFile;

class TBStringTable {
 public:
  enum Pool : uint32_t { kOwnAllocation = 0, kSmallPool = 1, kLargePool = 2 };

  struct Node {
    Node* next;
    uint32_t number;  // at least 1
    uint32_t pool;    // Pool
    char* Text() { return reinterpret_cast<char*>(this + 1); }
  };

  // Table ids of the toolkit.
  static constexpr uint32_t kAnimationTags = 24513;
  static constexpr uint32_t kResourceFolders = 24515;
  static constexpr uint32_t kResourceFiles = 24516;

  // Grows the pools by the given node counts; the first call also makes the
  // table headers (at least one).
  static bool Init(uint32_t headers, uint32_t smallNodes, uint32_t largeNodes);
  // The string's number, or 0: error 5 when no table header is free, error
  // 6 when the number holds another text. Number 0 takes the smallest free
  // number; the same number and text (case ignored) returns the number.
  static uint32_t Add(uint32_t table, uint32_t number, const char* text);
  // A null text finds by number, number 0 by text (case ignored), both by both.
  static Node* Find(uint32_t table, uint32_t number, const char* text);
  static bool Remove(uint32_t table, uint32_t number, const char* text);
  static const char* GetText(uint32_t table, uint32_t number);
  static uint32_t GetNumber(uint32_t table, const char* text);
  // The lowest-numbered string of the table (the others follow by `next`), or null.
  static const Node* First(uint32_t table);
  static int DeleteTable(uint32_t table);  // strings removed; the header is free again
  // Adds the strings of a string-table chunk (u16 count, then u16 number and
  // a NUL-terminated text under 512 bytes each), found first by `tag` when
  // one is given. Returns the number of strings added.
  static int LoadChunk(uint32_t table, TBFile& file, const char* tag);
  static void FreeAll();

  static constexpr uint32_t kTextLimit = 512;  // a chunk's text with its NUL is shorter

 private:
  static Node* NewNode(const char* text);
  static void ReleaseNode(Node* node);
};
