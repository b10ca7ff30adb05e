#include "gfx/soft/SoftwareTable.h"

#include "gfx/soft/SoftEntries.h"

namespace soft {
namespace {

void reserved(GFXSurface*) {}

GFXFunctionTable makeTable() {
  GFXFunctionTable table{};
  table.clear = clear;
  table.drawPoint = drawPoint;
  table.drawLine = drawLine;
  table.drawRect = drawRect;
  table.fillRect = fillRect;
  table.drawBitmap = drawBitmap;
  table.drawBitmapRegion = drawBitmapRegion;
  table.drawBitmapStretch = drawBitmapStretch;
  table.reserved8 = reserved;
  table.drawText = gfxDrawText;
  table.drawTextAligned = gfxDrawTextAligned;
  installSoftware3DEntries(&table);
  return table;
}

}  // namespace

GFXFunctionTable* softwareFunctionTable() {
  static GFXFunctionTable table = makeTable();
  return &table;
}

}  // namespace soft
