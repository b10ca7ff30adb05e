#pragma once
// A parsed source section made into the library's objects.

#include <memory>
#include <string>

#include "shapes/materials/MaterialList.h"
#include "shapes/model/Shape.h"
#include "tools/shapebuild/ShapeSource.h"

namespace shapebuild {

// Null with "LINE: why" in *error when the section names what it does not define.
std::unique_ptr<QZ::Shape> assembleShape(const ShapeSource& source, std::string* error);
std::unique_ptr<QZ::MaterialList> assembleMaterials(const ShapeSource& source, std::string* error);

}  // namespace shapebuild
