#pragma once
// The sky's bodies as the scene's camera sees them: the stars as a pixel or a
// small cross of their colour, the sun and the moon as their bitmaps turned
// to the viewer. The scene draws them before the terrain and its objects,
// which then cover them.

class GFXSurface;
class CelestialObject;
namespace QZ {
class Camera;
}

namespace skyview {

// One body with the camera's present transform; true when it was drawn.
bool renderStar(const CelestialObject& star, QZ::Camera& camera, GFXSurface& surface);
bool renderPlanetary(const CelestialObject& body, QZ::Camera& camera, GFXSurface& surface);

// Every body of the sky's world, between an identity transform pushed on the
// camera and its pop; how many were drawn.
int renderCelestialBodies(QZ::Camera& camera, GFXSurface& surface);

}  // namespace skyview
