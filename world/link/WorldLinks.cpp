#include "world/link/WorldLinks.h"

#include "records/RecordLinks.h"
#include "services/frame/GameGlobals.h"
#include "world/database/EntityWorld.h"
#include "world/maths/SimRandom.h"
#include "world/maths/TheatreProjection.h"

namespace {

// Built with the first start-up and never destroyed: a program may leave
// through exit() in mid-flight (Xlib does when its display goes), and the
// objects still in the world must not be deleted then, after the tables and
// shapes they release on their way out are gone. A flight's end deletes them.
EntityWorld& programWorld() {
  static EntityWorld* world = new EntityWorld;
  return *world;
}

}  // namespace

void installWorldLinks() {
  records::RecordLinks links;
  links.randomInt = SimRandom::getInt;
  links.latLongToWorld = latLongToWorld;
  records::setRecordLinks(links);
  gameGlobals().setEntityWorld(&programWorld());
}
