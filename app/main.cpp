#include <cstdio>

int main() {
  std::puts("ulmara: no window yet; nothing to run.");
  return 0;
}
