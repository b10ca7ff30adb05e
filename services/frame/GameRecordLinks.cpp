#include "services/frame/GameRecordLinks.h"

#include "records/RecordLinks.h"
#include "services/frame/GameGlobals.h"
#include "services/texts/Texts.h"

namespace {

// u x (upper - lower + 1) + lower, truncated toward zero, with u in [0, 1).
int gameRandomInt(int lower, int upper) {
  double u = gameGlobals().random();
  return int(u * (double(upper) - double(lower) + 1.0) + double(lower));
}

}  // namespace

void installGameRecordLinks() {
  records::RecordLinks links;
  links.randomInt = gameRandomInt;
  links.localPilot = [] {
    return static_cast<const KVShell::Pilot*>(gameGlobals().getLocalPilot());
  };
  links.transData = [] { return &gameGlobals().getTransData(); };
  links.simString = loadSimString;
  records::setRecordLinks(links);
}
