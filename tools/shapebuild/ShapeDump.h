#pragma once
// A shape or material list printed back as text, one record a line.

#include <cstdio>

#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"

namespace shapebuild {

void dumpShape(const QZ::Shape& shape, std::FILE* out);
void dumpMaterialList(const QZ::MaterialList& list, std::FILE* out);

}  // namespace shapebuild
