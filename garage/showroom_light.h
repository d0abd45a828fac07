#pragma once
// The showroom's light: a dim, cool room with a faint fog, and what the car's paint and metal mirror
// in it: bright ceiling strips overhead, grey walls, a dark floor, so a metal finish reads as metal
// (white as silver, not as the night sky's grey-blue). Set now, for the room being built, and put
// back to the night's when the garage goes.
namespace nl {

class Scene;
struct ReflectedEnvironment;

ReflectedEnvironment ShowroomReflections();
void LightShowroom(Scene& s);

}  // namespace nl
