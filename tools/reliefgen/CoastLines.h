#pragma once
// Shorelines as the relief generator reads them: lines of latitude and
// longitude points, each a coast ("shore N") or a lake's shore ("lake N"),
// followed by its N points, one "LATITUDE LONGITUDE" a line; '#' starts a comment.

#include <string>
#include <vector>

#include "tools/reliefgen/ReliefSource.h"

namespace reliefgen {

struct CoastLine {
  bool lake = false;
  std::vector<LatLong> points;

  bool closed() const;
};

// False with a message naming the line.
bool parseCoastLines(const std::string& text, std::vector<CoastLine>& out, std::string& error);

}  // namespace reliefgen
