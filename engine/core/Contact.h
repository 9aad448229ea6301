// What a contact, trigger or press hook is told about the other side.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace vox {

struct Contact {
    ObjectHandle other;     // the other object (may be empty by the time it is read)
    std::string otherTag;   // the other object's tag at the moment of contact
    bool trigger = false;   // either collider is a trigger
    Vec2 point;             // a contact point in world units (solid contacts only)
    Vec2 normal;            // from this object towards the other
    Vec2 relativeVelocity;  // other minus this, at the contact
};

}  // namespace vox
