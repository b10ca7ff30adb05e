// The mesh's persistent data: version 4 written; versions 0 to 3 read.

#include "Core/code/AssertLog.h"
#include "shapes/files/ReadRefusal.h"
#include "shapes/files/RecordIO.h"
#include "shapes/mesh/CelAnimMesh.h"

namespace QZ {

namespace {

Persistent::TaggedClass<CelAnimMesh> meshClass{"QZ::CelAnimMesh", makeTag("PERS")};

int32_t refuse(const char* why) { return refuseRead("mesh", why); }

struct Header {
  uint32_t packed = 0, perFrame = 0, texture = 0, faces = 0, frames = 0, texturePerFrame = 0;
  Point3F sharedScale{1, 1, 1}, sharedOrigin{0, 0, 0};  // versions 0 to 2
};

bool readHeader(StreamIO& s, uint32_t v, Header* h, uint32_t* reserved) {
  if (!s.readU32(&h->packed) || !s.readU32(&h->perFrame) || !s.readU32(&h->texture) ||
      !s.readU32(&h->faces) || !s.readU32(&h->frames))
    return false;
  h->texturePerFrame = h->texture;
  if (v >= 2 && !s.readU32(&h->texturePerFrame)) return false;
  if (v <= 2 && (!readPoint(s, &h->sharedScale) || !readPoint(s, &h->sharedOrigin))) return false;
  return s.readU32(reserved);
}

// Every packed vertex unpacked with the frame that holds it (the first frame's scale and origin for
// one outside every frame).
bool unpackAll(const CelAnimMesh& mesh, Vector<Point3F>& out) {
  const std::ptrdiff_t count = mesh.packedVertices.count();
  if (!out.setSize(count) && count > 0) return false;
  CelAnimMesh::Frame outside{0, Point3F(1, 1, 1), Point3F(0, 0, 0)};
  if (mesh.frames.count() > 0) outside = *mesh.frames.at(0);
  auto unpack = [&](std::ptrdiff_t i, const CelAnimMesh::Frame& f) {
    const CelAnimMesh::PackedVertex& p = *mesh.packedVertices.at(i);
    *out.at(i) = Point3F(p.x * f.scale.x + f.origin.x, p.y * f.scale.y + f.origin.y,
                         p.z * f.scale.z + f.origin.z);
  };
  for (std::ptrdiff_t i = 0; i < count; ++i) unpack(i, outside);
  for (std::ptrdiff_t f = 0; f < mesh.frames.count(); ++f) {
    const CelAnimMesh::Frame& frame = *mesh.frames.at(f);
    for (int32_t i = 0; i < mesh.verticesPerFrame; ++i) unpack(frame.firstVertex + i, frame);
  }
  return true;
}

}  // namespace

const Persistent::AbstractClass* CelAnimMesh::getPersistentClass() const { return &meshClass; }

int32_t CelAnimMesh::read(StreamIO& s, uint32_t v, uint32_t) {
  if (v > kVersion) return refuse(AssertLog::format("version %u is newer than %u", v, kVersion));
  Header h;
  if (!readHeader(s, v, &h, &reserved)) return refuse("truncated header");
  verticesPerFrame = int32_t(h.perFrame);
  textureVerticesPerFrame = int32_t(h.texturePerFrame);
  hasFloatVertices = v >= 4 ? 1 : 0;
  bool ok = (!hasFloatVertices || readRecords(s, h.packed, floatVertices)) &&
            readRecords(s, h.packed, packedVertices) &&
            readRecords(s, h.texture, textureVertices) && readRecords(s, h.faces, faces);
  if (ok && v >= 3) {
    ok = readRecords(s, h.frames, frames);
  } else if (ok) {
    // Old frames are first vertices sharing one scale and origin; none means one frame at 0.
    Vector<int32_t> firsts;
    ok = readRecords(s, h.frames, firsts);
    for (std::ptrdiff_t i = 0; ok && i < firsts.count(); ++i)
      ok = frames.push_back({*firsts.at(i), h.sharedScale, h.sharedOrigin});
    if (ok && h.frames == 0) ok = frames.push_back({0, h.sharedScale, h.sharedOrigin});
  }
  if (!ok) return refuse("truncated arrays");
  if (const char* why = findFault()) return refuse(why);
  if (!buildFaceSharing()) return refuse("out of memory");
  return Persistent::Ok;
}

int32_t CelAnimMesh::write(StreamIO& s, uint32_t, uint32_t) {
  bool ok = s.writeU32(uint32_t(packedVertices.count())) &&
            s.writeU32(uint32_t(verticesPerFrame)) &&
            s.writeU32(uint32_t(textureVertices.count())) && s.writeU32(uint32_t(faces.count())) &&
            s.writeU32(uint32_t(frames.count())) && s.writeU32(uint32_t(textureVerticesPerFrame)) &&
            s.writeU32(reserved);
  // Version 4 holds a float vertex for every packed one; a mesh read from an older version has
  // none, so its unpacked positions stand in.
  if (ok && hasFloatVertices && floatVertices.count() == packedVertices.count()) {
    ok = writeRecords(s, floatVertices);
  } else if (ok) {
    Vector<Point3F> unpacked;
    ok = unpackAll(*this, unpacked) && writeRecords(s, unpacked);
  }
  ok = ok && writeRecords(s, packedVertices) && writeRecords(s, textureVertices) &&
       writeRecords(s, faces) && writeRecords(s, frames);
  return ok ? Persistent::Ok : Persistent::WriteError;
}

}  // namespace QZ
