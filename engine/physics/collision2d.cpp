/*
 * Gives checked access to a collision's contacts; a bad index returns a shared static empty point,
 * so the reference stays valid.
 */
#include "engine/physics/collision2d.h"

#include "engine/core/log.h"

namespace engine {

const ContactPoint2D& Collision2D::GetContact(int index) const {
  if (index < 0 || index >= contactCount()) {
    static const ContactPoint2D empty;
    Log::Errorf("Collision2D.GetContact: index {} is outside 0-{}", index, contactCount() - 1);
    return empty;
  }
  return contacts[static_cast<size_t>(index)];
}

}  // namespace engine
