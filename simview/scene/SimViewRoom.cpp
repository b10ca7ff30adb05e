#include "simview/scene/SimViewRoom.h"

#include "simview/objects/TDCockpitObject.h"
#include "simview/objects/TDLineObject.h"
#include "simview/objects/TDPlaneObject.h"
#include "simview/objects/TDProjectileObject.h"
#include "simview/objects/TDRectObject.h"
#include "simview/objects/TDShapeObject.h"
#include "simview/objects/WorldDisplayObjects.h"

void freeDisplayPools() {
  TDPlaneObject::releaseEffectShapes();
  TDShapeObject::shutdown();  // the holes, then the shape objects' pool
  TDArtifactObject::freePool();
  TDPlaneObject::freePool();
  TDCockpitObject::freePool();
  TDLineObject::freePool();
  TDRectObject::freePool();
  TDPlanePartObject::freePool();
  TDProjectileObject::freePool();
  TDCycleObject::freePool();
  freeWorldDisplayPools();
}
