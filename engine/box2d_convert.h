#pragma once
// Conversions between the game's types and Box2D's, and the distance and contact helpers the
// world and its queries share.
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/math.h"
#include "platform/physics2d.h"

namespace farm::box2d {

inline b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
inline float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}
inline float Degrees(float radians) {
    return radians * 180.0f / kPi;
}

inline b2BodyType TypeOf(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Distances without Box2D's polygon skin, so that an edge is where the collider says it is.
inline b2DistanceProxy ProxyOf(const b2Shape* shape) {
    b2DistanceProxy p;
    p.Set(shape, 0);
    if (shape->GetType() == b2Shape::e_polygon) p.m_radius = 0;
    return p;
}

inline b2DistanceOutput ShapeDistance(const b2DistanceProxy& a, const b2Transform& xfA,
                                      const b2DistanceProxy& b, const b2Transform& xfB) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xfA;
    in.transformB = xfB;
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

inline float ShapeRadius(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

// Contact manifold of two overlapping shapes; false for pairs this world never builds.
inline bool Collide(b2Manifold& m, const b2Shape* a, const b2Transform& xfA, const b2Shape* b,
                    const b2Transform& xfB) {
    auto ta = a->GetType(), tb = b->GetType();
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xfA,
                          static_cast<const b2PolygonShape*>(b), xfB);
    else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xfA,
                                  static_cast<const b2CircleShape*>(b), xfB);
    else if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xfA,
                         static_cast<const b2CircleShape*>(b), xfB);
    else
        return false;
    return true;
}

}  // namespace farm::box2d
