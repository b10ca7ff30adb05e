/*
 * Encodes and decodes LZSS data with adaptive Huffman codes. The encoder looks for repeats in a
 * 4096-byte ring with binary search trees, then writes a literal or a match length through the
 * Huffman tree and a match position through a fixed table. The decoder starts with the same tree
 * and the same space-filled ring and repeats every update, so both sides must change in step. The
 * code holds no length, so decoding needs the output size from its caller.
 */
#include "tests/core/LzhReference.h"

#include <cstring>
#include <memory>

namespace lzhref {
namespace {

// Must stay a power of two, because ring positions wrap with & (N - 1). A position has 12 bits, 6
// from the table and 6 sent as they are.
constexpr int N = 4096;
constexpr int F = 60;
constexpr int THRESHOLD = 2;
constexpr int NIL = N;
// Symbols 0 to 255 are literals and 256 to 313 stand for match lengths 3 to 60, as 255 - THRESHOLD
// + length.
constexpr int N_CHAR = 256 - THRESHOLD + F;
constexpr int T = N_CHAR * 2 - 1;
constexpr int R = T - 1;
constexpr unsigned MAX_FREQ = 0x8000;

// The position code tables, written out by rule: symbol 0 has 3 bits, then
// 3 symbols of 4, 8 of 5, 12 of 6, 24 of 7 and 16 of 8 bits.
struct Tables {
  uint8_t p_len[64], p_code[64], d_code[256], d_len[256];
  Tables() {
    const int counts[] = {1, 3, 8, 12, 24, 16};
    int symbol = 0, code = 0;
    for (int l = 3; l <= 8; ++l) {
      for (int n = 0; n < counts[l - 3]; ++n, ++symbol) {
        p_len[symbol] = uint8_t(l);
        p_code[symbol] = uint8_t(code);
        // A code of l bits is the prefix of 2^(8-l) byte values, and each of them maps to its
        // symbol: symbol 1 has 4 bits and owns the bytes 32 to 47. The counts fill all 256 entries
        // exactly.
        for (int b = 0; b < (1 << (8 - l)); ++b) {
          d_code[code + b] = uint8_t(symbol);
          d_len[code + b] = uint8_t(l);
        }
        code += 1 << (8 - l);
      }
    }
  }
};
const Tables tables;

// The nodes are kept in order of rising freq, and siblings sit side by side at son and son + 1. A
// son of T or more is a leaf for symbol son - T, and prnt[T + c] finds the leaf of symbol c.
struct Huff {
  unsigned freq[T + 1];
  int prnt[T + N_CHAR];
  int son[T];

  void start() {
    for (int i = 0; i < N_CHAR; i++) {
      freq[i] = 1;
      son[i] = i + T;
      prnt[i + T] = i;
    }
    int i = 0, j = N_CHAR;
    while (j <= R) {
      freq[j] = freq[i] + freq[i + 1];
      son[j] = i;
      prnt[i] = prnt[i + 1] = j;
      i += 2;
      j++;
    }
    // A sentinel above any real count, which stops the search in update. The 0 as the root's
    // parent ends the climb there.
    freq[T] = 0xffff;
    prnt[R] = 0;
  }

  // Halves the leaf counts, rounding up so that none becomes 0, then builds the inner nodes anew
  // and inserts each at its sorted place. The parent links are restored last, once the nodes have
  // stopped moving.
  void reconst() {
    int j = 0;
    for (int i = 0; i < T; i++) {
      if (son[i] >= T) {
        freq[j] = (freq[i] + 1) / 2;
        son[j] = son[i];
        j++;
      }
    }
    for (int i = 0, j2 = N_CHAR; j2 < T; i += 2, j2++) {
      int k = i + 1;
      unsigned f = freq[j2] = freq[i] + freq[k];
      for (k = j2 - 1; f < freq[k]; k--) {}
      k++;
      int l = j2 - k;  // elements to move up by one
      std::memmove(&freq[k + 1], &freq[k], sizeof(freq[0]) * size_t(l));
      freq[k] = f;
      std::memmove(&son[k + 1], &son[k], sizeof(son[0]) * size_t(l));
      son[k] = i;
    }
    for (int i = 0; i < T; i++) {
      int k = son[i];
      if (k >= T) {
        prnt[k] = i;
      } else {
        prnt[k] = prnt[k + 1] = i;
      }
    }
  }

  void update(int c) {
    if (freq[R] == MAX_FREQ) reconst();
    c = prnt[c + T];
    do {
      unsigned k = ++freq[c];
      int l = c + 1;
      if (k > freq[l]) {
        // Finds the last node that is lighter than the new count, and swapping with it keeps the
        // order. Right after start, counting leaf 0 raises it to 2; nodes 1 to 313 hold 1 and node
        // 314 holds 2, so it trades places with node 313.
        while (k > freq[++l]) {}
        l--;
        freq[c] = freq[l];
        freq[l] = k;
        int i = son[c];
        prnt[i] = l;
        if (i < T) prnt[i + 1] = l;
        int j = son[l];
        son[l] = i;
        prnt[j] = c;
        if (j < T) prnt[j + 1] = c;
        son[c] = j;
        c = l;
      }
    } while ((c = prnt[c]) != 0);
  }
};

struct Encoder {
  Huff h;
  std::vector<uint8_t> out;
  unsigned putbuf = 0;
  unsigned putlen = 0;
  // The first F - 1 bytes are repeated past the end, so a comparison of F bytes never has to wrap.
  uint8_t text_buf[N + F - 1] = {};
  int match_position = 0, match_length = 0;
  // There is one tree for each first byte, with its root in rson[N + 1 + byte]. Index N is NIL,
  // and its dad entry is a scratch slot that absorbs writes for missing children.
  int lson[N + 1] = {}, rson[N + 257] = {}, dad[N + 1] = {};

  void InitTree() {
    for (int i = N + 1; i <= N + 256; i++) rson[i] = NIL;
    for (int i = 0; i < N; i++) dad[i] = NIL;
  }

  // Adds the string at r to its tree and records the longest match met on the way down. The
  // position is the distance less 1, and the nearest match wins among equal lengths. On a full
  // match of F bytes the new node takes the old one's place.
  void InsertNode(int r) {
    int cmp = 1;
    uint8_t* key = &text_buf[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    match_length = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL)
          p = rson[p];
        else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != NIL)
          p = lson[p];
        else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      int i;
      for (i = 1; i < F; i++)
        if ((cmp = key[i] - text_buf[p + i]) != 0) break;
      if (i > THRESHOLD) {
        if (i > match_length) {
          match_position = ((r - p) & (N - 1)) - 1;
          if ((match_length = i) >= F) break;
        }
        if (i == match_length) {
          int c = ((r - p) & (N - 1)) - 1;
          if (c < match_position) match_position = c;
        }
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p)
      rson[dad[p]] = r;
    else
      lson[dad[p]] = r;
    dad[p] = NIL;
  }

  void DeleteNode(int p) {
    int q;
    if (dad[p] == NIL) return;
    if (rson[p] == NIL)
      q = lson[p];
    else if (lson[p] == NIL)
      q = rson[p];
    else {
      // With two children, the node is replaced by the largest one in its left subtree, which
      // keeps the order.
      q = lson[p];
      if (rson[q] != NIL) {
        do {
          q = rson[q];
        } while (rson[q] != NIL);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p)
      rson[dad[p]] = q;
    else
      lson[dad[p]] = q;
    dad[p] = NIL;
  }

  // Takes l bits, at most 16, aligned to the top of a 16-bit value. Fewer than 8 bits are pending
  // on entry.
  void Putcode(int l, unsigned c) {
    putbuf |= c >> putlen;
    if ((putlen += unsigned(l)) >= 8) {
      out.push_back(uint8_t(putbuf >> 8));
      if ((putlen -= 8) >= 8) {
        out.push_back(uint8_t(putbuf));
        putlen -= 8;
        // Puts back the bits that the first shift pushed out: with 5 bits pending and l = 14, two
        // bytes go out and c << 11 leaves the last 3 bits on top.
        putbuf = (c << (unsigned(l) - putlen)) & 0xFFFF;
      } else {
        putbuf = (putbuf << 8) & 0xFFFF;
      }
    }
  }

  // Climbs from leaf to root, so the bit found last, next to the root, ends on top and is sent
  // first. The tree is updated only after sending, as the decoder can update only once it knows
  // the symbol.
  void EncodeChar(unsigned c) {
    unsigned i = 0;
    int j = 0;
    int k = h.prnt[c + T];
    do {
      i >>= 1;
      if (k & 1) i += 0x8000;
      j++;
    } while ((k = h.prnt[k]) != R);
    Putcode(j, i);
    h.update(int(c));
  }

  void EncodePosition(unsigned c) {
    unsigned i = c >> 6;
    Putcode(tables.p_len[i], unsigned(tables.p_code[i]) << 8);
    Putcode(6, (c & 0x3f) << 10);
  }

  void run(const std::vector<uint8_t>& input) {
    size_t next = 0;
    auto getc = [&]() -> int { return next < input.size() ? input[next++] : -1; };
    if (!input.empty()) {
      h.start();
      InitTree();
      int s = 0, r = N - F;
      for (int i = s; i < r; i++) text_buf[i] = ' ';
      int len, c;
      for (len = 0; len < F && (c = getc()) != -1; len++) text_buf[r + len] = uint8_t(c);
      // Enters the strings of spaces before the input, so that leading spaces can already match.
      for (int i = 1; i <= F; i++) InsertNode(r - i);
      InsertNode(r);
      do {
        // At the end of the input a match may run into stale bytes, so it is cut to what is left.
        if (match_length > len) match_length = len;
        if (match_length <= THRESHOLD) {
          match_length = 1;
          EncodeChar(text_buf[r]);
        } else {
          EncodeChar(unsigned(255 - THRESHOLD + match_length));
          EncodePosition(unsigned(match_position));
        }
        // Saved because InsertNode overwrites match_length.
        int last_match_length = match_length;
        int i;
        for (i = 0; i < last_match_length && (c = getc()) != -1; i++) {
          // s is the oldest byte, and its string must leave the tree before the byte is replaced.
          DeleteNode(s);
          text_buf[s] = uint8_t(c);
          if (s < F - 1) text_buf[s + N] = uint8_t(c);
          s = (s + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          InsertNode(r);
        }
        while (i++ < last_match_length) {
          DeleteNode(s);
          s = (s + 1) & (N - 1);
          r = (r + 1) & (N - 1);
          if (--len) InsertNode(r);
        }
      } while (len > 0);
    }
    if (putlen) out.push_back(uint8_t(putbuf >> 8));
    out.push_back(0);
  }
};

struct Decoder {
  Huff h;
  const std::vector<uint8_t>& in;
  size_t next = 0;
  unsigned getbuf = 0;
  unsigned getlen = 0;

  explicit Decoder(const std::vector<uint8_t>& code) : in(code) {}

  // Gives zeros past the end, since the bit reader fetches ahead of what it needs.
  int getc() { return next < in.size() ? in[next++] : 0; }

  int GetBit() {
    while (getlen <= 8) {
      getbuf |= unsigned(getc()) << (8 - getlen);
      getlen += 8;
    }
    unsigned i = getbuf;
    getbuf = (getbuf << 1) & 0xFFFF;
    getlen--;
    return (i & 0x8000) != 0;
  }

  unsigned GetByte() {
    while (getlen <= 8) {
      getbuf |= unsigned(getc()) << (8 - getlen);
      getlen += 8;
    }
    unsigned i = getbuf;
    getbuf = (getbuf << 8) & 0xFFFF;
    getlen -= 8;
    return i >> 8;
  }

  int DecodeChar() {
    unsigned c = unsigned(h.son[R]);
    while (c < unsigned(T)) {
      c += unsigned(GetBit());
      c = unsigned(h.son[c]);
    }
    c -= T;
    h.update(int(c));
    return int(c);
  }

  unsigned DecodePosition() {
    unsigned i = GetByte();
    unsigned c = unsigned(tables.d_code[i]) << 6;
    unsigned j = tables.d_len[i];
    // A position takes d_len + 6 bits and 8 are already read. Position 100 is sent as 0010 100100:
    // the byte 00101001 gives symbol 1 and length 4, and two more bits complete the low part, 36,
    // so 64 + 36 = 100.
    j -= 2;
    while (j--) i = (i << 1) + unsigned(GetBit());
    return c | (i & 0x3f);
  }
};

}  // namespace

std::vector<uint8_t> encode(const std::vector<uint8_t>& input) {
  auto encoder = std::make_unique<Encoder>();
  encoder->run(input);
  return encoder->out;
}

std::vector<uint8_t> decode(const std::vector<uint8_t>& code, size_t outputSize) {
  auto decoder = std::make_unique<Decoder>(code);
  decoder->h.start();
  std::vector<uint8_t> out;
  uint8_t text_buf[N] = {};
  for (int i = 0; i < N - F; i++) text_buf[i] = ' ';
  int r = N - F;
  while (out.size() < outputSize) {
    int c = decoder->DecodeChar();
    if (c < 256) {
      out.push_back(uint8_t(c));
      text_buf[r++] = uint8_t(c);
      r &= (N - 1);
    } else {
      int i = (r - int(decoder->DecodePosition()) - 1) & (N - 1);
      int j = c - 255 + THRESHOLD;
      // Copies byte by byte because source and target may overlap: position 0 repeats the last
      // byte j times.
      for (int k = 0; k < j && out.size() < outputSize; k++) {
        uint8_t b = text_buf[(i + k) & (N - 1)];
        out.push_back(b);
        text_buf[r++] = b;
        r &= (N - 1);
      }
    }
  }
  return out;
}

}  // namespace lzhref
