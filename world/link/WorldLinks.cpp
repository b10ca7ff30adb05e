#include "world/link/WorldLinks.h"

#include "app/frame/GameGlobals.h"
#include "records/RecordLinks.h"
#include "world/database/EntityWorld.h"
#include "world/maths/SimRandom.h"
#include "world/maths/TheatreProjection.h"

namespace {

// Built with the first start-up and destroyed at program exit, after the
// classes have deleted their objects.
EntityWorld& programWorld() {
  static EntityWorld world;
  return world;
}

}  // namespace

void installWorldLinks() {
  records::RecordLinks links;
  links.randomInt = SimRandom::getInt;
  links.latLongToWorld = latLongToWorld;
  records::setRecordLinks(links);
  gameGlobals().setEntityWorld(&programWorld());
}
